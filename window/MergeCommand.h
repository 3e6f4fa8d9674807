#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QStringList>

#include "engine/base/EngineError.h"
#include "engine/base/Expected.h"
#include "engine/base/MergeOptions.h"
#include "engine/join/MergeCore.h"
#include "engine/text/TranslationChain.h"
#include "platform/SessionEnd.h"

class QEvent;
class QTimer;
class QWidget;

namespace tessimor {

class LoadedDocument;
class MergeRun;
class OptionControls;
class OutputCopy;
class PlatformServices;
class QueuedInputFilter;
class RunMessages;
class RunStopKeys;
struct WindowControls;

// A run of the loaded document from its beginning to the showing of its end: Start Merge (into
// the output file) and Copy Output (onto the clipboard). It reads the options, takes the
// run's translation into the document, begins the run on its thread (MergeRun) and, once the
// run has ended, shows the counts, the total, the translation kept or taken back, and the
// run's message. While a run lasts the start button reads "Stop", Escape stops it (RunStopKeys)
// and the pointer is the arrow with the hourglass.
class MergeCommand : public QObject {
    Q_OBJECT

  public:
    // Which run a run is: into the output file, or onto the clipboard.
    enum class Kind { File, Clipboard };

    // What the command asks of the window around a run.
    struct WindowHooks {
        std::function<void()> commandsChanged;  // a run began or ended: enable the commands
        std::function<void()> previewAgain;     // the loaded text reads otherwise: a new preview
        std::function<void()> textChanging;     // the loaded text is about to change (the
                                                // preview's measure must not read it then)
        std::function<bool()> shutDown;  // the window has shut down: no message at a run's end
    };

    // Works on the controls of `controls`, the options of `options` and `document`, showing
    // messages through `messages` and `platform` over `window`, which owns this object; the
    // input queued during a run is dropped through `inputFilter` at its end. All of them must
    // outlive this object.
    MergeCommand(QWidget* window, PlatformServices& platform, const WindowControls& controls,
                 const OptionControls& options, LoadedDocument& document,
                 const RunMessages& messages, QueuedInputFilter& inputFilter, WindowHooks hooks);
    ~MergeCommand() override;  // a run still going is stopped and waited for

    // Begins a run of `kind` of the loaded text with the options in the controls, translating
    // it first when "Tran to" is on, and returns; Finished is emitted once its end was shown.
    // A run that cannot begin is reported here (and nothing is emitted).
    void Begin(Kind kind);
    // Whether a run is under way (from Begin until its end has been shown).
    [[nodiscard]] bool Running() const { return state_ != nullptr; }
    // Asks the run under way to stop: its output is left as it was before the run and the
    // total does not change. Nothing when no run is under way.
    void Stop();
    // The window is closing or the session ends: a run under way is stopped, waited for and
    // its end taken without a message.
    void StopForShutdown();
    // For the window's event filter (RunStopKeys::HandleEvent): Escape during a run.
    [[nodiscard]] bool HandleEvent(QObject* watched, QEvent* event);
    // The most bytes Copy Output puts on the clipboard (OutputCopy::kLimit; tests take less).
    void SetClipboardLimit(std::uint64_t bytes) { copyLimit_ = bytes; }
    // After a run that failed, or options it refused: empties the run's counters, shows
    // `totalShown` as the total again and reports `error` (saying that the output was left as
    // it was only when `outputIntact`).
    void ShowFailure(const EngineError& error, bool outputIntact, const QString& totalShown);

  signals:
    // A run's end has been shown (its counts, its message): emitted once for each run begun.
    void Finished();

  private:
    // The run under way, from Begin until its end is shown.
    struct UnderWay;
    // Shows the end of the run that has ended, and its message unless `quiet`.
    void Finish(bool quiet);
    // The end of a Copy Output run `state` that gave `merged`: the text onto the clipboard, or
    // the message why not; the counters as they were before.
    void ShowCopyEnd(const UnderWay& state, const Expected<MergeResult>& merged);
    void SetStartCaption(const QString& caption);

    QWidget* window_;
    PlatformServices& platform_;
    const WindowControls& c_;
    LoadedDocument& document_;
    const RunMessages& messages_;
    QueuedInputFilter& inputFilter_;
    WindowHooks hooks_;
    MergeRun* run_;
    RunStopKeys* stopKeys_;
    QTimer* copyWatch_;  // Copy Output's size, looked at during its run
    std::uint64_t copyLimit_;
    std::unique_ptr<UnderWay> state_;
};

}  // namespace tessimor
