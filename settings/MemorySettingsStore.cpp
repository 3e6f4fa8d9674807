/*
 * Keeps settings in a QMap. Read returns the default for a key never written, and Write replaces
 * any earlier text.
 */
#include "settings/MemorySettingsStore.h"

namespace tessimor {

QString MemorySettingsStore::Read(const QString& key, const QString& defaultValue) {
    return values_.value(key, defaultValue);
}

void MemorySettingsStore::Write(const QString& key, const QString& value) {
    values_.insert(key, value);
}

bool MemorySettingsStore::Commit(QString* error) {
    (void)error;
    return true;
}

}  // namespace tessimor
