#pragma once

namespace tessimor {

// The processors this process may run on (its affinity mask, else the processors online); at
// least 1.
[[nodiscard]] int UsableProcessors();

}  // namespace tessimor
