/*
 * Runs one merge of a loaded text on its own thread and reports through atomics that the caller's
 * thread polls. Start stores the output, the end callback and the starting total, then launches
 * Body with signals blocked. Body plans the run and picks the fill-down, aligned-table or
 * streaming path. It then completes the output, and only after that closes it, publishes ended_
 * and calls the callback. Progress writes the line counts and the reset flag with relaxed stores,
 * which Now reads; Result, Total and OutputIntact are meant for use after Wait.
 */
#include "engine/run/BackgroundRun.h"

#include "engine/base/MergeProgress.h"
#include "engine/input/BlockReader.h"
#include "engine/input/InputStream.h"
#include "engine/run/RunMerge.h"
#include "engine/run/RunPlan.h"
#include "engine/run/StreamMerge.h"
#include "engine/sys/HelperThread.h"
#include "engine/table/TableMerge.h"
#include "engine/table/TwiceReadInput.h"
#include "engine/text/TranslationChain.h"

namespace tessimor {

// The core's reports, kept where the caller's thread reads them.
class BackgroundRun::Progress final : public MergeProgress {
  public:
    explicit Progress(BackgroundRun& run) : run_(run) {}
    void TotalReset() override { run_.totalReset_.store(true, std::memory_order_relaxed); }
    void LineBuilt(std::int64_t linesIn, std::int64_t linesOut) override {
        run_.linesIn_.store(linesIn, std::memory_order_relaxed);
        run_.linesOut_.store(linesOut, std::memory_order_relaxed);
    }

