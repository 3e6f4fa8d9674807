#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/LineEnds.h"
#include "engine/base/MergeOptions.h"

namespace tessimor {

// The merge written out plainly, one step at a time, for the fuzz targets to hold the engine's
// passes against: the text (translated already, when translation is on) is cut into lines, the
// lines are put into groups by the options' grouping, and each group is joined with padding and
// separator into one output line. Patterns are matched by PCRE2 on each line as a string of its
// own, compiled here apart from the engine's matcher and without its start-of-match shortcuts.
// Nothing of the engine's join is used; padding under UTF-8 counts columns with Utf8Columns.
class ReferenceJoin {
  public:
    // A line that stands for no input line: an empty filler of a last group of N.
    static constexpr std::size_t kFiller = static_cast<std::size_t>(-1);

    // One group: the input lines it joins, in order (kFiller for a filler line), and whether a
    // line of its own closes it (an End match, a blank line after it, the next Start line, N
    // lines); a last group that only the text's end closes is open.
    struct Group {
        std::vector<std::size_t> members;
        std::size_t firstLine = 0;  // the index of its first input line
        bool closed = false;
    };

    // `text` as it reaches the join, read under `options`. With `stopMode` the text is read as a
    // preview reads it: a last line without a line end is no line (it is still known, as
    // LastLineUnended). A last group of N lines that is short is filled (and open).
    ReferenceJoin(std::string_view text, const MergeOptions& options, bool stopMode);

    // False when the grouping's pattern does not compile.
    [[nodiscard]] bool PatternValid() const { return patternValid_; }
    [[nodiscard]] LineEnds ReadWith() const { return readWith_; }
    [[nodiscard]] const std::vector<std::string_view>& Lines() const { return lines_; }
    [[nodiscard]] bool LastLineUnended() const { return lastLineUnended_; }
    [[nodiscard]] const std::vector<Group>& Groups() const { return groups_; }
    // True for a blank line under Paragraphs: it ends a group and is not written.
    [[nodiscard]] bool IsSeparatorLine(std::size_t line) const;

    // The spaces that pad input line `line` (or a filler) to the width.
    [[nodiscard]] std::size_t Padding(std::size_t line) const;
    // Group `group` joined: its lines padded, the separator between them, no line end.
    [[nodiscard]] std::string Joined(std::size_t group) const;
    // Every group joined, each followed by the output line end.
    [[nodiscard]] std::string Output() const;
    // The lines a run counts in: every input line, blank ones included; for groups of N the
    // filler lines too.
    [[nodiscard]] std::int64_t LinesIn() const;
    // The longest input line, in bytes.
    [[nodiscard]] std::size_t LongestLine() const;

  private:
    void CutLines(std::string_view text, bool stopMode);
    void MakeGroups();

    const MergeOptions& options_;
    LineEnds readWith_ = LineEnds::Windows;
    std::vector<std::string_view> lines_;
    std::vector<bool> blank_;
    bool lastLineUnended_ = false;
    bool patternValid_ = true;
    std::vector<Group> groups_;
};

}  // namespace tessimor
