#include "IniSettingsStore.h"

#include <QDir>
#include <QStandardPaths>

namespace tessimor {
namespace {

QString SectionKey(const QString& key) {
    return QStringLiteral("Settings/") + key;
}

// "<config>/<application>/<application>.ini". The folder is looked up on every call (Qt's own
// lookup for QSettings is made once per process), so the store follows XDG_CONFIG_HOME.
QString StoreFileName(const QString& application) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1Char('/') + application + QLatin1Char('/') + application + QStringLiteral(".ini");
}

}  // namespace

IniSettingsStore::IniSettingsStore(const QString& application)
    : settings_(StoreFileName(application), QSettings::IniFormat) {}

QString IniSettingsStore::Read(const QString& key, const QString& defaultValue) {
    const QVariant value = settings_.value(SectionKey(key));
    if (!value.isValid()) {
        return defaultValue;
    }
    // A hand-edited value such as "a, b" reads back as a list; keep it as the text it was.
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(QStringLiteral(", "));
    }
    return value.toString();
}

void IniSettingsStore::Write(const QString& key, const QString& value) {
    settings_.setValue(SectionKey(key), value);
}

bool IniSettingsStore::Commit(QString* error) {
    settings_.sync();
    switch (settings_.status()) {
        case QSettings::NoError:
            return true;
        case QSettings::AccessError:
            *error =
                QStringLiteral(
                    "Cannot write the settings file %1:\nThe file or its folder cannot be written.")
                    .arg(QDir::toNativeSeparators(settings_.fileName()));
            return false;
        case QSettings::FormatError:
            *error =
                QStringLiteral("Cannot write the settings file %1:\nIt is not a settings file.")
                    .arg(QDir::toNativeSeparators(settings_.fileName()));
            return false;
    }
    return false;
}

}  // namespace tessimor
