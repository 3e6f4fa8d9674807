#pragma once

#include <memory>
#include <string_view>

#include "engine/base/Expected.h"
#include "engine/input/LoadedText.h"
#include "engine/sys/SystemCalls.h"

namespace tessimor {

// Text pasted as the input, kept as a loaded text: written to an unnamed file in the temporary
// folder (O_TMPFILE, or a file removed at once where the file system has no unnamed files), so
// that its size is bounded by the disk alone and nobody can open it by a name; the loaded text
// keeps it open, and it is gone once that is closed.
class PastedInput {
  public:
    // Keeps `bytes` (not empty) in such a file in `folder` and opens it as a loaded text read
    // through `calls`, which must outlive it. Fails with InputFailed ("cannot keep the pasted
    // text in '<folder>': <reason>") when the file cannot be made or written (a full disk);
    // nothing is left behind then.
    [[nodiscard]] static Expected<std::unique_ptr<LoadedText>> Keep(
        std::string_view bytes, const std::string& folder, SystemCalls& calls = RealSystemCalls());
};

}  // namespace tessimor
