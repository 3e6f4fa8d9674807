#include "IniSettingsStore.h"

namespace tessimor {
namespace {

QString SectionKey(const QString& key) {
    return QStringLiteral("Settings/") + key;
}

}  // namespace

IniSettingsStore::IniSettingsStore(const QString& application)
    : settings_(QSettings::IniFormat, QSettings::UserScope, application, application) {}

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
            *error = QStringLiteral("Cannot write the settings file %1:\nAccess denied.")
                         .arg(settings_.fileName());
            return false;
        case QSettings::FormatError:
            *error =
                QStringLiteral("Cannot write the settings file %1:\nIt is not a settings file.")
                    .arg(settings_.fileName());
            return false;
    }
    return false;
}

}  // namespace tessimor
