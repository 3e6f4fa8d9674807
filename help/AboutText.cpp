#include "help/AboutText.h"

#include <QStringList>

#include "TessimorVersion.h"

namespace tessimor {

QString AboutTitle() {
    return QStringLiteral("About ") + QString::fromUtf8(version::kProductName);
}

QString AboutText() {
    const QStringList lines{
        QStringLiteral("%1 Ver %2.%3  Build(%4)")
            .arg(QString::fromUtf8(version::kProductName))
            .arg(version::kMajor)
            .arg(version::kMinor)
            .arg(version::kRevision),
        QStringLiteral("For Microsoft\u00ae Windows 95/98/ME/NT/2000/XP"),
        QString::fromUtf8(version::kFileDescription),
        QString::fromUtf8(version::kLegalCopyright),
        QStringLiteral("Get updates at ") + QString::fromUtf8(version::kLegalTrademarks),
    };
    return lines.join(QLatin1Char('\r'));
}

}  // namespace tessimor
