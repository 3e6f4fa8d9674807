#pragma once

#include <QMap>
#include <QSettings>

#include "platform/SettingsStore.h"

namespace tessimor {

// The settings store as an INI text file in the user's configuration folder (honouring
// XDG_CONFIG_HOME): "<config>/<application>/<application>.ini", section "Settings". Every value
// is stored as text; Qt writes the file atomically, creating its folder when missing. A file
// that cannot be read reads as an empty store.
class IniSettingsStore final : public SettingsStore {
  public:
    // The store of `application` in the configuration folder as the environment names it now.
    explicit IniSettingsStore(const QString& application);

    QString Read(const QString& key, const QString& defaultValue) override;
    void Write(const QString& key, const QString& value) override;
    // Writes the file; fails, with `error` naming the file and the reason, only when the file
    // written could not be written. A file that stands there but is not text was read as
    // empty, and is replaced by one holding the values written. A text file that Qt finds
    // malformed (a byte-order mark, a line without "=", an unclosed "[Settings") was read as
    // far as Qt could read it, and is replaced by a clean one with what was read and every
    // value written; that is no failure.
    [[nodiscard]] bool Commit(QString* error) override;

    // The file the store is kept in.
    QString FileName() const { return settings_.fileName(); }

  private:
    // Writes `values` (full keys, section included) to a fresh file next to the store and puts
    // it in the store's place. Fails when the fresh file cannot be written or moved there; the
    // store is then as it was.
    bool Replace(const QMap<QString, QVariant>& values, QString* error) const;
    static QString CannotWrite(const QString& fileName, const QString& reason);

    QSettings settings_;
    bool notText_;                    // the file there is no settings file: read as empty
    QMap<QString, QString> written_;  // every value written, for replacing an unreadable file
};

}  // namespace tessimor
