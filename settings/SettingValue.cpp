#include "settings/SettingValue.h"

#include <array>
#include <utility>

namespace tessimor {
namespace {

constexpr std::array<std::pair<LineEnds, const char*>, 3> kLineEndNames{{
    {LineEnds::Automatic, "Automatic"},
    {LineEnds::Windows, "Windows"},
    {LineEnds::Unix, "Unix"},
}};

}  // namespace

std::optional<CheckBoxValue> SettingText<CheckBoxValue>::Parse(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok && value >= 0 && value <= 2) {
        return CheckBoxValue{value};
    }
    return std::nullopt;
}

QString SettingText<CheckBoxValue>::Format(CheckBoxValue value) {
    return QString::number(value.value);
}

std::optional<LineEnds> SettingText<LineEnds>::Parse(const QString& text) {
    const QString name = text.trimmed();
    for (const auto& [value, known] : kLineEndNames) {
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

QString SettingText<LineEnds>::Format(LineEnds value) {
    for (const auto& [known, name] : kLineEndNames) {
        if (known == value) {
            return QString::fromLatin1(name);
        }
    }
    return QString::fromLatin1(kLineEndNames[0].second);
}

}  // namespace tessimor
