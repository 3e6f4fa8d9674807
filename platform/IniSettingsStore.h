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
    // Writes the file; fails when the file or its folder cannot be written. A file that stands
    // there but is not a settings file was read as empty, and is replaced by one holding the
    // values written.
    [[nodiscard]] bool Commit(QString* error) override;

    // The file the store is kept in.
    QString FileName() const { return settings_.fileName(); }

  private:
    bool CommitFresh(QString* error);
    static bool CheckStatus(const QSettings& settings, QString* error);

    QSettings settings_;
    bool notText_;                    // the file there is no settings file: read as empty
    QMap<QString, QString> written_;  // every value written, for replacing an unreadable file
};

}  // namespace tessimor
