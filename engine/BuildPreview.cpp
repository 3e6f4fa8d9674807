/*
 * Builds a preview by running the merge core over a buffer in stop mode, capped at kPreviewRows
 * output lines. A sink that writes nothing receives the output, and the core records the rows into
 * a Preview. The sink and recorder are set before Start, Feed takes the whole buffer, and Finish
 * ends the run.
 */
#include "engine/BuildPreview.h"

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
    CoreSetup setup;
    setup.mode = ScanMode::Stop;
    setup.maxLines = kPreviewRows;
    setup.expectedInput = buffer.size();
    MergeProgress silent;
    NoOutput nothing;
    Preview preview;
    MergeCore core(options, setup, silent);
    core.SetSink(nothing);
    core.RecordInto(&preview);
    if (Status started = core.Start(); !started) {
        return started.error();
    }
    if (Status fed = core.Feed(buffer); !fed) {
        return fed.error();
    }
    // Finish's counts are discarded; only the recorded rows are returned.
    if (Expected<MergeResult> done = core.Finish(); !done) {
        return done.error();
    }
    return preview;
}

}  // namespace tessimor
