#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Encoding.h"
#include "engine/base/GroupBy.h"
#include "engine/base/LineEnds.h"

namespace tessimor {

// The options of one merge run or one preview, read from the window's controls (or the batch
// command's arguments) when the run or preview starts.
struct MergeOptions {
    std::int32_t linesPerOutput = 2;  // N: input lines joined into one output line
    std::int32_t minWidth = 128;      // W: minimum width of an input line when padToWidth is on
    bool padToWidth = false;          // pad lines shorter than W with spaces
    bool spaceBetween = true;         // the separator between joined lines
    std::string separator = " ";      // what goes between joined lines when spaceBetween is on
    bool translate = false;           // translate non-printing characters before merging
    char translateChar = ' ';         // Bytes: the replacement for non-printing characters
    std::string translateCharUtf8;    // UTF-8: the replacement, one character (empty: a space)
    bool append = false;              // append to the output instead of replacing it
    std::string outputPath;           // the output file
    LineEnds lineEnds = LineEnds::Automatic;  // how lines end in the input and the output
    Encoding encoding = Encoding::Utf8;       // how bytes are read as characters (widths, -t)
    // The classic limits (see MergeLimits.h): lines of at most 32767 bytes, at most 32766 lines
    // joined, at most 99999 output lines a run. Off: no limit but the machine's.
    bool classicLimits = true;
    GroupBy groupBy = GroupBy::Lines;  // where an output line ends
    std::string groupPattern;          // the pattern of GroupBy::Start and GroupBy::End
    // Columns that line up: each output line's k-th piece padded to the widest k-th piece of
    // the whole output (engine/table/TableMerge.h).
    bool alignColumns = false;
    // Columns filled downwards (with a count only): the lines fill N columns top to bottom,
    // then left to right (engine/table/DownOrder.h).
    bool fillDown = false;
};

}  // namespace tessimor
