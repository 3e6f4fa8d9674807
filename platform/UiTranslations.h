#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace tessimor {

// The window program's texts in the user's language: its own translations
// (tessimor_<language>.qm) and Qt's (qtbase_<language>.qm, for the standard buttons and the
// file dialog), installed into the application.
class UiTranslations {
  public:
    // Installs the translations for the first of `locale`'s user-interface languages that
    // the program has a translation for; Qt's own for the same language where Qt has them.
    // A language without a translation of the program's (English among them) installs nothing,
    // so the window stays in English and Qt's dialogs match it. `folder` holds the program's
    // .qm files. Returns the language installed ("de", "fr"), empty for none. Never fails:
    // a missing or unreadable file leaves the texts in English.
    static QString Install(QCoreApplication& application, const QLocale& locale,
                           const QString& folder);

    // Where the program's .qm files are: share/tessimor/translations beside the program's
    // bin folder (so /usr/share/tessimor/translations for /usr/bin/tessimor, and the build
    // tree's own share folder for a program run from the build tree).
    static QString InstalledFolder();

    // The languages the program has translations for, as file-name suffixes.
    static QStringList Languages();
};

}  // namespace tessimor
