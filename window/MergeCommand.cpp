#include "window/MergeCommand.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "platform/CounterBox.h"
#include "platform/PlatformServices.h"
#include "platform/QueuedInputFilter.h"
#include "window/LoadedDocument.h"
#include "window/MergeRun.h"
#include "window/OutputCopy.h"
#include "window/RunMessages.h"
#include "window/RunStopKeys.h"
#include "window/WindowControls.h"

namespace tessimor {

struct MergeCommand::UnderWay {
    Kind kind = Kind::File;
    MergeOptions options;
    TranslationChain translatedBefore;          // taken back when the run stops
    bool appendsToInput = false;                // the run appends to the loaded file itself
    QStringList countersShown;                  // lines in, lines out and total before the run
    std::unique_ptr<OutputCopy> copy;           // Copy Output's destination
    bool tooLarge = false;                      // Copy Output passed the clipboard's limit
    std::optional<SessionEnd::RunScope> scope;  // a SIGTERM undoes the run meanwhile
};

MergeCommand::MergeCommand(QWidget* window, PlatformServices& platform,
                           const WindowControls& controls, const OptionControls& options,
                           LoadedDocument& document, const RunMessages& messages,
                           QueuedInputFilter& inputFilter, WindowHooks hooks)
    : QObject(window),
      window_(window),
      platform_(platform),
      c_(controls),
      document_(document),
      messages_(messages),
      inputFilter_(inputFilter),
      hooks_(std::move(hooks)),
      run_(new MergeRun(window, controls, options)),
      stopKeys_(new RunStopKeys(
          window, controls.cmdStartTessimor, [this] { return Running(); }, [this] { Stop(); })),
      copyWatch_(new QTimer(this)),
      copyLimit_(OutputCopy::kLimit) {
    connect(run_, &MergeRun::Ended, this, [this] { Finish(hooks_.shutDown()); });
    copyWatch_->setInterval(MergeRun::kShowIntervalMs);
    connect(copyWatch_, &QTimer::timeout, this, [this] {
        // Copy Output stops once its text is more than the clipboard is given.
        if (state_ && state_->copy && !state_->tooLarge &&
            state_->copy->BytesSoFar() > copyLimit_) {
            state_->tooLarge = true;
            run_->Stop();
        }
    });
}

MergeCommand::~MergeCommand() {
    run_->StopAndWait();
}

void MergeCommand::Begin(Kind kind) {
    auto state = std::make_unique<UnderWay>();
    state->kind = kind;
    state->countersShown = {c_.txtLinesIn->text(), c_.txtLinesOut->text(),
                            c_.txtTotalLinesOut->text()};
    Expected<MergeOptions> read = run_->ReadOptions();
    if (!read) {
        ShowFailure(read.error(), true, state->countersShown[2]);
        return;
    }
    state->options = std::move(read).value();
    if (kind == Kind::Clipboard) {
        // The text a run would write, into a folder of its own: new, whatever Append says.
        state->copy = std::make_unique<OutputCopy>();
        if (!state->copy->Valid()) {
            messages_.Problem(tr("The merged text cannot be copied"), state->copy->Problem());
            return;
        }
        state->options.outputPath = state->copy->OutputPath();
        state->options.append = false;
    }
    // A run appending to the loaded file itself changes it: that change is the program's own.
    state->appendsToInput =
        state->options.append && document_.NamesInput(state->options.outputPath);
    // The run's translation is one of the loaded text from now on, as a translation of a copy
    // in memory would be (a stopped run takes it back).
    if (state->options.translate) {
        hooks_.textChanging();
    }
    state->translatedBefore = document_.BeginTranslation(state->options);
    const std::int64_t totalBefore = kind == Kind::File ? document_.TotalOut() : 0;
    if (Status begun = run_->Begin(document_.Text(), state->options, totalBefore); !begun) {
        document_.TakeBackTranslation(std::move(state->translatedBefore));
        ShowFailure(begun.error(), true, state->countersShown[2]);
        if (state->options.translate) {
            hooks_.previewAgain();  // the measure the translation stopped
        }
        return;
    }
    // A SIGTERM while the run lasts undoes its output and ends the program; once it has ended,
    // one while its message is shown ends the session as usual (the settings saved).
    state->scope.emplace();
    state_ = std::move(state);
    if (state_->copy) {
        copyWatch_->start();
    }
    // The window answers during the run, and Stop ends it: the arrow with the hourglass says
    // "working" where the hourglass alone would say the window does not answer.
    platform_.SetPointer(PointerShape::ArrowHourglass);
    //: The start button while a run is under way: a click stops it (bold, about 160 pixels)
    SetStartCaption(tr("Stop"));
    stopKeys_->SetShortcutEnabled(true);
    hooks_.commandsChanged();
}

void MergeCommand::Stop() {
    if (Running()) {
        run_->Stop();
    }
}

void MergeCommand::Finish(bool quiet) {
    if (!state_) {
        return;
    }
    std::int64_t total = document_.TotalOut();
    bool outputIntact = true;
    const bool toClipboard = state_->kind == Kind::Clipboard;
    std::optional<Expected<MergeResult>> ended = run_->Finish(total, outputIntact, !toClipboard);
    if (!ended) {
        return;  // the run has not ended yet (an end signal of a run taken already)
    }
    const std::unique_ptr<UnderWay> state = std::move(state_);
    copyWatch_->stop();
    state->scope.reset();
    const Expected<MergeResult>& merged = *ended;
    stopKeys_->SetShortcutEnabled(false);
    //: The start button after a run
    SetStartCaption(tr("Merge Again"));
    platform_.SetPointer(PointerShape::Default);
    // Clicks and keys still queued from the run are not carried out now.
    inputFilter_.DiscardInputMadeUntilNow();
    const bool stopped = !merged && merged.error().kind == EngineError::Kind::Stopped;
    // A copy does not change the document: its translation is taken back as a stop's is.
    const bool takenBack = state->options.translate && (stopped || toClipboard);
    if (takenBack) {
        hooks_.textChanging();
        document_.TakeBackTranslation(state->translatedBefore);
    }
    if (!toClipboard && merged) {
        document_.SetTotalOut(total);
    }
    if (state->appendsToInput && merged) {
        document_.AcceptOwnAppend();
    }
    hooks_.commandsChanged();
    if (!quiet) {
        // The lists show the text as it now reads: translated, or as before again (a table's
        // measure was stopped for the translation).
        if (state->options.translate) {
            hooks_.previewAgain();
        }
        if (toClipboard) {
            ShowCopyEnd(*state, merged);
        } else if (stopped) {
            run_->ForgetCounts(state->countersShown[2]);
            messages_.Stopped(outputIntact, merged.error());
        } else if (!merged) {
            ShowFailure(merged.error(), outputIntact, state->countersShown[2]);
        } else if (merged.value().stoppedAtCap) {
            messages_.StoppedAtCap(merged.value().linesIn);
        }
    }
    emit Finished();
}

void MergeCommand::ShowCopyEnd(const UnderWay& state, const Expected<MergeResult>& merged) {
    // The counters tell of the last run into a file: a copy leaves them as they were.
    c_.txtLinesIn->setText(state.countersShown[0]);
    c_.txtLinesOut->setText(state.countersShown[1]);
    c_.txtTotalLinesOut->setText(state.countersShown[2]);
    state.copy->Deliver(merged, state.tooLarge, copyLimit_, messages_, platform_, window_);
}

void MergeCommand::StopForShutdown() {
    if (Running()) {
        run_->StopAndWait();
        Finish(true);
    }
}

bool MergeCommand::HandleEvent(QObject* watched, QEvent* event) {
    return stopKeys_->HandleEvent(watched, event);
}

void MergeCommand::ShowFailure(const EngineError& error, bool outputIntact,
                               const QString& totalShown) {
    run_->ForgetCounts(totalShown);
    messages_.Failed(error, outputIntact);
}

void MergeCommand::SetStartCaption(const QString& caption) {
    c_.cmdStartTessimor->setText(caption);
}

}  // namespace tessimor
