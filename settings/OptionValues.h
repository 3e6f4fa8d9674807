#pragma once

#include <array>
#include <cstddef>

#include "settings/OptionSettings.h"

namespace tessimor {

// A value for every option of options::kAll, each at its default until it is set.
class OptionValues {
  public:
    OptionValues();

    // The value of `setting`, which must be one of options::kAll.
    template <class T>
    const T& Get(const SettingValue<T>& setting) const {
        return std::get<T>(values_[IndexOf(setting.Key())]);
    }
    template <class T>
    void Set(const SettingValue<T>& setting, T value) {
        values_[IndexOf(setting.Key())] = std::move(value);
    }

    // With Classic Limits on, a line count or width these values hold that the classic limits
    // refuse becomes the one `fallback` holds: a box is stored and restored only as the run
    // can use it.
    void HoldToClassicLimits(const OptionValues& fallback);

    // A Start or End grouping whose pattern does not compile under the character setting
    // becomes a grouping by lines (the pattern is kept, for the dialog to show).
    void HoldToValidGrouping();

    friend bool operator==(const OptionValues&, const OptionValues&) = default;

  private:
    // The place of the option with `key` in options::kAll; a key not there ends the program,
    // since it can only be a mistake in the program itself.
    static std::size_t IndexOf(const QString& key);

    std::array<OptionValue, options::kAll.size()> values_;
};

}  // namespace tessimor
