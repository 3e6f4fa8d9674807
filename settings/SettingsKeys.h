#pragma once

#include <array>

namespace tessimor {

// One key of the settings store with the text read when it is not stored.
struct SettingKey {
    const char* name;
    const char* defaultValue;
};

// The keys of the program's settings, in the section "Settings" of the application "Tessimor",
// other than the options (options::kAll in settings/OptionSettings.h).
namespace keys {

// The window's outer place and size in twips, in the order start-up applies them.
inline constexpr SettingKey kTop{"Top", "105"};
inline constexpr SettingKey kLeft{"Left", "105"};
inline constexpr SettingKey kHeight{"Height", "6000"};
inline constexpr SettingKey kWidth{"Width", "10000"};
// Whether the window was maximized ("1") or not ("0"); the four keys above then hold the
// maximized place and size.
inline constexpr SettingKey kMaximized{"Maximized", "0"};

// The folder last worked in. Its default is the user's documents folder, found at start-up.
inline constexpr const char* kPath = "Path";

inline constexpr std::array<SettingKey, 4> kGeometry{kTop, kLeft, kHeight, kWidth};

}  // namespace keys
}  // namespace tessimor
