#include "engine/run/RunMerge.h"

#include "engine/output/OutputFile.h"

namespace tessimor {

Expected<MergeResult> CompleteRun(Expected<MergeResult> result, const MergeOptions& options,
                                  OutputSink& sink, std::int64_t& total, MergeProgress& progress) {
    if (!result) {
        sink.Abandon();
        return result;
    }
    if (Status committed = sink.Commit(); !committed) {
        return committed.error();
    }
    total = (options.append ? total : 0) + result.value().linesOut;
    progress.Finished(total);
    return result;
}

Expected<MergeResult> RunMerge(std::string_view buffer, const MergeOptions& options,
                               OutputSink& sink, std::int64_t& total, MergeProgress& progress) {
    CoreSetup setup;
    setup.expectedInput = buffer.size();
    MergeCore core(options, setup, progress);
    core.SetSink(sink);
    if (Status started = core.Start(); !started) {
        sink.Abandon();
        return started.error();
    }
    if (!options.append) {
        progress.TotalReset();
    }
    Status fed = core.Feed(buffer);
    return CompleteRun(fed ? core.Finish() : Expected<MergeResult>(fed.error()), options, sink,
                       total, progress);
}

Expected<MergeResult> RunMerge(std::string_view buffer, const MergeOptions& options,
                               std::int64_t& intTotalOut, MergeProgress& progress) {
    // Refused before the output is touched.
    if (options.groupBy == GroupBy::Lines) {
        if (Status checked = CheckLineCount(options.linesPerOutput, options.classicLimits);
            !checked) {
            return checked.error();
        }
    } else if (Expected<Grouping> grouping =
                   Grouping::Make(options.groupBy, options.groupPattern, options.encoding);
               !grouping) {
        return grouping.error();
    }
    Expected<OutputFile> file = OutputFile::Open(options.outputPath, options.append);
    if (!file) {
        return file.error();
    }
    return RunMerge(buffer, options, file.value(), intTotalOut, progress);
}

}  // namespace tessimor
