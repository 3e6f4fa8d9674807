#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Expected.h"
#include "engine/MergeOptions.h"

namespace tessimor {

// The most output rows a preview shows.
inline constexpr int kPreviewRows = 20;

// One input row: a segment as it stands in the buffer, followed by `padding` spaces.
struct PreviewRow {
    std::string_view text;
    std::size_t padding = 0;

    std::string str() const { return std::string(text).append(padding, ' '); }
};

// The rows of a preview, in their order.
struct Preview {
    std::vector<PreviewRow> inputRows;    // each segment found, padded
    std::vector<std::string> outputRows;  // each complete group, joined
};

// The first 20 output lines the merge would write, and the input lines they are made of, cut in
// stop mode: building ends at the first missing CR, so an unfinished group gives input rows but no
// output row, and a last line without a line end is in neither list. The input rows view
// `buffer`, which must outlive the result. N below 1 counts as 1. Fails with LineCountTooLarge
// (N = 32767) or SegmentTooLong.
[[nodiscard]] Expected<Preview> BuildPreview(std::string_view buffer, const MergeOptions& options);

}  // namespace tessimor