  private:
    BackgroundRun& run_;
};

BackgroundRun::~BackgroundRun() {
    // Stopping before joining keeps the thread from running on past the members it reaches through
    // `this`.
    Stop();
    Wait();
}

bool BackgroundRun::Start(const LoadedText& text, const MergeOptions& options,
                          std::unique_ptr<OutputFile> output, std::int64_t total,
                          std::function<void()> ended) {
    output_ = std::move(output);
    endedCall_ = std::move(ended);
    total_ = total;
    // Only `options` is copied into the thread; `text` is captured by reference, which is why it
    // must outlive the run.
    return StartWithSignalsBlocked(thread_, [this, &text, options] { Body(text, options); });
}

void BackgroundRun::Body(const LoadedText& text, MergeOptions options) {
    const TranslationChain& chain = text.Translations();
    // The run's own translation is made as the lines pass, as the batch command's is; the
    // earlier ones by the filter before it.
    std::size_t earlier = chain.Layers().size();
    // With its own translation on, the run's last layer is applied by the core as the lines pass,
    // and only the earlier layers by the filter, so three layers leave the filter two. Otherwise
    // the filter applies every layer.
    if (options.translate && earlier > 0) {
        const TranslationChain::Layer& own = chain.Layers().back();
        --earlier;
        options.encoding = own.encoding;
        options.translateChar = own.byteChar;
        options.translateCharUtf8 = own.utf8Char;
    } else {
        options.translate = false;
    }
    Expected<RunPlan> planned =
        PlanRun(options, RunPurpose::Background, static_cast<std::size_t>(text.Input().size()));
    Progress progress(*this);
    TranslatedBlocks filter(chain, earlier, &stop_, &bytesRead_);
    // result_ is made engaged before any work, so it holds a value whichever branch below ends the
    // run.
    result_.emplace(Expected<MergeResult>(MergeResult{}));
    Expected<MergeResult> merged = MergeResult{};
    if (!planned) {
        merged = planned.error();
    } else {
        const RunPlan& plan = planned.value();
        MergeCore core(plan.options, plan.setup, progress);
        core.SetSink(*output_);
        BlockReader reader;
        InputStream stream = text.Input().Stream();
        if (Status started = core.Start(); !started) {
            merged = started.error();
        } else if (Status allocated = reader.Allocate(); !allocated) {
            merged = allocated.error();
        } else if (Expected<std::span<char>> first = reader.First(stream); !first) {
            merged = first.error();
        } else {
            if (!options.append) {
                progress.TotalReset();
            }
            reader.StartReadingAhead();
            const MergeOptions& planned = plan.options;
            // Fill-down by lines is checked before aligned columns; everything else streams
            // through the core.
            merged = planned.fillDown && planned.groupBy == GroupBy::Lines
                         ? DownMerge(reader, first.value(), planned, plan.setup, progress, *output_,
                                     "'" + text.Input().name() + "'", plan.translateBlocks, &filter)
                     : planned.alignColumns
                         ? RunTable(reader, first.value(), text, earlier, planned, plan.setup,
                                    progress, plan.translateBlocks, filter)
                         : StreamMerge(reader, first.value(), core, plan.translateBlocks, &filter);
        }
    }
    MergeProgress finished;  // the total is shown by the caller once the run has ended
    *result_ = CompleteRun(std::move(merged), options, *output_, total_, finished);
    // On failure, whether the output was left as it was is noted first, and then any failure to
    // restore it is joined to the error.
    if (!*result_) {
        outputIntact_ = output_->LeftAsItWas();
        *result_ = output_->WithRestoreFailure(result_->error());
    }
    output_.reset();  // closed on this thread, before the caller hears of the end
    // Release pairs with the acquire in Ended, so a thread that sees the end also sees result_ and
    // outputIntact_ as written here.
    ended_.store(true, std::memory_order_release);
    if (endedCall_) {
        endedCall_();
    }
}

Expected<MergeResult> BackgroundRun::RunTable(BlockReader& reader, std::span<char> first,
                                              const LoadedText& text, std::size_t earlier,
                                              const MergeOptions& options, const CoreSetup& setup,
                                              MergeProgress& progress,
                                              std::optional<char> translateTo,
                                              TranslatedBlocks& measureFilter) {
    // Columns that line up: the text is measured, then read again (the bar shows each reading).
    Expected<ColumnWidths> widths =
        MeasureTable(reader, first, options, setup, translateTo, &measureFilter);
    if (!widths) {
        return widths.error();
    }
    if (text.Input().ChangedInPlace()) {
        return ChangedWhileReadTwiceError(text.Input().name());
    }
    // The count restarts so the progress bar shows the second reading from zero; the second pass
    // gets a fresh filter over the same earlier layers.
    bytesRead_.store(0, std::memory_order_relaxed);
    TranslatedBlocks filter(text.Translations(), earlier, &stop_, &bytesRead_);
    InputStream again = text.Input().Stream();
    Expected<std::span<char>> firstAgain = reader.First(again);
    if (!firstAgain) {
        return firstAgain.error();
    }
    reader.StartReadingAhead();
    Expected<MergeResult> written = WriteTable(reader, firstAgain.value(), widths.value(), options,
                                               setup, progress, *output_, translateTo, &filter);
    // A text changed during either reading makes the widths measured in the first pass wrong, so
    // the result is refused even when the writing succeeded.
    if (written && text.Input().ChangedInPlace()) {
        return ChangedWhileReadTwiceError(text.Input().name());
    }
    return written;
}

void BackgroundRun::Wait() {
    // Joins only once: a second Wait, or the destructor's Wait after an explicit one, finds the
    // thread no longer joinable.
    if (thread_.joinable()) {
        thread_.join();
    }
}

BackgroundRun::Counts BackgroundRun::Now() const {
    Counts counts;
    // Each count is loaded separately, so the four may come from slightly different moments of the
    // run.
    counts.linesIn = linesIn_.load(std::memory_order_relaxed);
    counts.linesOut = linesOut_.load(std::memory_order_relaxed);
    counts.bytesRead = bytesRead_.load(std::memory_order_relaxed);
    counts.totalReset = totalReset_.load(std::memory_order_relaxed);
    return counts;
}

}  // namespace tessimor
