#pragma once

#include <string_view>

#include "engine/base/Expected.h"
#include "engine/base/MergeOptions.h"
#include "engine/join/MergeCore.h"

namespace tessimor {

// The most output rows a preview shows.
inline constexpr int kPreviewRows = 20;

// The first 20 output lines the merge would write, and the input lines they are made of, cut by
// options.lineEnds in stop mode: an unfinished group gives input rows but no output row, and a
// last line without a line end is in neither list. The same join as the merge run; an output
// row keeps at most kPreviewRowBytes bytes, with its whole length in outputLengths. The input
// rows view `buffer`, which must outlive the result. N below 1 counts as 1. Under a grouping the
// end of `buffer` ends its last group, unless a last line without a line end follows it (which
// may belong to it): an output row is always a line the run writes. Fails with
// LineCountTooLarge (N = 32767), SegmentTooLong, InvalidPattern or PatternFailed.
[[nodiscard]] Expected<Preview> BuildPreview(std::string_view buffer, const MergeOptions& options);

}  // namespace tessimor
