#pragma once

#include <QElapsedTimer>
#include <QObject>

namespace tessimor {

// Throws away the user's input that was made while the window was busy. A command that runs to
// completion inside one handler (a merge run, a translation) never lets the event loop run, so
// the window system queues every click and key made meanwhile and delivers them once the
// command is over, when the buttons are enabled again: a double click would start two runs.
//
// The filter watches every input event of the application (mouse, wheel, key, touch, tablet)
// and keeps the window system's timestamp of the latest one with the moment it arrived. When
// the command ends, DiscardInputMadeUntilNow() turns that into the window system's time now;
// from then on an input event stamped no later than that is dropped before any widget sees
// it. An event without a stamp (0: made by the program, not the window system) always passes.
// Input made after that moment passes, and once such an event has passed the filter stops
// comparing until the next busy spell. Nothing here yields to the event loop.
class QueuedInputFilter : public QObject {
    Q_OBJECT

  public:
    // Watches the application's events; removed again when the object is destroyed.
    explicit QueuedInputFilter(QObject* parent = nullptr);
    ~QueuedInputFilter() override;

    // Input stamped up to the window system's time now is dropped when it arrives. Without any
    // input seen so far there is no time to compare with, and nothing is dropped.
    void DiscardInputMadeUntilNow();

    // The window system's time up to which input is dropped; 0 when nothing is dropped.
    unsigned long Cutoff() const { return cutoff_; }
    // How many input events were dropped since the filter was made.
    int Dropped() const { return dropped_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    unsigned long lastStamp_ = 0;  // the timestamp of the latest input event seen
    bool stampSeen_ = false;
    QElapsedTimer sinceLastStamp_;  // started when that event arrived
    unsigned long cutoff_ = 0;
    int dropped_ = 0;
};

}  // namespace tessimor
