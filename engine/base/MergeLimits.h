#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/base/Expected.h"
#include "engine/base/MergeOptions.h"

namespace tessimor {

// The classic limits, of 16-bit counts, which MergeOptions::classicLimits turns on: the longest
// input line, the most lines joined and the widest padding, and the output lines of one run.
inline constexpr std::size_t kMaxSegmentLength = 32767;
inline constexpr int kClassicMaxLineCount = 32766;
inline constexpr int kClassicMaxWidth = 32767;
inline constexpr std::int64_t kMaxOutputLines = 99999;

// Without the classic limits, a line count or a width may be any positive 32-bit number.
inline constexpr int kMaxCount = std::numeric_limits<std::int32_t>::max();

// No cap on the output lines of a pass.
inline constexpr std::int64_t kNoLineCap = std::numeric_limits<std::int64_t>::max();

// The output lines after which a run stops: 99999 under the classic limits, else no cap.
[[nodiscard]] inline std::int64_t OutputLineCap(bool classicLimits) {
    return classicLimits ? kMaxOutputLines : kNoLineCap;
}

// The number of spaces that pad a segment of `segmentLength` bytes to the options' width: W minus
// its length when padToWidth is on and the segment is shorter than W, otherwise 0 (always 0 when
// W <= 0). The caller has already checked the segment's length.
[[nodiscard]] inline std::uint64_t PaddingFor(std::uint64_t segmentLength,
                                              const MergeOptions& options) {
    if (!options.padToWidth || options.minWidth <= 0) {
        return 0;
    }
    const auto width = static_cast<std::uint64_t>(options.minWidth);
    return segmentLength < width ? width - segmentLength : 0;
}

// Under the classic limits, fails with LineCountTooLarge when `linesPerOutput` is 32767 or more:
// the group counter is 16-bit, so at most 32766 lines can be joined. Without them any count is
// accepted (the type holds at most 2^31 - 1).
[[nodiscard]] Status CheckLineCount(int linesPerOutput, bool classicLimits = true);

// The SegmentTooLong failure for the `lineNumber`-th input line (1-based), `segmentLength`
// bytes long: under the classic limits a line's length is a 16-bit count whether or not padding
// is on.
[[nodiscard]] EngineError SegmentTooLongError(std::uint64_t segmentLength, std::int64_t lineNumber);
// The SegmentTooLong failure for the `lineNumber`-th input line while it is still being read:
// it has more than 32767 bytes, and how many more is not known yet.
[[nodiscard]] EngineError LineInProgressTooLongError(std::int64_t lineNumber);

}  // namespace tessimor
