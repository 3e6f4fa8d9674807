#pragma once

#include <QString>

#include "settings/SettingsKeys.h"
#include "settings/WindowSettings.h"

namespace tessimor {

class SettingsStore;

// The window's place, size and options as text in the settings store.
//
// Reading never fails: a stored value that cannot stand for its key takes that key's default.
// - A geometry value must be a finite decimal number (a fraction and an exponent are fine) no
//   larger than kMaxGeometryTwips either way; "abc", "inf", "nan" and "1e300" take the default.
// - An option is read as its SettingValue says (settings/SettingValue.h): a check-box value
//   must be 0, 1 or 2, a line-end setting one of its names; the line count, the width and the
//   replacement character are restored as they were typed, whatever they hold: the window
//   reads them as numbers only when a preview or a run starts.
// - "Maximized" is read as a check-box value: only 1 stands for maximized.
class StoredSettings {
  public:
    // The largest place or size taken from the store, in twips: 32767 pixels at 15 twips a
    // pixel, the most a window-system coordinate holds.
    static constexpr double kMaxGeometryTwips = 32767.0 * 15.0;

    // The geometry and the options from `store`.
    static WindowSettings Read(SettingsStore& store);

    // Writes "Top", "Left", "Height", "Width" and "Maximized" from `settings`, in that order.
    static void WriteGeometry(SettingsStore& store, const WindowSettings& settings);
    // The options from `store`, in the order of options::kAll.
    static OptionValues ReadOptions(SettingsStore& store);
    // Writes the options of `values`, in the order of options::kAll.
    static void WriteOptions(SettingsStore& store, const OptionValues& values);

    // `twips` as plain decimal text: the shortest text that reads back as the same number,
    // never with an exponent ("6500", "6500.25", "-300").
    static QString GeometryText(double twips);
    // The geometry value `text` stands for, or the number of `key`'s default when it stands
    // for none.
    static double GeometryValue(const QString& text, const SettingKey& key);
};

}  // namespace tessimor
