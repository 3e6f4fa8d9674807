#pragma once

#include <string>
#include <utility>

namespace tessimor {

// A failure of an engine operation, returned as a value. `message` is complete and ready to
// show: what was being done, the path involved (if any) and the reason.
struct EngineError {
    enum class Kind {
        NumberOutOfRange,   // a box value outside -32768..32767
        LineCountTooLarge,  // under the classic limits, a line count above 32766
        SegmentTooLong,     // under the classic limits, an input line longer than 32767 bytes
        InputFailed,        // the input file cannot be opened, is not a file, or cannot be read
        InputTooLarge,      // the input file is larger than 2147483647 bytes (the window)
        OutOfMemory,        // the memory an operation needs cannot be had
        NoDotInPath,        // no output name can be derived from a path without "."
        OutputFailed,       // the output cannot be opened, written, flushed or closed
        OutputBusy,         // another run holds the output file's lock
        Stopped,            // the user stopped the run before it ended
        InvalidPattern,     // a grouping pattern that does not compile
        PatternFailed,      // the matcher gave up on a line (backtracking or stack limit)
        OptionsConflict,    // options that cannot go together (columns filled down, a grouping)
    };

    Kind kind;
    std::string message;
    std::string path;     // the file concerned; empty when none is
    int systemError = 0;  // the errno of the failing system call, when a system call failed
};

// Builds the message "cannot <action> '<path>': <reason>" used for every file failure.
[[nodiscard]] EngineError FileError(EngineError::Kind kind, std::string_view action,
                                    std::string path, std::string_view reason);

}  // namespace tessimor
