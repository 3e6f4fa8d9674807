/*
 * Converts between the stored text of an option and its value. Parse returns nothing for text it
 * does not accept, and Format gives text that Parse reads back. Check boxes take the numbers 0 to
 * 2, menu checks take "0" or "1", and line ends, encodings and groupings go through name tables.
 */
#include "settings/SettingValue.h"

#include <array>
#include <utility>

namespace tessimor {
namespace {

// The first entry of each table is what NameOf gives for a value that is missing from the table.
constexpr std::array<std::pair<LineEnds, const char*>, 3> kLineEndNames{{
    {LineEnds::Automatic, "Automatic"},
    {LineEnds::Windows, "Windows"},
    {LineEnds::Unix, "Unix"},
}};

constexpr std::array<std::pair<Encoding, const char*>, 2> kEncodingNames{{
    {Encoding::Utf8, "UTF-8"},
    {Encoding::Bytes, "Bytes"},
}};

constexpr std::array<std::pair<GroupBy, const char*>, 5> kGroupByNames{{
    {GroupBy::Lines, "Lines"},
    {GroupBy::Start, "Start"},
    {GroupBy::End, "End"},
    {GroupBy::Paragraphs, "Paragraphs"},
    {GroupBy::All, "All"},
}};

// The value named `text` in `names` (any case, spaces around it allowed).
template <class T, std::size_t kSize>
std::optional<T> ValueNamed(const std::array<std::pair<T, const char*>, kSize>& names,
                            const QString& text) {
    // The text is trimmed and compared without regard to case, so " unix " reads as
    // LineEnds::Unix.
    const QString name = text.trimmed();
    for (const auto& [value, known] : names) {
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

// The name of `value` in `names` (the first name for a value not there).
template <class T, std::size_t kSize>
QString NameOf(const std::array<std::pair<T, const char*>, kSize>& names, T value) {
    for (const auto& [known, name] : names) {
        if (known == value) {
            return QString::fromLatin1(name);
        }
    }
    return QString::fromLatin1(names[0].second);
}

}  // namespace

std::optional<CheckBoxValue> SettingText<CheckBoxValue>::Parse(const QString& text) {
    bool ok = false;
    // toInt is applied to the trimmed text, so " 2 " reads as 2 and "01" as 1. "3", "-1" and "1.0"
    // give nothing.
    const int value = text.trimmed().toInt(&ok);
    if (ok && value >= 0 && value <= 2) {
        return CheckBoxValue{value};
    }
    return std::nullopt;
}

QString SettingText<CheckBoxValue>::Format(CheckBoxValue value) {
    return QString::number(value.value);
}

std::optional<MenuCheck> SettingText<MenuCheck>::Parse(const QString& text) {
    const QString value = text.trimmed();
    // Unlike the check box, the match is exact after trimming: "01" or "true" gives nothing.
    if (value == QLatin1String("1") || value == QLatin1String("0")) {
        return MenuCheck{value == QLatin1String("1")};
    }
    return std::nullopt;
}

QString SettingText<MenuCheck>::Format(MenuCheck value) {
    return value.checked ? QStringLiteral("1") : QStringLiteral("0");
}

std::optional<LineEnds> SettingText<LineEnds>::Parse(const QString& text) {
    return ValueNamed(kLineEndNames, text);
}

QString SettingText<LineEnds>::Format(LineEnds value) {
    return NameOf(kLineEndNames, value);
}

std::optional<Encoding> SettingText<Encoding>::Parse(const QString& text) {
    return ValueNamed(kEncodingNames, text);
}

QString SettingText<Encoding>::Format(Encoding value) {
    return NameOf(kEncodingNames, value);
}

std::optional<GroupBy> SettingText<GroupBy>::Parse(const QString& text) {
    return ValueNamed(kGroupByNames, text);
}

QString SettingText<GroupBy>::Format(GroupBy value) {
    return NameOf(kGroupByNames, value);
}

}  // namespace tessimor
