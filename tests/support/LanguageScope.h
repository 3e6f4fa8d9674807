#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include "platform/UiTranslations.h"

namespace tessimor {

// The window's texts in `language` ("en", "de", "fr") while it lives: the program's and Qt's
// translations from the build tree, installed as the program installs them at start-up.
// Controls made while it lives keep their texts after it ends.
class LanguageScope {
  public:
    explicit LanguageScope(const QString& language)
        : installed_(UiTranslations::Install(*QCoreApplication::instance(), QLocale(language),
                                             UiTranslations::InstalledFolder())) {}
    ~LanguageScope() {
        // A translator removes itself from the application when it is deleted.
        for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            delete translator;
        }
    }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

    // The language installed: "de", "fr", or empty for English.
    const QString& Installed() const { return installed_; }

  private:
    QString installed_;
};

}  // namespace tessimor
