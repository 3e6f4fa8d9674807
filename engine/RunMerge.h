#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Expected.h"
#include "engine/MergeOptions.h"
#include "engine/MergeProgress.h"
#include "engine/OutputSink.h"

namespace tessimor {

// One run writes at most this many output lines.
inline constexpr std::int32_t kMaxOutputLines = 99999;

// The counts of a completed run.
struct MergeResult {
    std::int32_t linesIn = 0;   // segments taken, the filler segments of the last group included
    std::int32_t linesOut = 0;  // output lines written
    bool stoppedAtCap = false;  // the run wrote 99999 lines before the text was exhausted
};

// Joins every N segments of `buffer` (remainder mode) into one output line and writes each line
// followed by CR LF to `sink`; a last group the text cannot fill is completed with empty
// segments. N below 1 counts as 1; W is used as given (0 or less pads nothing). Calls
// TotalReset (new mode) before the first line, LineBuilt for each line and, after a successful
// Commit, sets `total` to (append ? total : 0) + linesOut and calls Finished(total).
// Fails with LineCountTooLarge (N = 32767), SegmentTooLong, or the sink's failure; on failure the
// sink is abandoned, `total` is unchanged and Finished is not called. `buffer` must not be empty.
[[nodiscard]] Expected<MergeResult> RunMerge(std::string_view buffer, const MergeOptions& options,
                                             OutputSink& sink, std::int64_t& total,
                                             MergeProgress& progress);

// RunMerge into the file options.outputPath, opened as OutputFile (new or append mode): a run that
// fails leaves the file exactly as it was.
[[nodiscard]] Expected<MergeResult> RunMerge(std::string_view buffer, const MergeOptions& options,
                                             std::int64_t& intTotalOut, MergeProgress& progress);

}  // namespace tessimor
