#include "engine/run/BuildPreview.h"

#include "engine/base/LineEnds.h"
#include "engine/base/MergeProgress.h"
#include "engine/output/OutputSink.h"
#include "engine/run/RunPlan.h"

namespace tessimor {
namespace {

// The preview's rows are recorded by the core; nothing is written.
class NoOutput final : public OutputSink {
  public:
    Status Write(std::string_view) override { return {}; }
    Status Commit() override { return {}; }
    void Abandon() noexcept override {}
};

}  // namespace

Expected<Preview> BuildPreview(std::string_view buffer, const MergeOptions& options) {
    Expected<RunPlan> plan = PlanRun(options, RunPurpose::Preview, buffer.size());
    if (!plan) {
        return plan.error();
    }
    MergeProgress silent;
    NoOutput nothing;
    Preview preview;
    MergeCore core(plan.value().options, plan.value().setup, silent);
    core.SetSink(nothing);
    core.RecordInto(&preview);
    if (Status started = core.Start(); !started) {
        return started.error();
    }
    // What follows the last line end of the convention the buffer is read with is a last line
    // without a line end, in neither list: it is not fed, so that it cannot fail as too long
    // (a CR inside it under Unix line ends, or an LF under Windows, is its text).
    const bool unix = ResolveLineEnds(options.lineEnds, buffer) == LineEnds::Unix;
    const std::size_t lastEnd = buffer.find_last_of(unix ? '\n' : '\r');
    std::size_t fed = lastEnd == std::string_view::npos ? 0 : lastEnd + 1;
    if (!unix && fed != 0 && fed < buffer.size() && buffer[fed] == '\n') {
        ++fed;  // the LF of a CR LF pair
    }
    const std::string_view lines = buffer.substr(0, fed);
    if (lines.size() != buffer.size()) {
        core.LastLineUnfed();
    }
    if (Status fed = core.Feed(lines); !fed) {
        return fed.error();
    }
    if (Expected<MergeResult> done = core.Finish(); !done) {
        return done.error();
    }
    return preview;
}

}  // namespace tessimor
