#pragma once

#include <optional>

#include <QString>

#include "engine/base/Encoding.h"
#include "engine/base/GroupBy.h"
#include "engine/base/LineEnds.h"
#include "platform/SettingsStore.h"

namespace tessimor {

// A check-box value as stored: 0 unchecked, 1 checked, 2 grayed.
struct CheckBoxValue {
    int value = 0;
    friend bool operator==(CheckBoxValue, CheckBoxValue) = default;
};

// The separator between joined lines as stored: the text with its escapes (\t, \\, \0), as
// the user typed it.
struct SeparatorText {
    QString text;
    friend bool operator==(const SeparatorText&, const SeparatorText&) = default;
};

// A check item of a menu as stored: "1" checked, "0" not (spaces around it allowed; any other
// text stands for none).
struct MenuCheck {
    bool checked = false;
    friend bool operator==(MenuCheck, MenuCheck) = default;
};

// The pattern at which records start or end, as the user typed it.
struct GroupPatternText {
    QString text;
    friend bool operator==(const GroupPatternText&, const GroupPatternText&) = default;
};

// One of the input files used last, as its path; an empty path stands for none.
struct RecentFile {
    QString path;
    friend bool operator==(const RecentFile&, const RecentFile&) = default;
};

// How a stored value of type T is written as text and read back. Parse gives nothing for a
// text that cannot stand for a value of T.
template <class T>
struct SettingText;

// Text as it was typed: every text stands for itself.
template <>
struct SettingText<QString> {
    static std::optional<QString> Parse(const QString& text) { return text; }
    static QString Format(const QString& value) { return value; }
};

// A check-box value: the whole number 0, 1 or 2, spaces around it allowed ("1.0", "3", "-1"
// and "yes" stand for none).
template <>
struct SettingText<CheckBoxValue> {
    static std::optional<CheckBoxValue> Parse(const QString& text);
    static QString Format(CheckBoxValue value);
};

template <>
struct SettingText<MenuCheck> {
    static std::optional<MenuCheck> Parse(const QString& text);
    static QString Format(MenuCheck value);
};

// A recent file: every text stands for the path it holds.
template <>
struct SettingText<RecentFile> {
    static std::optional<RecentFile> Parse(const QString& text) { return RecentFile{text}; }
    static QString Format(const RecentFile& value) { return value.path; }
};

// A line-end setting: "Automatic", "Windows" or "Unix" (any case, spaces around it allowed).
template <>
struct SettingText<LineEnds> {
    static std::optional<LineEnds> Parse(const QString& text);
    static QString Format(LineEnds value);
};

// A character setting: "UTF-8" or "Bytes" (any case, spaces around it allowed).
template <>
struct SettingText<Encoding> {
    static std::optional<Encoding> Parse(const QString& text);
    static QString Format(Encoding value);
};

// A grouping: "Lines", "Start", "End" or "Paragraphs" (any case, spaces around it allowed).
template <>
struct SettingText<GroupBy> {
    static std::optional<GroupBy> Parse(const QString& text);
    static QString Format(GroupBy value);
};

// A group pattern: every text stands for itself.
template <>
struct SettingText<GroupPatternText> {
    static std::optional<GroupPatternText> Parse(const QString& text) {
        return GroupPatternText{text};
    }
    static QString Format(const GroupPatternText& value) { return value.text; }
};

// A separator: every text stands for itself.
template <>
struct SettingText<SeparatorText> {
    static std::optional<SeparatorText> Parse(const QString& text) { return SeparatorText{text}; }
    static QString Format(const SeparatorText& value) { return value.text; }
};

// One stored setting: its key in the settings store, its default as the text a first start
// reads, the object name of the window's control that holds its value and, for a value the
// window cannot use whatever it holds, the test of a usable value. The key of an option is the
// name of its control unless a third name is given.
template <class T>
class SettingValue {
  public:
    using Value = T;
    using UsableTest = bool (*)(const T&);

    constexpr SettingValue(const char* key, const char* defaultText)
        : SettingValue(key, defaultText, key) {}
    constexpr SettingValue(const char* key, const char* defaultText, const char* control,
                           UsableTest usable = nullptr)
        : key_(key), defaultText_(defaultText), control_(control), usable_(usable) {}

    QString Key() const { return QString::fromLatin1(key_); }
    QString DefaultText() const { return QString::fromLatin1(defaultText_); }
    // The object name of the control that holds the value.
    const char* Control() const { return control_; }

    // The value of the default text.
    T Default() const { return *SettingText<T>::Parse(DefaultText()); }
    // Whether the window can use `value` (always, unless a test was given).
    bool Usable(const T& value) const { return usable_ == nullptr || usable_(value); }
    // The value `text` stands for, or the default when it stands for none or for a value the
    // window cannot use.
    T FromText(const QString& text) const {
        const std::optional<T> value = SettingText<T>::Parse(text);
        return value && Usable(*value) ? *value : Default();
    }
    static QString ToText(const T& value) { return SettingText<T>::Format(value); }

    // The value stored under the key: the default when the key is missing or its text stands
    // for no value. Never fails.
    T Read(SettingsStore& store) const { return FromText(store.Read(Key(), DefaultText())); }
    // Stores `value` as text under the key.
    void Write(SettingsStore& store, const T& value) const { store.Write(Key(), ToText(value)); }

  private:
    const char* key_;
    const char* defaultText_;
    const char* control_;
    UsableTest usable_;
};

}  // namespace tessimor
