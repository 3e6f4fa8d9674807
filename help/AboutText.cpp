#include "help/AboutText.h"

#include <QCoreApplication>
#include <QStringList>

#include "TessimorVersion.h"

namespace tessimor {
namespace {

// The version record's file description, for the translations (the record has the same text).
[[maybe_unused]] constexpr const char* kDescriptionText =
    QT_TRANSLATE_NOOP("AboutText", "Joins every N lines of a text file into one line.");

}  // namespace

QString AboutTitle() {
    //: The About box's title; %1 is the program's name
    return QCoreApplication::translate("AboutText", "About %1")
        .arg(QString::fromUtf8(version::kProductName));
}

QString AboutText() {
    const QStringList lines{
        //: %1 the program's name, %2.%3 its version, %4 its build number
        QCoreApplication::translate("AboutText", "%1 Ver %2.%3  Build(%4)")
            .arg(QString::fromUtf8(version::kProductName))
            .arg(version::kMajor)
            .arg(version::kMinor)
            .arg(version::kRevision),
        QCoreApplication::translate("AboutText", "For Microsoft® Windows 95/98/ME/NT/2000/XP"),
        // The description of the version record, in the user's language where it has a
        // translation (the text below is the same as the record's).
        QCoreApplication::translate("AboutText", version::kFileDescription),
        QString::fromUtf8(version::kLegalCopyright),
        //: %1 is the program's web address
        QCoreApplication::translate("AboutText", "Get updates at %1")
            .arg(QString::fromUtf8(version::kLegalTrademarks)),
    };
    return lines.join(QLatin1Char('\r'));
}

}  // namespace tessimor
