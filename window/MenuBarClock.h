#pragma once

#include <functional>

#include <QDateTime>
#include <QObject>
#include <QTimer>

class QLabel;

namespace tessimor {

// The clock at the menu bar's end: `label` shows DateTimeCaption of the time `now` gives, written
// again at the start of every minute, so that it always shows the current date and time. A timer
// that fires early (the minute has not turned yet) is set again for the rest of the minute.
class MenuBarClock : public QObject {
    Q_OBJECT

  public:
    // `label` must outlive the clock; `now` gives the current local time.
    MenuBarClock(QLabel* label, std::function<QDateTime()> now, QObject* parent = nullptr);

    // Writes the current time now and keeps it current from here on.
    void Start();

  private:
    void Tick();

    QLabel* label_;
    std::function<QDateTime()> now_;
    QTimer timer_;
};

}  // namespace tessimor
