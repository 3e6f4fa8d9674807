#pragma once

#include "cli/BatchArguments.h"
#include "engine/base/MergeOptions.h"

namespace tessimor {

// Runs every input of `args` with `options`, one run each: its lines joined on their own, its
// last group completed, its own cap. Each run opens its input and reads the first block before
// it touches an output, and the output is written while the next blocks are read.
//
// Without -o (or with a single input) each run writes its own output (the derived name, the -o
// file or standard output) and is committed on its own; a failing input gets its message and the
// next ones still run. With -o and several inputs the runs go into that one output in the order
// given, which is committed once at the end: a failure in any input leaves it exactly as it was
// before the call (nothing made in new mode, cut back with -a) and ends the call.
//
// Counts go to standard error unless -q: for one input "Lines In" and "Lines Out"; for several,
// a line "<INPUT>:" before each run's counts and a last "Total Out <n>", the lines the call
// wrote. Returns kExitFailure when any input failed, else kExitStoppedAtCap when any run reached
// the cap, else kExitSuccess. A preview (-p) has a single input and prints no counts.
[[nodiscard]] int MergeInputs(const BatchArguments& args, const MergeOptions& options);

}  // namespace tessimor
