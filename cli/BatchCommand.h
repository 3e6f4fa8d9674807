#pragma once

#include <string>

#include "engine/base/EngineError.h"

namespace tessimor {

// Exit statuses of the batch command.
enum BatchExit : int {
    kExitSuccess = 0,
    kExitFailure = 1,      // an input or output failure; the output was left as it was
    kExitUsage = 2,        // the arguments were wrong
    kExitStoppedAtCap = 3  // the run stopped at 99999 output lines; the output was written
};

// The batch command `tessimor-merge [OPTION]... INPUT...`: merges each INPUT with the engine,
// or prints the preview rows of one INPUT, as the arguments say. Reads standard input for an
// INPUT "-", writes rows or "-o -" output to standard output and messages to standard error.
// Returns a BatchExit.
[[nodiscard]] int RunBatchCommand(int argc, char** argv);

// Writes "tessimor-merge: <message>" and a line end to standard error.
void PrintBatchError(const std::string& message);

// Reports a failure of a run whose output has already been committed or abandoned: a write to a
// pipe or socket whose reader has gone (EPIPE) ends the process by SIGPIPE, silently, as a
// filter ends, unless the caller ignores or blocks SIGPIPE; every other failure (and that one
// then) is printed with PrintBatchError. Call it on the main thread.
void ReportBatchFailure(const EngineError& error);

}  // namespace tessimor
