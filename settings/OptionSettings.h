#pragma once

#include <array>
#include <variant>

#include <QString>

#include "engine/base/Encoding.h"
#include "engine/base/GroupBy.h"
#include "engine/base/LineEnds.h"
#include "settings/NumberBoxes.h"
#include "settings/SettingValue.h"

namespace tessimor {

// One stored option of the window, of whichever value type.
using OptionSetting =
    std::variant<SettingValue<QString>, SettingValue<CheckBoxValue>, SettingValue<LineEnds>,
                 SettingValue<Encoding>, SettingValue<SeparatorText>, SettingValue<MenuCheck>,
                 SettingValue<RecentFile>, SettingValue<GroupBy>, SettingValue<GroupPatternText>>;
// The value of one option.
using OptionValue = std::variant<QString, CheckBoxValue, LineEnds, Encoding, SeparatorText,
                                 MenuCheck, RecentFile, GroupBy, GroupPatternText>;

// The window's stored options: the one place that names each option's key, default and
// control. The value type says what kind of control holds it: a text box (QString), a check box
// (CheckBoxValue), the "Line Ends" menu (LineEnds), the "Characters" menu (Encoding), the
// separator that "Separator..." edits (SeparatorText), a check item of the Options menu
// (MenuCheck), the "Recent Files" menu (RecentFile), or the "Group Lines" menu (GroupBy) and
// its pattern (GroupPatternText).
namespace options {

// The two number boxes: a stored text the window cannot read as a number (in the range without
// the classic limits) reads as the default.
inline constexpr SettingValue<QString> kTxtQuorvalens{"txtQuorvalens", "2", "txtQuorvalens",
                                                      &number_boxes::LineCountUsable};
inline constexpr SettingValue<CheckBoxValue> kChkSpacePad{"chkSpacePad", "1"};
inline constexpr SettingValue<CheckBoxValue> kChkMinWidth{"chkMinWidth", "0"};
inline constexpr SettingValue<QString> kTxtMinWidth{"txtMinWidth", "128", "txtMinWidth",
                                                    &number_boxes::MinWidthUsable};
inline constexpr SettingValue<CheckBoxValue> kChkAppendFile{"chkAppendFile", "0"};
inline constexpr SettingValue<CheckBoxValue> kChkTranTo{"chkTranTo", "0"};
inline constexpr SettingValue<CheckBoxValue> kChkTranSpace{"chkTranSpace", "0"};
inline constexpr SettingValue<QString> kTxtTranChar{"txtTranChar", "#"};
inline constexpr SettingValue<LineEnds> kLineEnds{"LineEnds", "Automatic", "mnuOptionsLineEnds"};
inline constexpr SettingValue<Encoding> kEncoding{"Encoding", "UTF-8", "mnuOptionsCharacters"};
inline constexpr SettingValue<SeparatorText> kSeparator{"Separator", " ", "mnuOptionsSeparator"};
// Options > Classic Limits: off unless stored as "1" (a first start merges every line).
inline constexpr SettingValue<MenuCheck> kClassicLimits{"ClassicLimits", "0",
                                                        "mnuOptionsClassicLimits"};
// The input files used last, the most recent first.
inline constexpr std::array<SettingValue<RecentFile>, 8> kRecentFiles{{
    {"RecentFile1", "", "mnuFileRecent"},
    {"RecentFile2", "", "mnuFileRecent"},
    {"RecentFile3", "", "mnuFileRecent"},
    {"RecentFile4", "", "mnuFileRecent"},
    {"RecentFile5", "", "mnuFileRecent"},
    {"RecentFile6", "", "mnuFileRecent"},
    {"RecentFile7", "", "mnuFileRecent"},
    {"RecentFile8", "", "mnuFileRecent"},
}};
// Options > Group Lines and the pattern of its two pattern items. An unknown grouping reads as
// "Lines"; so does Start or End with a pattern that does not compile (OptionValues).
inline constexpr SettingValue<GroupBy> kGroupBy{"GroupBy", "Lines", "mnuOptionsGroupLines"};
inline constexpr SettingValue<GroupPatternText> kGroupPattern{"GroupPattern", "",
                                                              "mnuOptionsGroupLines"};
// Options > Align Columns: off unless stored as "1".
inline constexpr SettingValue<MenuCheck> kAlignColumns{"AlignColumns", "0",
                                                       "mnuOptionsAlignColumns"};
// Options > Fill Columns Down: off unless stored as "1".
inline constexpr SettingValue<MenuCheck> kFillDown{"FillDown", "0", "mnuOptionsFillDown"};

// Every option, in the order start-up reads them into the window and shut-down writes them.
inline constexpr std::array<OptionSetting, 24> kAll{
    kTxtQuorvalens,  kChkSpacePad,    kChkMinWidth,    kTxtMinWidth,    kChkAppendFile,
    kChkTranTo,      kChkTranSpace,   kTxtTranChar,    kLineEnds,       kEncoding,
    kSeparator,      kClassicLimits,  kRecentFiles[0], kRecentFiles[1], kRecentFiles[2],
    kRecentFiles[3], kRecentFiles[4], kRecentFiles[5], kRecentFiles[6], kRecentFiles[7],
    kGroupBy,        kGroupPattern,   kAlignColumns,   kFillDown,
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
