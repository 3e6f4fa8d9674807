#pragma once

#include <cstddef>

#include "engine/base/GroupBy.h"

namespace tessimor {

// The groupings a fuzz input chooses from, by count first (as an input of a corpus grown before
// the groupings reads).
inline constexpr GroupBy kFuzzGroupings[] = {GroupBy::Lines, GroupBy::Start, GroupBy::End,
                                             GroupBy::Paragraphs};

// The patterns a fuzz input chooses from for Start and End: each takes its own path through the
// matcher and its shortcuts (a run of byte classes at the line's start, anchored with a known
// first byte, empty matches, lookbehind, caseless with the UTF-8 case folds, classes of
// multi-byte characters, a line end's bytes inside a line, the end of a line before a last LF),
// and one does not compile.
inline constexpr const char* kFuzzPatterns[] = {
    "^>",
    "^\\d{4}-",
    "\\\\$",
    "^$",
    "(?i)^end",
    "x",
    "^",
    "",                      // matches every line
    "(?!)",                  // matches none
    "(?<=a)b",               // lookbehind
    "(?<![0-9])\\.$",        // negative lookbehind at the end
    "^[\xc3\xa0-\xc3\xbf]",  // a UTF-8 class (under Bytes: its bytes)
    "\xc3\xa9|\\x{e9}",      // a UTF-8 character, or the byte E9 under Bytes
    "(?i)^[ks]",             // caseless: also the Kelvin sign and the long s under UTF-8
    "^[ \\t]*$",             // a blank line
    "\\r|\\n",               // a line end's byte inside a line
    "(?m)^b",                // a line start after an LF inside a line
    "^.{3}$",                // three characters (an invalid byte is none)
    "^[a-c\\d.]{2}\\t",      // a run of byte classes at the start, answered without the matcher
    "(",                     // invalid: the run and the preview fail before anything is written
};

inline constexpr std::size_t kFuzzPatternCount = sizeof kFuzzPatterns / sizeof kFuzzPatterns[0];

}  // namespace tessimor
