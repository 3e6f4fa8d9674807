#pragma once

#include <QStringList>

#include "platform/SettingsStore.h"
#include "settings/MemorySettingsStore.h"

namespace tessimor {

// A settings store in memory that keeps the key of every read and "key=value" of every write,
// in their order.
class RecordingStore final : public SettingsStore {
  public:
    QString Read(const QString& key, const QString& defaultValue) override {
        reads.append(key);
        return memory_.Read(key, defaultValue);
    }
    void Write(const QString& key, const QString& value) override {
        writes.append(key + QLatin1Char('=') + value);
        memory_.Write(key, value);
    }
    bool Commit(QString*) override { return true; }

    QStringList reads;
    QStringList writes;

  private:
    MemorySettingsStore memory_;
};

}  // namespace tessimor
