#include "platform/IniSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>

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

// True when the file at `fileName` exists but holds a NUL byte or is not UTF-8 text: Qt reads
// such a file without complaint and would write its garbage back mangled.
bool IsNotText(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);  // decoding sets hasError()
    Q_UNUSED(text);
    return bytes.contains('\0') || utf8.hasError();
}

}  // namespace

IniSettingsStore::IniSettingsStore(const QString& application)
    : settings_(StoreFileName(application), QSettings::IniFormat),
      notText_(IsNotText(settings_.fileName())) {}

QString IniSettingsStore::Read(const QString& key, const QString& defaultValue) {
    if (notText_) {
        return defaultValue;  // nothing in a file that is not a settings file is trusted
    }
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
    written_.insert(key, value);
}

bool IniSettingsStore::Commit(QString* error) {
    if (notText_) {
        return CommitFresh(error);
    }
    settings_.sync();
    return CheckStatus(settings_, error);
}

bool IniSettingsStore::CommitFresh(QString* error) {
    // The file held no settings that could be read: it is replaced by one with just the values
    // written now, rather than rewritten with whatever Qt made of the unreadable content.
    const QString fileName = settings_.fileName();
    QFile::remove(fileName);
    QSettings fresh(fileName, QSettings::IniFormat);
    for (auto it = written_.cbegin(); it != written_.cend(); ++it) {
        fresh.setValue(SectionKey(it.key()), it.value());
    }
    fresh.sync();
    return CheckStatus(fresh, error);
}

bool IniSettingsStore::CheckStatus(const QSettings& settings, QString* error) {
    switch (settings.status()) {
        case QSettings::NoError:
            return true;
        case QSettings::AccessError:
            *error =
                QStringLiteral(
                    "Cannot write the settings file %1:\nThe file or its folder cannot be written.")
                    .arg(QDir::toNativeSeparators(settings.fileName()));
            return false;
        case QSettings::FormatError:
            *error =
                QStringLiteral("Cannot write the settings file %1:\nIt is not a settings file.")
                    .arg(QDir::toNativeSeparators(settings.fileName()));
            return false;
    }
    return false;
}

}  // namespace tessimor
