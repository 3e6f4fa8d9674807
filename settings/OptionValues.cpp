#include "settings/OptionValues.h"

#include <QtGlobal>

namespace tessimor {

OptionValues::OptionValues() {
    std::size_t index = 0;
    ForEachOption([&](const auto& setting) { values_[index++] = setting.Default(); });
}

std::size_t OptionValues::IndexOf(const QString& key) {
    for (std::size_t i = 0; i < options::kAll.size(); ++i) {
        const bool found =
            std::visit([&](const auto& setting) { return setting.Key() == key; }, options::kAll[i]);
        if (found) {
            return i;
        }
    }
    qFatal("no stored option %s", qPrintable(key));
}

}  // namespace tessimor
