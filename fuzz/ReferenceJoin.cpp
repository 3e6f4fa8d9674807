/*
 * Serves as a step-by-step reference for merging text into grouped output lines. The constructor
 * runs CutLines first, then MakeGroups, because grouping reads both lines_ and blank_. CutLines
 * cuts the text into string_views that point into `text`, so the text must outlive the object; the
 * options are held by reference and must outlive it too. Joined and Output then turn the groups
 * into output lines. Compiled patterns are shared across instances through a process-wide cache.
 */
#include "fuzz/ReferenceJoin.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <map>
#include <utility>

#include "engine/base/Encoding.h"
#include "engine/base/GroupBy.h"
#include "engine/text/Utf8Text.h"

namespace tessimor {
namespace {

// The pattern compiled without the start-of-match shortcuts, once for each pattern and setting;
// null when it does not compile. Kept for the process's life. It is compiled for the JIT as the
// engine's is: PCRE2's interpreter differs from its JIT on a subject whose first byte is of no
// valid UTF-8 sequence (it does not try a match at its start, so "^" fails there), and the JIT's
// reading, where every line has a start, is the one the engine gives.
pcre2_code* CompiledPattern(const std::string& pattern, Encoding encoding) {
    // Deriving from the map lets its destructor free every cached compiled pattern at exit.
    struct Cache : std::map<std::pair<std::string, Encoding>, pcre2_code*> {
        ~Cache() {
            for (const auto& entry : *this) {
                pcre2_code_free(entry.second);
            }
        }
    };
    static Cache compiled;
    const auto key = std::make_pair(pattern, encoding);
    if (const auto found = compiled.find(key); found != compiled.end()) {
        return found->second;
    }
    std::uint32_t flags = PCRE2_NO_START_OPTIMIZE;
    if (encoding == Encoding::Utf8) {
        // PCRE2_MATCH_INVALID_UTF lets a subject that holds invalid UTF-8 be matched instead of
        // rejected with an error.
        flags |= PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    }
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                     flags, &error, &offset, nullptr);
    if (code != nullptr) {
        (void)pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // without it the interpreter serves
    }
    // A pattern that fails to compile is cached as null too, so it is compiled only once.
    compiled.emplace(key, code);
    return code;
}

// Whether `code` matches somewhere in `line`, matched as a string of its own.
bool Matches(pcre2_code* code, std::string_view line) {
    const std::string subject(line);
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
    // A negative rc covers both "no match" and every match error, and each of them counts as no
    // match.
    const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.c_str()), subject.size(),
                               0, 0, data, nullptr);
    pcre2_match_data_free(data);
    return rc >= 0;
}

}  // namespace

ReferenceJoin::ReferenceJoin(std::string_view text, const MergeOptions& options, bool stopMode)
    : options_(options) {
    CutLines(text, stopMode);
    MakeGroups();
    if (!stopMode && options_.groupBy == GroupBy::Lines && groups_.empty()) {
        // A run writes at least one line of N: an empty text gives one of fillers.
        Group group;
        // A linesPerOutput below 1 counts as 1, as it does in MakeGroups. With 3, an empty text
        // gives one open group of three fillers.
        group.members.assign(static_cast<std::size_t>(std::max(1, options_.linesPerOutput)),
                             kFiller);
        groups_.push_back(std::move(group));
    }
}

void ReferenceJoin::CutLines(std::string_view text, bool stopMode) {
    // Automatic: the first line-end byte decides, an LF for Unix, a CR (or none) for Windows.
    readWith_ = options_.lineEnds;
    // For example, "a\r\nb" is read as Windows and "a\nb" as Unix. A text with no line-end byte is
    // read as Windows.
    if (readWith_ == LineEnds::Automatic) {
        readWith_ = LineEnds::Windows;
        for (const char c : text) {
            if (c == '\r' || c == '\n') {
                readWith_ = c == '\n' ? LineEnds::Unix : LineEnds::Windows;
                break;
            }
        }
    }
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Under Unix a CR just before the LF is dropped, so "a\r\nb\n" gives "a" and "b".
        if (readWith_ == LineEnds::Unix && c == '\n') {
            std::size_t stop = i;
            if (stop > start && text[stop - 1] == '\r') {
                --stop;
            }
            lines_.push_back(text.substr(start, stop - start));
            start = ++i;
        } else if (readWith_ == LineEnds::Windows && c == '\r') {
            lines_.push_back(text.substr(start, i - start));
            ++i;
            if (i < text.size() && text[i] == '\n') {
                ++i;
            }
            start = i;
        } else {
            ++i;
        }
    }
    // The tail after the last line end is flagged as unended either way, but in stop mode it is
    // not kept as a line.
    if (start < text.size()) {
        lastLineUnended_ = true;
        if (!stopMode) {
            lines_.push_back(text.substr(start));
        }
    }
    // blank_ runs parallel to lines_ and is true only under Paragraphs. Every other grouping
    // therefore keeps all lines, blank ones included.
    for (const std::string_view line : lines_) {
        blank_.push_back(
            options_.groupBy == GroupBy::Paragraphs &&
            std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; }));
    }
}

