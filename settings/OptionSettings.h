#pragma once

#include <array>
#include <variant>

#include <QString>

#include "engine/LineEnds.h"
#include "settings/SettingValue.h"

namespace tessimor {

// One stored option of the window, of whichever value type.
using OptionSetting =
    std::variant<SettingValue<QString>, SettingValue<CheckBoxValue>, SettingValue<LineEnds>,
                 SettingValue<Encoding>, SettingValue<SeparatorText>>;
// The value of one option.
using OptionValue = std::variant<QString, CheckBoxValue, LineEnds, Encoding, SeparatorText>;

// The window's stored options: the one place that names each option's key, default and
// control. The value type says what kind of control holds it: a text box (QString), a check box
// (CheckBoxValue), the "Line Ends" menu (LineEnds), the "Characters" menu (Encoding) or the
// separator that "Separator..." edits (SeparatorText).
namespace options {

inline constexpr SettingValue<QString> kTxtQuorvalens{"txtQuorvalens", "2"};
inline constexpr SettingValue<CheckBoxValue> kChkSpacePad{"chkSpacePad", "1"};
inline constexpr SettingValue<CheckBoxValue> kChkMinWidth{"chkMinWidth", "0"};
inline constexpr SettingValue<QString> kTxtMinWidth{"txtMinWidth", "128"};
inline constexpr SettingValue<CheckBoxValue> kChkAppendFile{"chkAppendFile", "0"};
inline constexpr SettingValue<CheckBoxValue> kChkTranTo{"chkTranTo", "0"};
inline constexpr SettingValue<CheckBoxValue> kChkTranSpace{"chkTranSpace", "0"};
inline constexpr SettingValue<QString> kTxtTranChar{"txtTranChar", "#"};
inline constexpr SettingValue<LineEnds> kLineEnds{"LineEnds", "Automatic", "mnuOptionsLineEnds"};
inline constexpr SettingValue<Encoding> kEncoding{"Encoding", "UTF-8", "mnuOptionsCharacters"};
inline constexpr SettingValue<SeparatorText> kSeparator{"Separator", " ", "mnuOptionsSeparator"};

// Every option, in the order start-up reads them into the window and shut-down writes them.
inline constexpr std::array<OptionSetting, 11> kAll{
    kTxtQuorvalens, kChkSpacePad, kChkMinWidth, kTxtMinWidth, kChkAppendFile, kChkTranTo,
    kChkTranSpace,  kTxtTranChar, kLineEnds,    kEncoding,    kSeparator,
};

}  // namespace options

// Calls `visit(setting)` for every option of options::kAll in its order, with the setting as
// its own SettingValue<T>, so that `visit` sees the value type.
template <class Visit>
void ForEachOption(Visit&& visit) {
    for (const OptionSetting& option : options::kAll) {
        std::visit(visit, option);
    }
}

}  // namespace tessimor
