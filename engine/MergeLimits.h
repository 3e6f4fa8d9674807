#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Expected.h"
#include "engine/MergeOptions.h"

namespace tessimor {

// The longest input line the 16-bit counts allow.
inline constexpr std::size_t kMaxSegmentLength = 32767;

// One run writes at most this many output lines.
inline constexpr std::int64_t kMaxOutputLines = 99999;

// The number of spaces that pad a segment of `segmentLength` bytes to the options' width: W minus
// its length when padToWidth is on and the segment is shorter than W, otherwise 0 (always 0 when
// W <= 0). The caller has already checked the segment's length.
[[nodiscard]] inline std::size_t PaddingFor(std::size_t segmentLength,
                                            const MergeOptions& options) {
    if (!options.padToWidth || options.minWidth <= 0) {
        return 0;
    }
    const auto width = static_cast<std::size_t>(options.minWidth);
    return segmentLength < width ? width - segmentLength : 0;
}

// Fails with LineCountTooLarge when `linesPerOutput` is 32767 or more: the group counter is
// 16-bit, so at most 32766 lines can be joined.
[[nodiscard]] Status CheckLineCount(int linesPerOutput);

// The SegmentTooLong failure for the `lineNumber`-th input line (1-based), `segmentLength`
// bytes long: a line's length is a 16-bit count whether or not padding is on.
[[nodiscard]] EngineError SegmentTooLongError(std::uint64_t segmentLength, std::int64_t lineNumber);
// The SegmentTooLong failure for the `lineNumber`-th input line while it is still being read:
// it has more than 32767 bytes, and how many more is not known yet.
[[nodiscard]] EngineError LineInProgressTooLongError(std::int64_t lineNumber);

}  // namespace tessimor
