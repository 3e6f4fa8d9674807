#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <thread>

#include "engine/base/Expected.h"
#include "engine/base/MergeOptions.h"
#include "engine/input/BlockReader.h"
#include "engine/input/LoadedText.h"
#include "engine/join/MergeCore.h"
#include "engine/output/OutputFile.h"
#include "engine/run/TranslatedBlocks.h"

namespace tessimor {

// A merge run of a loaded text on a thread of its own, through the streaming core the batch
// command uses: the text is read block by block (the reading ahead, the writing behind and the
// translation as the lines pass are the batch command's), through the translations made to it
// earlier. The caller's thread stays free; it reads the counts as they grow and may stop the run,
// which then ends as a failed one does: its output is abandoned, left exactly as it was.
class BackgroundRun {
  public:
    // The counts so far, as the run's thread left them.
    struct Counts {
        std::int64_t linesIn = 0;
        std::int64_t linesOut = 0;
        std::uint64_t bytesRead = 0;  // of the loaded text
        bool totalReset = false;      // a new-mode run has begun: the shown total is emptied
    };

    BackgroundRun() = default;
    ~BackgroundRun();  // Stop, then Wait
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    // Starts merging `text` into `output` (opened for options.append) with `options` on a new
    // thread; the run's own translation, when options.translate is set, must already be the
    // last of text.Translations(). `text` must stay unchanged and alive until Wait returns;
    // `total` is the running total before the run. `ended` is called on the run's thread when
    // it has ended (after which Wait returns at once). False, with nothing started or written,
    // when no thread can be had.
    [[nodiscard]] bool Start(const LoadedText& text, const MergeOptions& options,
                             std::unique_ptr<OutputFile> output, std::int64_t total,
                             std::function<void()> ended);
    // Asks the run to stop: it ends at its next block (a millisecond or so), failing with
    // Stopped. Safe from any thread; nothing once it has ended.
    void Stop() noexcept { stop_.store(true, std::memory_order_relaxed); }
    // Waits until the run's thread has ended.
    void Wait();
    [[nodiscard]] bool Ended() const { return ended_.load(std::memory_order_acquire); }
    [[nodiscard]] Counts Now() const;

    // After Wait: the run's result: its counts, or its failure (Stopped after Stop, the read's,
    // the core's or the output's, with what could not be restored of the output).
    [[nodiscard]] const Expected<MergeResult>& Result() const { return *result_; }
    // After Wait: the running total (the run's lines added, or only them in new mode; the
    // total before the run when it failed).
    [[nodiscard]] std::int64_t Total() const { return total_; }
    // After Wait: whether the output is exactly as it was before the run (true on success).
    [[nodiscard]] bool OutputIntact() const { return outputIntact_; }

  private:
    class Progress;
    void Body(const LoadedText& text, MergeOptions options);
    // The run for columns that line up: a measuring pass, then the writing one.
    Expected<MergeResult> RunTable(BlockReader& reader, std::span<char> first,
                                   const LoadedText& text, std::size_t earlier,
                                   const MergeOptions& options, const CoreSetup& setup,
                                   MergeProgress& progress, std::optional<char> translateTo,
                                   TranslatedBlocks& measureFilter);

    std::thread thread_;
    std::unique_ptr<OutputFile> output_;
    std::function<void()> endedCall_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> ended_{false};
    std::atomic<std::int64_t> linesIn_{0};
    std::atomic<std::int64_t> linesOut_{0};
    std::atomic<std::uint64_t> bytesRead_{0};
    std::atomic<bool> totalReset_{false};
    std::optional<Expected<MergeResult>> result_;
    std::int64_t total_ = 0;
    bool outputIntact_ = true;
};

}  // namespace tessimor
