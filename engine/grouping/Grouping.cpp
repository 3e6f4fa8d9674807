/*
 * Compiles the pattern of a Start or End grouping with PCRE2 and classifies each line by whether
 * the pattern matches anywhere in it. Make compiles the pattern once and tries the JIT. It also
 * records two shortcuts: a first-byte set with a minimum length for anchored patterns, and a
 * PrefixPattern that is kept only when its Verify agrees with the matcher. Compiled owns every
 * PCRE2 object and frees them together. All matches share one match-data block, so a Grouping
 * matches one line at a time. CheckPattern and PatternProblem compile only to report an error.
 */
#include "engine/grouping/Grouping.h"

// Must be defined before pcre2.h is included; 8 selects the byte-wide PCRE2 functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <string>

#include "engine/base/MessageText.h"

namespace tessimor {
namespace {

// The JIT's stack for one match: deep enough for patterns far beyond a log line's needs.
constexpr std::size_t kJitStackStart = 32 * 1024;
// The JIT stack grows from 32 KiB up to this size as a match needs it. A match that needs more
// fails with an error rather than a no-match.
constexpr std::size_t kJitStackMax = 1024 * 1024;

std::string ErrorText(int code) {
    PCRE2_UCHAR buffer[256];
    // A negative result means an unknown code or a message too long for the buffer, and the code
    // number is shown instead.
    if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0) {
        return "error " + std::to_string(code);
    }
    return std::string(reinterpret_cast<const char*>(buffer));
}

}  // namespace

struct Grouping::Compiled {
    pcre2_code* code = nullptr;
    pcre2_match_data* matchData = nullptr;
    pcre2_match_context* context = nullptr;
    pcre2_jit_stack* jitStack = nullptr;
    bool jit = false;

    // Each PCRE2 free function ignores null, so a Compiled left partly built by a failing Make is
    // destroyed without harm.
    ~Compiled() {
        pcre2_match_context_free(context);
        pcre2_jit_stack_free(jitStack);
        pcre2_match_data_free(matchData);
        pcre2_code_free(code);
    }
};

Grouping::Grouping() = default;
Grouping::~Grouping() = default;
Grouping::Grouping(Grouping&&) noexcept = default;
Grouping& Grouping::operator=(Grouping&&) noexcept = default;

namespace {

// Compiles `pattern` for `encoding`; on failure `problem` says why and where.
pcre2_code* CompilePattern(std::string_view pattern, Encoding encoding, std::string& problem) {
    const std::uint32_t options =
        encoding == Encoding::Utf8 ? PCRE2_UTF | PCRE2_MATCH_INVALID_UTF : 0;
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                     options, &error, &offset, nullptr);
    if (code == nullptr) {
        // The offset counts code units into the pattern, up to where the compiler found the error.
        problem =
            FormatMessage(Gettext("%1 at offset %2"), {ErrorText(error), std::to_string(offset)});
    }
    return code;
}

EngineError InvalidPatternError(std::string_view pattern, const std::string& problem) {
    return EngineError{EngineError::Kind::InvalidPattern,
                       FormatMessage(Gettext("invalid pattern \"%1\": %2"), {pattern, problem}),
                       {}};
}

}  // namespace

EngineError LineTooLongToMatchError(std::int64_t lineNumber) {
    return EngineError{EngineError::Kind::SegmentTooLong,
                       FormatMessage(Gettext("input line %1 is longer than 8 MiB, the longest "
                                             "line a grouping can look at"),
                                     {std::to_string(lineNumber)}),
                       {}};
}

Status CheckPattern(GroupBy by, std::string_view pattern, Encoding encoding) {
    // Only Start and End use the pattern; other groupings accept any pattern.
    if (by != GroupBy::Start && by != GroupBy::End) {
        return {};
    }
    if (std::string problem = PatternProblem(pattern, encoding); !problem.empty()) {
        return InvalidPatternError(pattern, problem);
    }
    return {};
}

std::string PatternProblem(std::string_view pattern, Encoding encoding) {
    std::string problem;
    // The code is freed at once, because only the problem text is wanted; a failed compile frees
    // null.
    pcre2_code_free(CompilePattern(pattern, encoding, problem));
    return problem;
}

