#pragma once

namespace tessimor {

// The four ways a run meets its output: new or append mode, on a file that exists or not.
// Tests that must hold in every one of them loop over kOutputModes with SCOPED_TRACE(name).
struct OutputMode {
    const char* name;
    bool append;
    bool exists;
};

inline constexpr OutputMode kOutputModes[] = {
    {"new mode over an existing file", false, true},
    {"new mode, no file yet", false, false},
    {"append to an existing file", true, true},
    {"append creating the file", true, false},
};

}  // namespace tessimor
