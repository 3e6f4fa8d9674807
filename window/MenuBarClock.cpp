/*
 * Tick reads the injected clock, writes the caption into the corner label and arms the single-shot
 * precise timer for the rest of the minute. Its timeout calls Tick again, so Start only needs the
 * first call.
 */
#include "window/MenuBarClock.h"

#include <QLabel>
#include <QMenuBar>

#include "settings/DateTimeCaption.h"

namespace tessimor {

MenuBarClock::MenuBarClock(QMenuBar* bar, std::function<QDateTime()> now, QObject* parent)
    : QObject(parent),
      label_(new QLabel(QStringLiteral("DateTime"), bar)),
      now_(std::move(now)),
      timer_(this) {
    label_->setObjectName(QStringLiteral("mnuDateTime"));
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignVCenter);
    label_->setContentsMargins(6, 0, 6, 0);
    bar->setCornerWidget(label_, Qt::TopRightCorner);
    timer_.setObjectName(QStringLiteral("tmrClock"));
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &MenuBarClock::Tick);
}

void MenuBarClock::Start() {
    Tick();
}

void MenuBarClock::Tick() {
    const QDateTime now = now_();
    label_->setText(DateTimeCaption(now));
    // The milliseconds to the next minute's start (a leap second shows as second 59).
    const QTime time = now.time();
    // At 10:15:42.300, intoMinute is 42300, so the timer fires in 17700 ms; clamping a leap second
    // to 59 keeps the delay at least 1 ms.
    const int intoMinute = std::min(time.second(), 59) * 1000 + time.msec();
    timer_.start(60000 - intoMinute);
}

}  // namespace tessimor
