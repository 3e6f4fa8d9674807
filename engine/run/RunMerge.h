#pragma once

#include <cstdint>
#include <string_view>

#include "engine/base/Expected.h"
#include "engine/base/MergeOptions.h"
#include "engine/base/MergeProgress.h"
#include "engine/join/MergeCore.h"
#include "engine/output/OutputSink.h"

namespace tessimor {

// Joins every N lines of `buffer` (cut by options.lineEnds) into one output line, or the groups
// options.groupBy makes, and writes each line followed by the output line end to `sink`; a last
// group of N the text cannot fill is completed with empty lines (a grouping's last group is
// written as it is); at most 99999 lines are written. N below 1 counts as 1; W is used as given
// (0 or less pads nothing). The buffer is not translated here (the window translates it first).
// Calls TotalReset (new mode) before the first line, LineBuilt for each line and, after a
// successful Commit, sets `total` to (append ? total : 0) + linesOut and calls Finished(total).
// Fails with LineCountTooLarge (N = 32767), SegmentTooLong, OutOfMemory or the sink's failure; on
// failure the sink is abandoned, `total` is unchanged and Finished is not called.
[[nodiscard]] Expected<MergeResult> RunMerge(std::string_view buffer, const MergeOptions& options,
                                             OutputSink& sink, std::int64_t& total,
                                             MergeProgress& progress);

// RunMerge into the file options.outputPath, opened as OutputFile (new or append mode): a run that
// fails leaves the file exactly as it was. A line count or pattern that cannot be used is refused
// before the file is opened.
[[nodiscard]] Expected<MergeResult> RunMerge(std::string_view buffer, const MergeOptions& options,
                                             std::int64_t& intTotalOut, MergeProgress& progress);

// Ends a run that `core` made into `sink`: a failed `result` abandons the sink; a good one is
// committed, then `total` becomes (append ? total : 0) + linesOut and Finished(total) is called.
// A failing Commit is the run's failure (total unchanged).
[[nodiscard]] Expected<MergeResult> CompleteRun(Expected<MergeResult> result,
                                                const MergeOptions& options, OutputSink& sink,
                                                std::int64_t& total, MergeProgress& progress);

}  // namespace tessimor
