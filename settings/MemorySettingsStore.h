#pragma once

#include <QMap>

#include "platform/SettingsStore.h"

namespace tessimor {

// A settings store held in memory: what is written can be read back at once, and nothing
// outlives the object. Commit always succeeds.
class MemorySettingsStore final : public SettingsStore {
  public:
    QString Read(const QString& key, const QString& defaultValue) override;
    void Write(const QString& key, const QString& value) override;
    [[nodiscard]] bool Commit(QString* error) override;

    // Every stored key with its text.
    const QMap<QString, QString>& Values() const { return values_; }

  private:
    QMap<QString, QString> values_;
};

}  // namespace tessimor
