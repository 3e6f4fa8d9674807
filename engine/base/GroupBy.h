#pragma once

namespace tessimor {

// Where one output line (a group of input lines) ends.
enum class GroupBy {
    Lines,       // after every N lines
    Start,       // before each line that matches the pattern (lines before the first: a group)
    End,         // after each line that matches the pattern (lines after the last: a group)
    Paragraphs,  // at blank lines, which are not written; a run of them counts once
    All,         // at the input's end only: every line of an input into one output line
};

}  // namespace tessimor
