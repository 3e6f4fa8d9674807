/*
 * Runs a merge on a BackgroundRun thread and mirrors it in the window. Begin checks the plan,
 * opens the output and starts both the thread and a timer whose ShowCounts polls the run's counts.
 * The thread's end is posted to the window's event loop as Ended; Finish then joins the thread,
 * shows the last counts and hands over the result. StopAndWait serves destruction and shut-down.
 */
#include "window/MergeRun.h"

#include <limits>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include "engine/base/Expected.h"
#include "engine/base/MergeOptions.h"
#include "engine/input/LoadedText.h"
#include "engine/join/MergeCore.h"
#include "engine/output/OutputFile.h"
#include "engine/output/OutputLock.h"
#include "engine/run/BackgroundRun.h"
#include "engine/run/RunPlan.h"
#include "platform/CounterBox.h"
#include "platform/DeferredNumberBox.h"
#include "settings/NumberBoxes.h"
#include "window/OptionControls.h"
#include "window/WindowControls.h"

namespace tessimor {
namespace {

// The bar's range is an int; a longer text is counted in units of 2, 4, 8... bytes.
int BarShift(std::uint64_t length) {
    // For a text of 5,000,000,000 bytes the loop ends with shift 2, since the length halved still
    // exceeds INT_MAX. The bar's maximum is then the length divided by 4, and bytesRead is scaled
    // the same way.
    int shift = 0;
    while ((length >> shift) > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        ++shift;
    }
    return shift;
}

}  // namespace

MergeRun::MergeRun(QWidget* window, const WindowControls& controls, const OptionControls& options)
    : QObject(window),
      options_(options),
      txtQuorvalens_(controls.txtQuorvalens),
      txtMinWidth_(controls.txtMinWidth),
      txtLinesIn_(controls.txtLinesIn),
      txtLinesOut_(controls.txtLinesOut),
      txtTotalLinesOut_(controls.txtTotalLinesOut),
      pbTranSpace_(controls.pbTranSpace),
      timer_(new QTimer(this)) {
    timer_->setInterval(kShowIntervalMs);
    connect(timer_, &QTimer::timeout, this, &MergeRun::ShowCounts);
}

MergeRun::~MergeRun() {
    StopAndWait();
}

Expected<MergeOptions> MergeRun::ReadOptions() {
    const Expected<int> n = options_.CountAtLeastOne(txtQuorvalens_, number_boxes::ReadLineCount);
    if (!n) {
        return n.error();
    }
    const Expected<int> w =
        number_boxes::ReadMinWidth(txtMinWidth_->text(), options_.ClassicLimits());
    if (!w) {
        return w.error();
    }
    return options_.ReadMergeOptions(n.value(), w.value());
}

Status MergeRun::Begin(const LoadedText& text, const MergeOptions& options, std::int64_t totalOut) {
    if (Expected<RunPlan> plan = PlanRun(options, RunPurpose::Background); !plan) {
        return plan.error();  // refused before the output is touched
    }
    // The window cannot wait: a file another run holds, or a pipe without a reader, is
    // reported before anything is written.
    OutputOpenOptions open;
    open.lock = LockPolicy::Fail;
    open.refuseSpecialFiles = true;
    Expected<OutputFile> file = OutputFile::Open(options.outputPath, options.append, open);
    if (!file) {
        return file.error();
    }
    auto run = std::make_unique<BackgroundRun>();
    // The end callback runs on the run's thread and may outlive this object, so it holds a
    // QPointer. The queued lambda checks that pointer again on the window's side, so a MergeRun
    // destroyed meanwhile emits nothing.
    QPointer<MergeRun> self(this);
    const bool started = run->Start(
        text, options, std::make_unique<OutputFile>(std::move(file).value()), totalOut, [self] {
            // On the run's thread: the window hears of it from its event loop.
            QMetaObject::invokeMethod(
                self.data(),
                [self] {
                    if (self) {
                        emit self->Ended();
                    }
                },
                Qt::QueuedConnection);
        });
    if (!started) {
        return EngineError{
            EngineError::Kind::OutOfMemory,
            QCoreApplication::translate("MergeRun", "no thread could be had for the merge")
                .toStdString(),
            {}};
    }
    // Only a started run is kept, so after any failure above Running is false and the bar and
    // timer are untouched.
    run_ = std::move(run);
    length_ = text.Input().size();
    // ShowCounts scales bytesRead by the same shift, so the bar is full once the whole text has
    // been read.
    pbTranSpace_->setRange(0, static_cast<int>(length_ >> BarShift(length_)));
    pbTranSpace_->setValue(0);
    pbTranSpace_->setVisible(true);
    timer_->start();
    return {};
}

void MergeRun::Stop() {
    if (run_) {
        run_->Stop();
    }
}

void MergeRun::ShowCounts() {
    if (!run_) {
        return;
    }
    // The counters are written only once the run reports an output line, so until then the boxes
    // keep whatever they showed before the run.
    const BackgroundRun::Counts counts = run_->Now();
    DeferredNumberBox linesIn(txtLinesIn_);
    DeferredNumberBox linesOut(txtLinesOut_);
    if (counts.linesOut > 0) {
        linesIn.Set(counts.linesIn);
        linesOut.Set(counts.linesOut);
        linesIn.Flush();
        linesOut.Flush();
    }
    // Clearing only a box that still holds text keeps the ticks after the reset from clearing it
    // again.
    if (counts.totalReset && !txtTotalLinesOut_->text().isEmpty()) {
        txtTotalLinesOut_->clear();
    }
    const int value = static_cast<int>(counts.bytesRead >> BarShift(length_));
    if (value != pbTranSpace_->value()) {
        pbTranSpace_->setValue(value);
    }
}

std::optional<Expected<MergeResult>> MergeRun::Finish(std::int64_t& totalOut, bool& outputIntact,
                                                      bool showTotal) {
    // Nothing is taken while the thread is still going or after an earlier call took the run, so a
    // repeated or early Ended finds nothing.
    if (!run_ || !run_->Ended()) {
        return std::nullopt;
    }
    // The thread is joined and the timer stopped before the last ShowCounts, so the final numbers
    // come from the finished run and no later tick replaces them.
    run_->Wait();
    timer_->stop();
    ShowCounts();
    pbTranSpace_->setVisible(false);
    const std::unique_ptr<BackgroundRun> run = std::move(run_);
    outputIntact = run->OutputIntact();
    // On failure totalOut and the total box keep their values; the run is released on return
    // either way.
    if (!run->Result()) {
        return Expected<MergeResult>(run->Result().error());
    }
    totalOut = run->Total();
    if (showTotal) {
        DeferredNumberBox total(txtTotalLinesOut_);
        total.Set(totalOut);
        total.Flush();
    }
    return Expected<MergeResult>(run->Result().value());
}

void MergeRun::StopAndWait() {
    // run_ stays set after the wait, so Running remains true until Finish takes the result.
    if (run_) {
        run_->Stop();
        run_->Wait();
    }
}

void MergeRun::ForgetCounts(const QString& totalShown) {
    txtLinesIn_->clear();
    txtLinesOut_->clear();
    txtTotalLinesOut_->setText(totalShown);
}

}  // namespace tessimor
