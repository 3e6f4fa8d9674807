#pragma once

#include <string>
#include <string_view>

#include "engine/base/Expected.h"

namespace tessimor {

// The proposed output path: `path` up to the last "." of its file name, then "Merge", then the
// value of `countText` (read as TextToNumber reads it, rounded to a whole number with halves to
// even and written without padding; not limited to 16 bits), then the rest of `path` from that
// "." on. A "." in a folder's name never counts.
// Example: ("/data/list.txt", "2") -> "/data/listMerge2.txt"; "1e3" -> ".../listMerge1000.txt".
// Fails with NoDotInPath when the file name holds no ".", and with NumberOutOfRange when the
// count's value is too large for a double.
[[nodiscard]] Expected<std::string> DeriveOutputName(std::string_view path,
                                                     std::string_view countText);

// The proposed output path of a grouping other than by line count: as DeriveOutputName, with
// "Merged" in place of "Merge" and the count ("/data/app.log" -> "/data/appMerged.log"). Fails
// with NoDotInPath when the file name holds no ".".
[[nodiscard]] Expected<std::string> DeriveMergedOutputName(std::string_view path);

}  // namespace tessimor
