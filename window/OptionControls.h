#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Encoding.h"
#include "engine/base/Expected.h"
#include "engine/base/GroupBy.h"
#include "engine/base/LineEnds.h"
#include "engine/base/MergeOptions.h"
#include "settings/SettingValue.h"

class QLineEdit;
class QWidget;

namespace tessimor {

class CheckBox;
class OptionsMenu;
class RecentFilesMenu;
struct WindowControls;

// The options as the window's controls hold them: the check boxes and text boxes of the
// window, its Options menu and its recent files. Start-up puts the stored options into them and
// shut-down reads them back; a preview or a run reads the merge options from them. Nothing is
// kept here but the controls: every read sees them as they are at that moment.
class OptionControls {
  public:
    // Works with the option controls of `controls`, `menu` and `recentFiles`; all must outlive
    // this object. A text box or check box of the option table is the control of `controls`
    // that has the row's control name.
    OptionControls(const WindowControls& controls, OptionsMenu* menu, RecentFilesMenu* recentFiles);

    // The number in `box` as `read` reads it under the limits the Options menu sets; below 1
    // the box is set to "1" and 1 is used. Fails for a number outside the range (the box is
    // then unchanged).
    Expected<int> CountAtLeastOne(QLineEdit* box,
                                  Expected<int> (*read)(const QString&, bool)) const;
    // Whether Options > Classic Limits is checked.
    bool ClassicLimits() const;

    // The merge options as the controls hold them, with the count and width given.
    MergeOptions ReadMergeOptions(int linesPerOutput, int minWidth) const;
    // A space when "Space" is checked (1) or the character box is empty; otherwise the box's
    // first character ("?" when it is beyond Latin-1).
    char TranslateChar() const;
    // The same character in UTF-8, for the UTF-8 setting (any character).
    std::string TranslateCharUtf8() const;

    // Puts `value` into the control of `setting` (a text box, a check box, an item of the
    // Options menu, a place in the recent files), raising its handler.
    void Put(const SettingValue<QString>& setting, const QString& value);
    void Put(const SettingValue<CheckBoxValue>& setting, CheckBoxValue value);
    void Put(const SettingValue<LineEnds>& setting, LineEnds value);
    void Put(const SettingValue<Encoding>& setting, Encoding value);
    void Put(const SettingValue<SeparatorText>& setting, const SeparatorText& value);
    void Put(const SettingValue<MenuCheck>& setting, MenuCheck value);
    void Put(const SettingValue<RecentFile>& setting, const RecentFile& value);
    void Put(const SettingValue<GroupBy>& setting, GroupBy value);
    void Put(const SettingValue<GroupPatternText>& setting, const GroupPatternText& value);
    // The value the control of `setting` holds.
    QString InControl(const SettingValue<QString>& setting) const;
    CheckBoxValue InControl(const SettingValue<CheckBoxValue>& setting) const;
    LineEnds InControl(const SettingValue<LineEnds>& setting) const;
    Encoding InControl(const SettingValue<Encoding>& setting) const;
    SeparatorText InControl(const SettingValue<SeparatorText>& setting) const;
    MenuCheck InControl(const SettingValue<MenuCheck>& setting) const;
    RecentFile InControl(const SettingValue<RecentFile>& setting) const;
    GroupBy InControl(const SettingValue<GroupBy>& setting) const;
    GroupPatternText InControl(const SettingValue<GroupPatternText>& setting) const;

  private:
    // The place in the recent files that `setting` stores.
    static int RecentPlace(const SettingValue<RecentFile>& setting);
    // The text box or check box named `name` among the window's controls; a missing one ends
    // the program (a mistake in the option table).
    QLineEdit* TextBox(const char* name) const;
    CheckBox* CheckBoxNamed(const char* name) const;

    QWidget* client_;  // the window's client area, which holds the controls
    OptionsMenu* menu_;
    RecentFilesMenu* recentFiles_;
    CheckBox* chkMinWidth_;
    CheckBox* chkSpacePad_;
    CheckBox* chkTranTo_;
    CheckBox* chkTranSpace_;
    QLineEdit* txtTranChar_;
    CheckBox* chkAppendFile_;
    QLineEdit* txtOutputFileName_;
};

}  // namespace tessimor
