#include "platform/SingleClickButton.h"

#include <QMouseEvent>

namespace tessimor {

void SingleClickButton::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();  // not passed on as a press: the release that follows clicks nothing
}

}  // namespace tessimor
