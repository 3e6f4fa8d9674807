#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Encoding.h"
#include "engine/base/Expected.h"
#include "engine/base/GroupBy.h"
#include "engine/grouping/PrefixPattern.h"

namespace tessimor {

// The longest line a grouping is asked about: a line is held whole until the grouping has seen
// it, so that memory stays bounded a longer one fails the run.
inline constexpr std::size_t kMaxMatchedLine = std::size_t{8} << 20;

// What one input line does to the groups, as Grouping::Classify tells it.
enum class LineRole : std::uint8_t {
    Member,  // joins the group in progress
    Begins,  // begins a new group, ending the one in progress (Start)
    Ends,    // joins the group in progress and ends it (End)
    Blank,   // ends the group in progress and is itself not written (Paragraphs)
    Failed,  // the matcher gave up on the line (Grouping::FailureAt tells why)
};

// The rule of a grouping other than by line count: the compiled pattern of Start and End (PCRE2
// with its JIT), or the blank-line test of Paragraphs. A pattern is matched against one line
// without its line end; under Encoding::Utf8 in UTF-8 mode, where a byte of no valid sequence
// matches no character and never fails a match, under Bytes byte by byte. Move-only; one object
// serves one thread (it owns the match data).
class Grouping {
  public:
    Grouping();  // GroupBy::Lines: every line is a Member
    ~Grouping();
    Grouping(Grouping&&) noexcept;
    Grouping& operator=(Grouping&&) noexcept;

    // The rule for `by`, compiling `pattern` for Start and End (ignored otherwise). Fails with
    // InvalidPattern, whose message gives PCRE2's reason and the offset in the pattern, or with
    // OutOfMemory.
    [[nodiscard]] static Expected<Grouping> Make(GroupBy by, std::string_view pattern,
                                                 Encoding encoding);

    [[nodiscard]] GroupBy By() const { return by_; }
    // True when the pattern is a fixed run of byte classes at the line's start, answered without
    // calling the matcher (see PrefixPattern).
    [[nodiscard]] bool MatchesByPrefix() const { return prefix_.Usable(); }

    // What the line of `length` bytes at `line` does: Failed only when the matcher gives up on
    // the line (its backtracking or stack limit). Inline for the lines that need no matcher: a
    // counted grouping's, and those a pattern cannot match by its first byte or its length.
    [[nodiscard, gnu::always_inline]] LineRole Classify(const char* line, std::size_t length) {
        if (by_ == GroupBy::Lines || by_ == GroupBy::All) {
            return LineRole::Member;
        }
        if (by_ == GroupBy::Paragraphs) {
            return IsBlank(line, length) ? LineRole::Blank : LineRole::Member;
        }
        if (prefix_.Usable()) {
            return prefix_.Matches(line, length) ? matchRole_ : LineRole::Member;
        }
        if (firstByteTest_ && !MayMatch(line, length)) {
            return LineRole::Member;
        }
        return ClassifyByMatcher(line, length);
    }
    // The PatternFailed failure of the last Classify that gave Failed, for input line
    // `lineNumber`.
    [[nodiscard]] EngineError FailureAt(std::int64_t lineNumber) const;

    // True for an empty line or one of spaces and tabs only.
    [[nodiscard]] static bool IsBlank(const char* line, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i) {
            if (line[i] != ' ' && line[i] != '\t') {
                return false;
            }
        }
        return true;
    }

  private:
    struct Compiled;
    // False when the pattern (anchored at the line's start, with a known set of first bytes)
    // cannot match the line: it is shorter than any match, or its first byte is none of them.
    [[nodiscard]] bool MayMatch(const char* line, std::size_t length) const {
        if (length < minLength_ || length == 0) {
            return false;
        }
        return firstBytes_[static_cast<std::uint8_t>(line[0])];
    }
    // Classify for a line of Start or End that the inline tests leave open: asks the matcher.
    [[nodiscard]] LineRole ClassifyByMatcher(const char* line, std::size_t length);
    // 1 for a match, 0 for none, or PCRE2's negative error code.
    [[nodiscard]] int Matches(const char* line, std::size_t length);

    GroupBy by_ = GroupBy::Lines;
    std::unique_ptr<Compiled> compiled_;
    int lastError_ = 0;
    // A pattern of a fixed run of byte classes at the line's start, checked to answer as the
    // matcher does: then the matcher is never called. matchRole_ is what a match does.
    PrefixPattern prefix_;
    LineRole matchRole_ = LineRole::Member;
    // The first-byte test of MayMatch, when the pattern allows it.
    bool firstByteTest_ = false;
    std::bitset<256> firstBytes_;
    std::size_t minLength_ = 0;
};

// The SegmentTooLong failure of the `lineNumber`-th input line under a grouping: it is longer
// than kMaxMatchedLine.
[[nodiscard]] EngineError LineTooLongToMatchError(std::int64_t lineNumber);

// Checks that the rule for `by` can be made: fails, as Grouping::Make would, with InvalidPattern
// for a pattern of Start or End that does not compile (compiling it alone, without the JIT).
[[nodiscard]] Status CheckPattern(GroupBy by, std::string_view pattern, Encoding encoding);

// Why `pattern` is no valid pattern under `encoding` ("missing closing parenthesis at offset
// 4"), or an empty text when it is one.
[[nodiscard]] std::string PatternProblem(std::string_view pattern, Encoding encoding);

}  // namespace tessimor
