#pragma once

#include <functional>

#include <QDateTime>
#include <QObject>
#include <QTimer>

class QLabel;
class QMenuBar;

namespace tessimor {

// The clock at the menu bar's end: a label (mnuDateTime) shows DateTimeCaption of the time `now`
// gives, written again at the start of every minute, so that it always shows the current date
// and time. A timer that fires early (the minute has not turned yet) is set again for the rest of
// the minute. The clock is text, not an item: it opens nothing, so the arrow keys pass it by and
// a screen reader reads it as a label, not as a command to press.
class MenuBarClock : public QObject {
    Q_OBJECT

  public:
    // Puts the label, reading "DateTime" until Start, into the top right corner of `bar`, which
    // owns it and must outlive the clock; `now` gives the current local time.
    MenuBarClock(QMenuBar* bar, std::function<QDateTime()> now, QObject* parent = nullptr);

    // The label the time is shown in.
    QLabel* Label() const { return label_; }

    // Writes the current time now and keeps it current from here on.
    void Start();

  private:
    void Tick();

    QLabel* label_;
    std::function<QDateTime()> now_;
    QTimer timer_;
};

}  // namespace tessimor
