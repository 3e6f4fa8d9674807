#pragma once

#include <QString>

namespace tessimor {

// The per-user settings store: text values by key, in the program's one section. Reading a key
// that is not stored gives the default passed with the read.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    // The stored text of `key`, or `defaultValue` when the key is not stored.
    virtual QString Read(const QString& key, const QString& defaultValue) = 0;
    // Stores `value` as the text of `key`; the store is written out by Commit.
    virtual void Write(const QString& key, const QString& value) = 0;
    // Writes the store out. Returns false, with `error` naming the store and the reason, when
    // it could not be written.
    [[nodiscard]] virtual bool Commit(QString* error) = 0;
};

}  // namespace tessimor
