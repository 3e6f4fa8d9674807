#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Expected.h"
#include "engine/MergeOptions.h"

namespace tessimor {

// The longest input line the 16-bit counts allow.
inline constexpr std::size_t kMaxSegmentLength = 32767;

// The number of spaces that pad `segment` to the options' width: W minus its length when
// padToWidth is on and the segment is shorter than W, otherwise 0 (always 0 when W <= 0).
// The caller has already checked the segment's length with CheckSegmentLength.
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

// Fails with SegmentTooLong when the segment, the `lineNumber`-th input line (1-based), is
// longer than 32767 characters; its length is a 16-bit count whether or not padding is on.
[[nodiscard]] EngineError SegmentTooLongError(std::size_t segmentLength, std::int64_t lineNumber);
[[nodiscard]] inline Status CheckSegmentLength(std::size_t segmentLength, std::int64_t lineNumber) {
    if (segmentLength <= kMaxSegmentLength) {
        return {};
    }
    return SegmentTooLongError(segmentLength, lineNumber);
}

// Appends the k-th segment (1-based) of a group to `line`: for k = 1 the line is first
// emptied; for k > 1 one space goes before the segment when spaceBetween is on; then the
// segment and its padding spaces. Fails with SegmentTooLong (line left as it was) when the
// segment is longer than 32767 characters; `lineNumber` names it in the message.
[[nodiscard]] Status BuildOutputLine(std::string& line, std::string_view segment, int k,
                                     const MergeOptions& options, std::int64_t lineNumber);

}  // namespace tessimor
