/*
 * Turns the window's geometry and options into text in a SettingsStore and back. Reading takes
 * each geometry key's stored text, or its default text when the store holds none, through
 * GeometryValue, which falls back to the default number for unusable text. Each option is read
 * through its own SettingValue by ForEachOption, and the option set is held to its limits and
 * grouping only once every option is in. Geometry and options are written by separate calls, and
 * neither write reads the store first.
 */
#include "settings/StoredSettings.h"

#include <cmath>

#include <QLocale>

#include "platform/SettingsStore.h"

namespace tessimor {
namespace {

// The keys are Latin-1 literals, so fromLatin1 turns them into the store's QString names.
QString Name(const SettingKey& key) {
    return QString::fromLatin1(key.name);
}

// Passing the default text to the store makes a missing key read exactly as if its default had
// been stored.
QString Read(SettingsStore& store, const SettingKey& key) {
    return store.Read(Name(key), QString::fromLatin1(key.defaultValue));
}

}  // namespace

WindowSettings StoredSettings::Read(SettingsStore& store) {
    WindowSettings settings;
    // Qualified as tessimor::Read because inside this member the plain name Read would find
    // StoredSettings::Read, not the helper in the unnamed namespace.
    settings.top = GeometryValue(tessimor::Read(store, keys::kTop), keys::kTop);
    settings.left = GeometryValue(tessimor::Read(store, keys::kLeft), keys::kLeft);
    settings.height = GeometryValue(tessimor::Read(store, keys::kHeight), keys::kHeight);
    settings.width = GeometryValue(tessimor::Read(store, keys::kWidth), keys::kWidth);
    // An unreadable text such as "yes" becomes CheckBoxValue 0 and so false; a grayed 2 is false
    // too, since only exactly 1 compares equal.
    settings.maximized = SettingText<CheckBoxValue>::Parse(tessimor::Read(store, keys::kMaximized))
                             .value_or(CheckBoxValue{}) == CheckBoxValue{1};
    settings.options = ReadOptions(store);
    return settings;
}

void StoredSettings::WriteGeometry(SettingsStore& store, const WindowSettings& settings) {
    store.Write(Name(keys::kTop), GeometryText(settings.top));
    store.Write(Name(keys::kLeft), GeometryText(settings.left));
    store.Write(Name(keys::kHeight), GeometryText(settings.height));
    store.Write(Name(keys::kWidth), GeometryText(settings.width));
    store.Write(Name(keys::kMaximized),
                settings.maximized ? QStringLiteral("1") : QStringLiteral("0"));
}

OptionValues StoredSettings::ReadOptions(SettingsStore& store) {
    OptionValues values;
    ForEachOption([&](const auto& setting) { values.Set(setting, setting.Read(store)); });
    // Both holds run only after every option has been read, so each works on the full set of
    // stored values rather than on one value at a time.
    values.HoldToClassicLimits(OptionValues());
    values.HoldToValidGrouping();
    return values;
}

void StoredSettings::WriteOptions(SettingsStore& store, const OptionValues& values) {
    ForEachOption([&](const auto& setting) { setting.Write(store, values.Get(setting)); });
}

QString StoredSettings::GeometryText(double twips) {
    // 'f' with the shortest round-tripping precision: no exponent, no trailing zeros.
    return QString::number(twips, 'f', QLocale::FloatingPointShortest);
}

double StoredSettings::GeometryValue(const QString& text, const SettingKey& key) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The limit is 32767 * 15 = 491505: "491505" and "-491505" are kept, "491506" takes the
    // default.
    if (ok && std::isfinite(value) && std::abs(value) <= kMaxGeometryTwips) {
        return value;
    }
    // The default texts are number literals such as "105", so this parse gives their number.
    return QString::fromLatin1(key.defaultValue).toDouble();
}

}  // namespace tessimor
