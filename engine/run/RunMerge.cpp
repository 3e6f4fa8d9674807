/*
 * Runs one merge of a buffer that was translated before. The plan is checked, a core is started on
 * the sink, fed the whole buffer and finished. CompleteRun then commits or abandons the sink by
 * the outcome. The file overload checks the plan before it opens the output, so a refused count or
 * pattern never creates or touches the file.
 */
#include "engine/run/RunMerge.h"

#include "engine/output/OutputFile.h"
#include "engine/run/RunPlan.h"

namespace tessimor {

Expected<MergeResult> CompleteRun(Expected<MergeResult> result, const MergeOptions& options,
                                  OutputSink& sink, std::int64_t& total, MergeProgress& progress) {
    if (!result) {
        sink.Abandon();
        return result;
    }
    // A failing Commit is returned without Abandon, and `total` and Finished stay untouched.
    if (Status committed = sink.Commit(); !committed) {
        return committed.error();
    }
    // Appending counts on from the old total; otherwise it restarts. For example, with a total of
    // 10 and 4 lines out, appending gives 14 and new mode gives 4.
    total = (options.append ? total : 0) + result.value().linesOut;
    progress.Finished(total);
    return result;
}

Expected<MergeResult> RunMerge(std::string_view buffer, const MergeOptions& options,
                               OutputSink& sink, std::int64_t& total, MergeProgress& progress) {
    Expected<RunPlan> plan = PlanRun(options, RunPurpose::Run, buffer.size());
    if (!plan) {
        sink.Abandon();
        return plan.error();
    }
    MergeCore core(plan.value().options, plan.value().setup, progress);
    core.SetSink(sink);
    if (Status started = core.Start(); !started) {
        sink.Abandon();
        return started.error();
    }
    if (!options.append) {
        progress.TotalReset();
    }
    Status fed = core.Feed(buffer);
    // A failed Feed skips Finish, but its error still goes through CompleteRun so the sink is
    // abandoned.
    return CompleteRun(fed ? core.Finish() : Expected<MergeResult>(fed.error()), options, sink,
                       total, progress);
}

Expected<MergeResult> RunMerge(std::string_view buffer, const MergeOptions& options,
                               std::int64_t& intTotalOut, MergeProgress& progress) {
    // Refused before the output is touched.
    if (Expected<RunPlan> plan = PlanRun(options, RunPurpose::Run, buffer.size()); !plan) {
        return plan.error();
    }
    Expected<OutputFile> file = OutputFile::Open(options.outputPath, options.append);
    if (!file) {
        return file.error();
    }
    return RunMerge(buffer, options, file.value(), intTotalOut, progress);
}

}  // namespace tessimor
