#pragma once

#include <string>
#include <string_view>

#include "engine/Expected.h"

namespace tessimor {

// The proposed output path: `path` up to its last ".", then "Merge", then the value of
// `countText` (read as TextToNumber reads it, rounded to a whole number with halves to even and
// written without padding; not limited to 16 bits), then the rest of `path` from the last "." on.
// Only the last "." counts, even when it lies in a folder name.
// Example: ("/data/list.txt", "2") -> "/data/listMerge2.txt"; "1e3" -> ".../listMerge1000.txt".
// Fails with NoDotInPath when `path` holds no ".", and with NumberOutOfRange when the count's
// value is too large for a double.
[[nodiscard]] Expected<std::string> DeriveOutputName(std::string_view path,
                                                     std::string_view countText);

}  // namespace tessimor