Expected<Grouping> Grouping::Make(GroupBy by, std::string_view pattern, Encoding encoding) {
    Grouping grouping;
    grouping.by_ = by;
    if (by != GroupBy::Start && by != GroupBy::End) {
        // Groupings without a pattern have no compiled_, so Matches must not be called on them.
        return grouping;
    }
    auto compiled = std::make_unique<Compiled>();
    std::string problem;
    compiled->code = CompilePattern(pattern, encoding, problem);
    if (compiled->code == nullptr) {
        return InvalidPatternError(pattern, problem);
    }
    // One ovector pair suffices, since only whether the line matches is used, not where.
    compiled->matchData = pcre2_match_data_create(1, nullptr);
    if (compiled->matchData == nullptr) {
        return EngineError{
            EngineError::Kind::OutOfMemory, Gettext("not enough memory to match the pattern"), {}};
    }
    // Without the JIT (a build or machine without it) the interpreter matches alike.
    compiled->jit = pcre2_jit_compile(compiled->code, PCRE2_JIT_COMPLETE) == 0;
    // When the JIT works but the context or stack cannot be made, the JIT match runs with PCRE2's
    // default stack instead.
    if (compiled->jit) {
        compiled->context = pcre2_match_context_create(nullptr);
        compiled->jitStack = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
        if (compiled->context != nullptr && compiled->jitStack != nullptr) {
            pcre2_jit_stack_assign(compiled->context, nullptr, compiled->jitStack);
        }
    }
    std::uint32_t all = 0;
    const std::uint8_t* bitmap = nullptr;
    std::uint32_t minLength = 0;
    // This starts at 1, so if any query fails the first-byte shortcut is not taken.
    std::uint32_t matchesEmpty = 1;
    if (pcre2_pattern_info(compiled->code, PCRE2_INFO_ALLOPTIONS, &all) == 0 &&
        pcre2_pattern_info(compiled->code, PCRE2_INFO_FIRSTBITMAP, &bitmap) == 0 &&
        pcre2_pattern_info(compiled->code, PCRE2_INFO_MINLENGTH, &minLength) == 0 &&
        pcre2_pattern_info(compiled->code, PCRE2_INFO_MATCHEMPTY, &matchesEmpty) == 0 &&
        (all & PCRE2_ANCHORED) != 0 && bitmap != nullptr && matchesEmpty == 0) {
        // A pattern anchored at the line's start with a known set of first bytes: a line whose
        // first byte is not among them, or that is shorter than any match, cannot match, and the
        // matcher is not called for it.
        grouping.firstByteTest_ = true;
        for (std::size_t byte = 0; byte < 256; ++byte) {
            // Byte b is bit b % 8 of bitmap[b / 8]; for example, 'A' (65) is bit 1 of bitmap[8].
            grouping.firstBytes_[byte] = (bitmap[byte / 8] >> (byte % 8) & 1) != 0;
        }
        // MINLENGTH counts characters, each at least one byte.
        grouping.minLength_ = minLength;
    }
    // Must come before Verify below, whose callback calls Matches, which dereferences compiled_.
    grouping.compiled_ = std::move(compiled);
    // A matching line gets Begins under Start and Ends under End.
    grouping.matchRole_ = by == GroupBy::Start ? LineRole::Begins : LineRole::Ends;
    PrefixPattern prefix = PrefixPattern::Parse(pattern);
    bool matcherFailed = false;
    if (prefix.Usable() && prefix.Verify([&](std::string_view line) {
            const int matched = grouping.Matches(line.data(), line.size());
            // Any matcher error during Verify discards the prefix, even when Verify itself
            // succeeds.
            matcherFailed = matcherFailed || matched < 0;
            return matched == 1;
        }) &&
        !matcherFailed) {
        grouping.prefix_ = prefix;
    }
    return grouping;
}

int Grouping::Matches(const char* line, std::size_t length) {
    Compiled& c = *compiled_;
    // An empty line may come with a null pointer, so a non-null empty subject is passed instead.
    const auto subject = reinterpret_cast<PCRE2_SPTR>(length == 0 ? "" : line);
    const int rc = c.jit ? pcre2_jit_match(c.code, subject, length, 0, 0, c.matchData, c.context)
                         : pcre2_match(c.code, subject, length, 0, 0, c.matchData, nullptr);
    // Any match, including rc 0 (ovector too small), gives 1 and a no-match gives 0. Other
    // negative codes, such as a match or JIT stack limit, are passed on.
    return rc >= 0 ? 1 : rc == PCRE2_ERROR_NOMATCH ? 0 : rc;
}

// Reports the code kept by the last ClassifyByMatcher that returned Failed, so it belongs right
// after that call.
EngineError Grouping::FailureAt(std::int64_t lineNumber) const {
    return EngineError{EngineError::Kind::PatternFailed,
                       FormatMessage(Gettext("the pattern could not be matched against input "
                                             "line %1: %2"),
                                     {std::to_string(lineNumber), ErrorText(lastError_)}),
                       {}};
}

LineRole Grouping::ClassifyByMatcher(const char* line, std::size_t length) {
    const int matched = Matches(line, length);
    if (matched < 0) {
        // Kept for FailureAt, which builds the message from it.
        lastError_ = matched;
        return LineRole::Failed;
    }
    // A line the pattern does not match stays inside the current group as a Member.
    return matched == 0 ? LineRole::Member : matchRole_;
}

}  // namespace tessimor
