#include "platform/UiTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace tessimor {
namespace {

// The file-name stem of the program's own translations.
const QString kOwnStem = QStringLiteral("tessimor");

}  // namespace

QStringList UiTranslations::Languages() {
    return {QStringLiteral("de"), QStringLiteral("fr")};
}

QString UiTranslations::InstalledFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../share/tessimor/translations"));
}

QString UiTranslations::Install(QCoreApplication& application, const QLocale& locale,
                                const QString& folder) {
    // uiLanguages() is the user's list in order (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG):
    // "de-CH", "de", ... The first one the program speaks wins; English is the source texts.
    for (const QString& wanted : locale.uiLanguages()) {
        const QString language = QLocale(wanted).name().section(QLatin1Char('_'), 0, 0);
        if (language == QLatin1String("en") || language == QLatin1String("C")) {
            return {};
        }
        if (!Languages().contains(language)) {
            continue;
        }
        auto* own = new QTranslator(&application);
        if (!own->load(kOwnStem + QLatin1Char('_') + language, folder)) {
            delete own;
            return {};
        }
        QCoreApplication::installTranslator(own);
        auto* qt = new QTranslator(&application);
        if (qt->load(QStringLiteral("qtbase_") + language,
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qt);
        } else {
            delete qt;
        }
        return language;
    }
    return {};
}

}  // namespace tessimor
