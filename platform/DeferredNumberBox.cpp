/*
 * Writes the kept value to the box only when one is pending, and only touches the box when its
 * text differs.
 */
#include "platform/DeferredNumberBox.h"

#include <QLineEdit>

namespace tessimor {

void DeferredNumberBox::Flush() {
    if (!pending_) {
        return;
    }
    pending_ = false;
    const QString text = empty_ ? QString() : QString::number(value_);
    if (box_->text() != text) {
        box_->setText(text);
        box_->repaint();
    }
}

}  // namespace tessimor
