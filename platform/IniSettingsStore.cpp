#include "platform/IniSettingsStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryFile>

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
        // The file held no settings that could be read: it is replaced by one with just the
        // values written now, rather than rewritten with whatever Qt made of its content.
        QMap<QString, QVariant> values;
        for (auto it = written_.cbegin(); it != written_.cend(); ++it) {
            values.insert(SectionKey(it.key()), it.value());
        }
        return Replace(values, error);
    }
    settings_.sync();
    switch (settings_.status()) {
        case QSettings::NoError:
            return true;
        case QSettings::AccessError:
            *error =
                CannotWrite(settings_.fileName(),
                            QCoreApplication::translate(
                                "IniSettingsStore", "The file or its folder cannot be written."));
            return false;
        case QSettings::FormatError:
            break;
    }
    // Qt reads the file again before writing it and keeps the first problem it met: a file it
    // finds malformed (a line without "=", an unclosed section) reports a format error whether
    // or not the write worked, and hides a failing write. So what Qt could read, with every
    // value written, goes into a fresh file whose status tells of the write alone, and that file
    // replaces the store.
    QMap<QString, QVariant> values;
    for (const QString& key : settings_.allKeys()) {
        values.insert(key, settings_.value(key));
    }
    return Replace(values, error);
}

bool IniSettingsStore::Replace(const QMap<QString, QVariant>& values, QString* error) const {
    const QString fileName = settings_.fileName();
    const QFileInfo info(fileName);
    if (!QDir().mkpath(info.absolutePath())) {
        *error = CannotWrite(fileName, QCoreApplication::translate("IniSettingsStore",
                                                                   "Its folder cannot be made."));
        return false;
    }
    QTemporaryFile fresh(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                         QStringLiteral(".XXXXXX"));
    if (!fresh.open()) {
        *error = CannotWrite(fileName, fresh.errorString() + QLatin1Char('.'));
        return false;
    }
    fresh.close();
    {
        QSettings written(fresh.fileName(), QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            written.setValue(it.key(), it.value());
        }
        written.sync();
        if (written.status() != QSettings::NoError) {
            *error = CannotWrite(
                fileName, QCoreApplication::translate("IniSettingsStore",
                                                      "The file or its folder cannot be written."));
            return false;
        }
    }
    // rename() replaces the store in one step: it is either the old file or the new one.
    if (std::rename(QFile::encodeName(fresh.fileName()).constData(),
                    QFile::encodeName(fileName).constData()) != 0) {
        *error =
            CannotWrite(fileName, QString::fromLocal8Bit(std::strerror(errno)) + QLatin1Char('.'));
        return false;
    }
    fresh.setAutoRemove(false);  // its name is the store's now
    return true;
}

QString IniSettingsStore::CannotWrite(const QString& fileName, const QString& reason) {
    return QCoreApplication::translate("IniSettingsStore", "Cannot write the settings file %1:\n%2")
        .arg(QDir::toNativeSeparators(fileName), reason);
}

}  // namespace tessimor
