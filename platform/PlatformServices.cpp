/*
 * Gives PlatformServices its two non-virtual helpers: MsgBox falls back to the product name as the
 * title, and CurrentDateTime reads the system clock.
 */
#include "platform/PlatformServices.h"

#include "TessimorVersion.h"

namespace tessimor {

void PlatformServices::MsgBox(QWidget* parent, const QString& text, MessageIcon icon,
                              const QString& title) {
    ShowMessage(parent, text, title.isEmpty() ? QString::fromLatin1(version::kProductName) : title,
                icon);
}

QDateTime PlatformServices::CurrentDateTime() const {
    return QDateTime::currentDateTime();
}

}  // namespace tessimor
