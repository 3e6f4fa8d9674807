#pragma once

#include <string>
#include <string_view>

namespace tessimor {

// The bytes of a separator written with escapes, as the batch command's -d and the window's
// stored separator take it: \t a tab, \\ a backslash, \0 a NUL byte. Any other backslash
// stands for itself. Never fails.
[[nodiscard]] std::string UnescapeSeparator(std::string_view text);

}  // namespace tessimor