void ReferenceJoin::MakeGroups() {
    const std::size_t count = lines_.size();
    if (options_.groupBy == GroupBy::Lines) {
        const std::size_t n =
            options_.linesPerOutput < 1 ? 1 : static_cast<std::size_t>(options_.linesPerOutput);
        // For example, 5 lines with N=2 give {0,1}, {2,3} and {4, filler}. The last group is open,
        // since 4+2 > 5.
        for (std::size_t first = 0; first < count; first += n) {
            Group group;
            group.firstLine = first;
            for (std::size_t i = first; i < first + n; ++i) {
                group.members.push_back(i < count ? i : kFiller);
            }
            group.closed = first + n <= count;
            groups_.push_back(std::move(group));
        }
        return;
    }
    pcre2_code* code = nullptr;
    // Only Start and End use a pattern. Under Paragraphs code stays null, so only blank lines
    // split groups. An invalid pattern leaves no groups at all.
    if (options_.groupBy == GroupBy::Start || options_.groupBy == GroupBy::End) {
        code = CompiledPattern(options_.groupPattern, options_.encoding);
        if (code == nullptr) {
            patternValid_ = false;
            return;
        }
    }
    Group current;
    for (std::size_t i = 0; i < count; ++i) {
        // A blank line closes the current group without joining it, and a run of blank lines makes
        // no empty groups.
        if (blank_[i]) {
            if (!current.members.empty()) {
                current.closed = true;
                groups_.push_back(std::move(current));
                current = Group{};
            }
            continue;
        }
        const bool matched = code != nullptr && Matches(code, lines_[i]);
        // A matching line starts a new group. A match on the very first line makes no empty group
        // in front of it.
        if (options_.groupBy == GroupBy::Start && matched && !current.members.empty()) {
            current.closed = true;
            groups_.push_back(std::move(current));
            current = Group{};
        }
        if (current.members.empty()) {
            current.firstLine = i;
        }
        current.members.push_back(i);
        // Under End the matching line is the last member of its group.
        if (options_.groupBy == GroupBy::End && matched) {
            current.closed = true;
            groups_.push_back(std::move(current));
            current = Group{};
        }
    }
    // A trailing group that only the end of the text ends stays open.
    if (!current.members.empty()) {
        groups_.push_back(std::move(current));
    }
}

bool ReferenceJoin::IsSeparatorLine(std::size_t line) const {
    return blank_[line];
}

std::size_t ReferenceJoin::Padding(std::size_t line) const {
    if (!options_.padToWidth || options_.minWidth <= 0) {
        return 0;
    }
    const auto width = static_cast<std::size_t>(options_.minWidth);
    const std::string_view text = line == kFiller ? std::string_view{} : lines_[line];
    // The width is counted in columns under UTF-8 and in bytes otherwise. With minWidth 5, "abc"
    // gets 2 spaces, a longer line gets none, and a filler gets all 5.
    const std::size_t size = options_.encoding == Encoding::Utf8 ? Utf8Columns(text) : text.size();
    return size < width ? width - size : 0;
}

std::string ReferenceJoin::Joined(std::size_t group) const {
    std::string out;
    const bool separated = options_.spaceBetween;
    bool first = true;
    for (const std::size_t line : groups_[group].members) {
        // The separator goes only between members. Fillers still take a separator and their
        // padding.
        if (!first && separated) {
            out += options_.separator;
        }
        first = false;
        if (line != kFiller) {
            out += lines_[line];
        }
        out.append(Padding(line), ' ');
    }
    return out;
}

std::string ReferenceJoin::Output() const {
    // Each group, open ones included, gets the line end of the way the text was read: LF for Unix,
    // CRLF otherwise.
    const std::string_view end = readWith_ == LineEnds::Unix ? "\n" : "\r\n";
    std::string out;
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        out += Joined(i);
        out += end;
    }
    return out;
}

std::int64_t ReferenceJoin::LinesIn() const {
    // Under Lines the count includes fillers, so an empty text counts N.
    if (options_.groupBy == GroupBy::Lines) {
        std::int64_t in = 0;
        for (const Group& group : groups_) {
            in += static_cast<std::int64_t>(group.members.size());
        }
        return in;
    }
    return static_cast<std::int64_t>(lines_.size());
}

// Counted in bytes, not columns.
std::size_t ReferenceJoin::LongestLine() const {
    std::size_t longest = 0;
    for (const std::string_view line : lines_) {
        longest = std::max(longest, line.size());
    }
    return longest;
}

}  // namespace tessimor
