#pragma once

#include <cstddef>
#include <optional>

#include "engine/base/Expected.h"
#include "engine/base/MergeOptions.h"
#include "engine/join/MergeCore.h"

namespace tessimor {

// What a pass of the merge core is for; each caller names its own.
enum class RunPurpose {
    Run,            // a buffer, already translated, merged into a sink (RunMerge)
    Preview,        // a buffer, already translated, its first rows recorded (BuildPreview)
    Stream,         // a streamed input, translated as it passes, merged into a sink (batch)
    StreamPreview,  // a streamed input's first rows, translated as they pass, written (batch -p)
    Background,     // a loaded text streamed on a thread, its own translation as it passes
};

// How one pass is to be made: the options the core reads and the core's setup.
struct RunPlan {
    // The options as checked; `translate` is set only when the pass itself translates.
    MergeOptions options;
    CoreSetup setup;
    // Bytes: a replacement that is itself a line-end byte (CR or LF) makes new line ends, which
    // the core cannot make as the lines pass: each block is translated to it first.
    std::optional<char> translateBlocks;
};

// The plan of a pass for `purpose` with `options`, whose input has `inputSize` bytes when known
// (0 otherwise). Every check of a line count or a pattern is made here, before anything is read
// or written: fails with LineCountTooLarge (N above 32766 under the classic limits, columns
// filled down included), with InvalidPattern for a pattern that does not compile, or with
// OptionsConflict for columns filled down (fillDown) under a grouping other than a count. For
// StreamPreview, `rows` says which of the preview's rows are written.
[[nodiscard]] Expected<RunPlan> PlanRun(const MergeOptions& options, RunPurpose purpose,
                                        std::size_t inputSize = 0,
                                        CoreOutput rows = CoreOutput::Lines);

}  // namespace tessimor
