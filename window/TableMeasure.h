#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

#include <QObject>

#include "engine/base/Expected.h"
#include "engine/base/MergeOptions.h"
#include "engine/input/LoadedText.h"
#include "engine/run/LoadedPreview.h"

namespace tessimor {

// The table of a preview (columns that line up, or filled downwards) laid out on a thread of
// its own: the whole loaded text is read for the columns' widths or the line count while the
// window goes on answering. One measure at a time; its end is signalled (Measured) and the
// window then takes the rows (Take). A measure that is cancelled, or replaced by another,
// never signals.
class TableMeasure : public QObject {
    Q_OBJECT

  public:
    explicit TableMeasure(QObject* parent = nullptr);
    ~TableMeasure() override;  // Cancel

    // Cancels the measure under way, then starts laying out the rows of `start` (a preview of
    // `text` with `options`, built with TableRows::Later) on a new thread. `text` must stay
    // alive, and its translations unchanged, until Cancel or Take. False, with nothing started,
    // when no thread can be had.
    [[nodiscard]] bool Start(const LoadedText& text, const MergeOptions& options,
                             LoadedPreview start);
    // Stops the measure under way and waits for its thread (which ends at its next block read,
    // a millisecond or so); its result is dropped and it signals nothing. Nothing when none is
    // under way.
    void Cancel();
    // Whether a measure was started and neither taken nor cancelled.
    [[nodiscard]] bool Measuring() const { return job_ != nullptr; }
    // After Measured: the preview with its rows laid out, or the measure's failure; no measure
    // is under way afterwards. Nothing when the measure under way has not ended (or none is).
    [[nodiscard]] std::optional<Expected<LoadedPreview>> Take();

  signals:
    // The measure under way has ended (delivered on the owner's thread).
    void Measured();

  private:
    struct Job {
        std::thread thread;
        std::atomic<bool> stop{false};
        std::atomic<bool> ended{false};
        LoadedPreview shown;
        Status laid;
    };
    std::unique_ptr<Job> job_;
    std::uint64_t generation_ = 0;  // counts the measures started: an old one's end is dropped
};

}  // namespace tessimor
