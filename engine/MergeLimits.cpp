/*
 * Checks and reports the merge's size limits. A line count is refused only when classic limits are
 * on and it exceeds kClassicMaxLineCount. The two SegmentTooLong builders name the 1-based input
 * line: one gives its byte count, and the other is for a line still being read whose length is not
 * yet known.
 */
#include "engine/MergeLimits.h"

#include <string>

namespace tessimor {

Status CheckLineCount(int linesPerOutput, bool classicLimits) {
    if (!classicLimits || linesPerOutput <= kClassicMaxLineCount) {
        return {};
    }
    return EngineError{EngineError::Kind::LineCountTooLarge,
                       "a line count of " + std::to_string(linesPerOutput) +
                           " is too large: at most 32766 lines can be joined",
                       {}};
}

EngineError SegmentTooLongError(std::uint64_t segmentLength, std::int64_t lineNumber) {
    std::string message = "input line ";
    message.append(std::to_string(lineNumber))
        .append(" has ")
        .append(std::to_string(segmentLength))
        .append(" bytes, more than the 32767 a line may have");
    return EngineError{EngineError::Kind::SegmentTooLong, std::move(message), {}};
}

EngineError LineInProgressTooLongError(std::int64_t lineNumber) {
    return EngineError{EngineError::Kind::SegmentTooLong,
                       "input line " + std::to_string(lineNumber) +
                           " has more than 32767 bytes, the most a line may have",
                       {}};
}

}  // namespace tessimor
