#include "window/RunStopKeys.h"

#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

namespace tessimor {

RunStopKeys::RunStopKeys(QWidget* window, QWidget* startButton, std::function<bool()> running,
                         std::function<void()> stop)
    : QObject(window),
      escapeStops_(new QShortcut(QKeySequence(Qt::Key_Escape), window)),
      startButton_(startButton),
      running_(std::move(running)),
      stop_(std::move(stop)) {
    escapeStops_->setObjectName(QStringLiteral("escapeStops"));
    escapeStops_->setEnabled(false);
    connect(escapeStops_, &QShortcut::activated, this, [this] { stop_(); });
}

void RunStopKeys::SetShortcutEnabled(bool enabled) {
    escapeStops_->setEnabled(enabled);
}

bool RunStopKeys::HandleEvent(QObject* watched, QEvent* event) {
    // Escape stops a run wherever the focus is, also where no shortcut reaches (the shortcut
    // needs the window active).
    if (event->type() == QEvent::KeyPress && running_() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        stop_();
        return true;
    }
    // The second click of a double click on Start would be a Stop: it is no click at all.
    return watched == startButton_ && event->type() == QEvent::MouseButtonDblClick && running_();
}

}  // namespace tessimor
