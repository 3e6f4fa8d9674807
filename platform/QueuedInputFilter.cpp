#include "platform/QueuedInputFilter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QInputEvent>

namespace tessimor {
namespace {

// Events that carry the user's input (a shortcut is raised by a key event, which is filtered).
bool IsUserInput(const QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
            return true;
        default:
            return false;
    }
}

// Timestamps are in milliseconds of the window system's clock, which may wrap; a stamp more
// than this far before the cut-off is taken as one from after a wrap, not as a stale one.
constexpr unsigned long kLongestBusySpell = 24ul * 60 * 60 * 1000;

}  // namespace

QueuedInputFilter::QueuedInputFilter(QObject* parent) : QObject(parent) {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
    }
}

QueuedInputFilter::~QueuedInputFilter() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

void QueuedInputFilter::DiscardInputMadeUntilNow() {
    if (!stampSeen_) {
        return;
    }
    cutoff_ = lastStamp_ + static_cast<unsigned long>(sinceLastStamp_.elapsed());
}

bool QueuedInputFilter::eventFilter(QObject* watched, QEvent* event) {
    (void)watched;
    if (!IsUserInput(event)) {
        return false;
    }
    const unsigned long stamp = static_cast<const QInputEvent*>(event)->timestamp();
    if (stamp == 0) {
        return false;  // made by the program itself, not by the window system: no time known
    }
    if (cutoff_ != 0) {
        if (stamp <= cutoff_ && cutoff_ - stamp <= kLongestBusySpell) {
            ++dropped_;
            return true;
        }
        cutoff_ = 0;  // input made since: everything after it is newer still
    }
    if (stamp != lastStamp_ || !stampSeen_) {
        lastStamp_ = stamp;
        stampSeen_ = true;
        sinceLastStamp_.start();
    }
    return false;
}

}  // namespace tessimor
