#pragma once

#include <QSettings>

#include "SettingsStore.h"

namespace tessimor {

// The settings store as an INI text file in the user's configuration folder (honouring
// XDG_CONFIG_HOME): "<config>/<application>/<application>.ini", section "Settings". Every value
// is stored as text; Qt writes the file atomically.
class IniSettingsStore final : public SettingsStore {
  public:
    explicit IniSettingsStore(const QString& application);

    QString Read(const QString& key, const QString& defaultValue) override;
    void Write(const QString& key, const QString& value) override;
    [[nodiscard]] bool Commit(QString* error) override;

    // The file the store is kept in.
    QString FileName() const { return settings_.fileName(); }

  private:
    QSettings settings_;
};

}  // namespace tessimor
