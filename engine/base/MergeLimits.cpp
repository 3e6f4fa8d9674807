/*
 * Builds the failures of the classic limits as EngineErrors. Each message is translated and then
 * filled in by FormatMessage, and none names a path.
 */
#include "engine/base/MergeLimits.h"

#include <string>

#include "engine/base/MessageText.h"

namespace tessimor {

Status CheckLineCount(int linesPerOutput, bool classicLimits) {
    // Without the classic limits every count passes. With them 32766 passes and 32767 fails.
    if (!classicLimits || linesPerOutput <= kClassicMaxLineCount) {
        return {};
    }
    return EngineError{EngineError::Kind::LineCountTooLarge,
                       FormatMessage(Gettext("a line count of %1 is too large: at most 32766 "
                                             "lines can be joined"),
                                     {std::to_string(linesPerOutput)}),
                       {}};
}

EngineError SegmentTooLongError(std::uint64_t segmentLength, std::int64_t lineNumber) {
    std::string message =
        FormatMessage(Gettext("input line %1 has %2 bytes, more than the 32767 a line may have"),
                      {std::to_string(lineNumber), std::to_string(segmentLength)});
    return EngineError{EngineError::Kind::SegmentTooLong, std::move(message), {}};
}

// Only the line number is known here, so the message names no length.
EngineError LineInProgressTooLongError(std::int64_t lineNumber) {
    return EngineError{EngineError::Kind::SegmentTooLong,
                       FormatMessage(Gettext("input line %1 has more than 32767 bytes, the most a "
                                             "line may have"),
                                     {std::to_string(lineNumber)}),
                       {}};
}

}  // namespace tessimor
