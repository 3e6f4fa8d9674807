#pragma once

#include <functional>

#include <QObject>

class QSocketNotifier;

namespace tessimor {

// SIGTERM as a desktop session sends it when it ends. While no run is under way the signal
// only asks the event loop to end the program the ordinary way (settings saved); during a run
// it ends the process at once after undoing the run's output, as InterruptCleanup's handlers
// do for the other signals.
class SessionEnd : public QObject {
    Q_OBJECT

  public:
    // Installs the SIGTERM handler, unless the signal was ignored when the program started (it
    // then stays ignored). Call once from the main thread, after
    // InterruptCleanup::InstallHandlers and before the first window exists; a SIGTERM from then
    // on is either handled as above or waits for a SessionEnd object to take it.
    static void InstallHandler();

    // While one of these lives, a run is under way: SIGTERM undoes it and ends the process.
    // It lives for the run alone, not for what the window shows after it.
    class RunScope {
      public:
        RunScope() noexcept;
        ~RunScope();
        RunScope(const RunScope&) = delete;
        RunScope& operator=(const RunScope&) = delete;
    };

    // Calls `endSession` from the event loop once for every SIGTERM that came while no run was
    // under way (also for one that came before this object existed).
    explicit SessionEnd(std::function<void()> endSession, QObject* parent = nullptr);

    // Whether a RunScope lives now (a SIGTERM would undo a run and end the process).
    [[nodiscard]] static bool RunUnderWay();

  private:
    void TakeSignals();

    std::function<void()> endSession_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tessimor
