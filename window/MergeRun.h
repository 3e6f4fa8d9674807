#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QObject>

#include "engine/base/Expected.h"
#include "engine/base/MergeOptions.h"
#include "engine/input/LoadedText.h"
#include "engine/join/MergeCore.h"
#include "engine/run/BackgroundRun.h"

class QLineEdit;
class QProgressBar;
class QTimer;
class QWidget;

namespace tessimor {

class OptionControls;
struct WindowControls;

// A merge run of the window: the line count and the width read from their boxes, the other
// options from the option controls, the output opened without waiting, and the run itself on a
// thread of its own (BackgroundRun), so that the window goes on painting and answering while it
// lasts. Lines in, lines out and the progress bar are shown 20 times a second, the total once
// the run has ended. The end is signalled (Ended); the window then takes the result (Finish).
class MergeRun : public QObject {
    Q_OBJECT

  public:
    // How often the counters and the bar are shown during a run.
    static constexpr int kShowIntervalMs = 50;

    // Works with the two number boxes, the three counter boxes and the progress bar of
    // `controls`; `window` owns this object, and `options` must outlive it.
    MergeRun(QWidget* window, const WindowControls& controls, const OptionControls& options);
    ~MergeRun() override;  // a run still going is stopped and waited for

    // The options of a run: a line count below 1 is set to "1" in its box first. Fails when a
    // box cannot be read (nothing else is touched).
    [[nodiscard]] Expected<MergeOptions> ReadOptions();
    // Opens the output file of `options` (failing at once when another run holds it, or it is
    // a pipe or a device: the window cannot wait) and starts merging `text` into it on a thread;
    // `totalOut` is the running total before the run. `text` must stay unchanged until the run
    // has ended. Fails, with nothing started and the output untouched, when the output cannot
    // be opened or no thread can be had.
    [[nodiscard]] Status Begin(const LoadedText& text, const MergeOptions& options,
                               std::int64_t totalOut);
    [[nodiscard]] bool Running() const { return run_ != nullptr; }
    // Asks the run to stop; it ends soon after, its output left as it was.
    void Stop();
    // Once the run has ended (Ended was signalled, or StopAndWait returned): shows the last
    // counts and returns the run's result; no run is under way afterwards. After a good run
    // `totalOut` is the new total (shown in its box when `showTotal`); after a failure it is
    // unchanged and `outputIntact` tells whether the output file is as it was. Nothing when no
    // run has ended since the last call.
    [[nodiscard]] std::optional<Expected<MergeResult>> Finish(std::int64_t& totalOut,
                                                              bool& outputIntact,
                                                              bool showTotal = true);
    // Stops a run under way and waits for its thread, without the event loop (shut-down).
    void StopAndWait();
    // After a run that failed or was stopped, or options it refused: its counts describe no
    // output, so lines in and lines out are emptied and the total box shows `totalShown` (the
    // text it held before the run) again.
    void ForgetCounts(const QString& totalShown);

  signals:
    // The run's thread has ended (delivered on the window's thread, once for each run that
    // Finish has not taken yet).
    void Ended();

  private:
    void ShowCounts();

    const OptionControls& options_;
    QLineEdit* txtQuorvalens_;
    QLineEdit* txtMinWidth_;
    QLineEdit* txtLinesIn_;
    QLineEdit* txtLinesOut_;
    QLineEdit* txtTotalLinesOut_;
    QProgressBar* pbTranSpace_;
    QTimer* timer_;
    std::unique_ptr<BackgroundRun> run_;
    std::uint64_t length_ = 0;  // of the text being merged
};

}  // namespace tessimor
