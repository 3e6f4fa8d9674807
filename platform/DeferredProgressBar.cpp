/*
 * Flush passes the value Set kept to the bar once, skipping setValue when the bar already shows
 * it.
 */
#include "platform/DeferredProgressBar.h"

#include <QProgressBar>

namespace tessimor {

void DeferredProgressBar::Flush() {
    if (!pending_) {
        return;
    }
    pending_ = false;
    const int value = static_cast<int>(value_);
    if (bar_->value() != value) {
        bar_->setValue(value);
    }
}

}  // namespace tessimor
