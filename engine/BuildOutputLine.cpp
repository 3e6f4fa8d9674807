/*
 * Checks a merge's limits and builds one output line a segment at a time. CheckLineCount and the
 * segment length check turn counts beyond the 16-bit limits into an EngineError. BuildOutputLine
 * appends each segment of a group to a reused string, which it empties at the group's first
 * segment.
 */
#include "engine/BuildOutputLine.h"

namespace tessimor {

Status CheckLineCount(int linesPerOutput) {
    // 32766 passes, while 32767 and up fail; for example, 40000 gives "a line count of 40000 is
    // too large".
    if (linesPerOutput < 32767) {
        return {};
    }
    return EngineError{EngineError::Kind::LineCountTooLarge,
                       "a line count of " + std::to_string(linesPerOutput) +
                           " is too large: at most 32766 lines can be joined",
                       {}};
}

EngineError SegmentTooLongError(std::size_t segmentLength, std::int64_t lineNumber) {
    std::string message = "input line ";
    message.append(std::to_string(lineNumber))
        .append(" has ")
        .append(std::to_string(segmentLength))
        .append(" characters, more than the 32767 a line may have");
    return EngineError{EngineError::Kind::SegmentTooLong, std::move(message), {}};
}

Status BuildOutputLine(std::string& line, std::string_view segment, int k,
                       const MergeOptions& options, std::int64_t lineNumber) {
    // The length is checked before `line` is touched, so a failing segment leaves it as it was.
    if (Status checked = CheckSegmentLength(segment.size(), lineNumber); !checked) {
        return checked;
    }
    // A k of 1 or less starts a new group and drops the previous group's text.
    if (k <= 1) {
        line.clear();
    } else if (options.spaceBetween) {
        line.push_back(' ');
    }
    line.append(segment).append(PaddingFor(segment.size(), options), ' ');
    return {};
}

}  // namespace tessimor
