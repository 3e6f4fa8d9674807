#pragma once

#include <functional>

#include <QObject>

class QEvent;
class QShortcut;
class QWidget;

namespace tessimor {

// What the keyboard and the mouse do to a run under way: Escape stops it, as the start button
// does while it reads "Stop", from whichever control has the focus (a shortcut of the window
// while it is active, and the window's event filter on every control for where the shortcut
// does not reach); the second click of a double click on the start button, which would stop
// the run just started, is no click at all.
class RunStopKeys : public QObject {
    Q_OBJECT

  public:
    // Makes the Escape shortcut of `window` (named "escapeStops", disabled); `startButton` is the
    // start button, `running` tells whether a run is under way and `stop` stops it. `window`
    // owns this object and the shortcut.
    RunStopKeys(QWidget* window, QWidget* startButton, std::function<bool()> running,
                std::function<void()> stop);

    // Enables the shortcut for the time of a run, or disables it again.
    void SetShortcutEnabled(bool enabled);
    // For the window's event filter: stops the run for an Escape pressed in `watched`, and takes
    // a double click on the start button, while a run is under way. Returns whether `event` was
    // taken (it then goes no further); any other event is left alone.
    bool HandleEvent(QObject* watched, QEvent* event);

  private:
    QShortcut* escapeStops_;
    QWidget* startButton_;
    std::function<bool()> running_;
    std::function<void()> stop_;
};

}  // namespace tessimor
