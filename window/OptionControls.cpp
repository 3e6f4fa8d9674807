/*
 * Bridges the option widgets and menus to two consumers. ReadMergeOptions gathers a MergeOptions
 * for a run from check boxes, text boxes and the options menu. The Put and InControl overloads
 * each write or read one setting, chosen by the setting's value type. Settings tied to a named
 * control are found by that name among the widgets under the start button's parent. Menu-held
 * settings go through OptionsMenu, its group-lines submenu or the recent-files menu, which is
 * addressed by the setting's position in options::kRecentFiles.
 */
#include "window/OptionControls.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include "engine/text/SeparatorText.h"
#include "platform/CheckBox.h"
#include "settings/OptionSettings.h"
#include "window/ControlLookup.h"
#include "window/GroupLinesMenu.h"
#include "window/LocalText.h"
#include "window/OptionsMenu.h"
#include "window/RecentFilesMenu.h"
#include "window/WindowControls.h"

namespace tessimor {

OptionControls::OptionControls(const WindowControls& controls, OptionsMenu* menu,
                               RecentFilesMenu* recentFiles)
    : client_(controls.cmdStartTessimor->parentWidget()),
      menu_(menu),
      recentFiles_(recentFiles),
      chkMinWidth_(controls.chkMinWidth),
      chkSpacePad_(controls.chkSpacePad),
      chkTranTo_(controls.chkTranTo),
      chkTranSpace_(controls.chkTranSpace),
      txtTranChar_(controls.txtTranChar),
      chkAppendFile_(controls.chkAppendFile),
      txtOutputFileName_(controls.txtOutputFileName) {}

QLineEdit* OptionControls::TextBox(const char* name) const {
    return ControlLookup::Find<QLineEdit>(client_, name);
}

CheckBox* OptionControls::CheckBoxNamed(const char* name) const {
    return ControlLookup::Find<CheckBox>(client_, name);
}

// A read error passes through with the box untouched; a value such as 0 or -3 is replaced by 1,
// both in the box and in the result.
Expected<int> OptionControls::CountAtLeastOne(QLineEdit* box,
                                              Expected<int> (*read)(const QString&, bool)) const {
    Expected<int> value = read(box->text(), ClassicLimits());
    if (value && value.value() < 1) {
        box->setText(QStringLiteral("1"));
        return 1;
    }
    return value;
}

bool OptionControls::ClassicLimits() const {
    return menu_->ClassicLimitsChoice();
}

MergeOptions OptionControls::ReadMergeOptions(int linesPerOutput, int minWidth) const {
    MergeOptions options;
    options.classicLimits = ClassicLimits();
    options.linesPerOutput = linesPerOutput;
    options.minWidth = minWidth;
    // Each check box here is on for any nonzero Value, whereas TranslateChar tests chkTranSpace
    // for exactly 1.
    options.padToWidth = chkMinWidth_->Value() != 0;
    options.spaceBetween = chkSpacePad_->Value() != 0;
    options.translate = chkTranTo_->Value() != 0;
    options.translateChar = TranslateChar();
    options.append = chkAppendFile_->Value() != 0;
    // The output path reaches the engine as local 8-bit bytes through local_text::ToLocal.
    options.outputPath = local_text::ToLocal(txtOutputFileName_->text());
    options.lineEnds = menu_->LineEndsChoice();
    options.encoding = menu_->EncodingChoice();
    options.translateCharUtf8 = TranslateCharUtf8();
    // The separator is unescaped only here, so the menu and its setting keep the escaped form.
    options.separator = UnescapeSeparator(menu_->SeparatorText().toStdString());
    options.groupBy = menu_->GroupLines()->Choice();
    options.groupPattern = menu_->GroupLines()->Pattern().toStdString();
    options.alignColumns = menu_->CheckItem(options::kAlignColumns.Control())->isChecked();
    // Filled down needs a count: under another grouping the item is disabled and not applied.
    options.fillDown = menu_->CheckItem(options::kFillDown.Control())->isChecked() &&
                       options.groupBy == GroupBy::Lines;
    return options;
}

char OptionControls::TranslateChar() const {
    const QString text = txtTranChar_->text();
    // A set space box wins over any typed character, and an empty box also means a space.
    if (chkTranSpace_->Value() == 1 || text.isEmpty()) {
        return ' ';
    }
    // The replacement is one 8-bit character: a character beyond Latin-1 becomes "?".
    const char16_t first = text[0].unicode();
    // For U+00E9 the result is the byte 0xE9; for U+20AC it is '?'.
    return first <= 0xFF ? static_cast<char>(first) : '?';
}

std::string OptionControls::TranslateCharUtf8() const {
    const QString text = txtTranChar_->text();
    if (chkTranSpace_->Value() == 1 || text.isEmpty()) {
        return " ";
    }
    // A character outside the BMP takes two UTF-16 units, so a leading high surrogate keeps both;
    // a lone high surrogate stays one unit. toStdString then yields UTF-8, so U+20AC becomes three
    // bytes.
    const qsizetype first = text.size() > 1 && text[0].isHighSurrogate() ? 2 : 1;
    return text.left(first).toStdString();
}

// Text-box and check-box settings look up their control by the setting's Control name on each
// call.
void OptionControls::Put(const SettingValue<QString>& setting, const QString& value) {
    TextBox(setting.Control())->setText(value);
}

void OptionControls::Put(const SettingValue<CheckBoxValue>& setting, CheckBoxValue value) {
    (void)CheckBoxNamed(setting.Control())->SetValue(value.value);
}

void OptionControls::Put(const SettingValue<LineEnds>&, LineEnds value) {
    menu_->SetLineEndsChoice(value);
}

void OptionControls::Put(const SettingValue<Encoding>&, Encoding value) {
    menu_->SetEncodingChoice(value);
}

void OptionControls::Put(const SettingValue<SeparatorText>&, const SeparatorText& value) {
    menu_->SetSeparatorText(value.text);
}

void OptionControls::Put(const SettingValue<MenuCheck>& setting, MenuCheck value) {
    menu_->CheckItem(setting.Control())->setChecked(value.checked);
}

void OptionControls::Put(const SettingValue<RecentFile>& setting, const RecentFile& value) {
    recentFiles_->Put(RecentPlace(setting), value.path);
}

void OptionControls::Put(const SettingValue<GroupBy>&, GroupBy value) {
    // Grouping and pattern are set together, so each Put keeps the other half as the submenu has
    // it now. Loading GroupBy and GroupPatternText in either order therefore ends with both
    // applied.
    GroupLinesMenu* menu = menu_->GroupLines();
    menu->SetGrouping(value, menu->Pattern());
}

void OptionControls::Put(const SettingValue<GroupPatternText>&, const GroupPatternText& value) {
    GroupLinesMenu* menu = menu_->GroupLines();
    menu->SetGrouping(menu->Choice(), value.text);
}

QString OptionControls::InControl(const SettingValue<QString>& setting) const {
    return TextBox(setting.Control())->text();
}

CheckBoxValue OptionControls::InControl(const SettingValue<CheckBoxValue>& setting) const {
    return CheckBoxValue{CheckBoxNamed(setting.Control())->Value()};
}

LineEnds OptionControls::InControl(const SettingValue<LineEnds>&) const {
    return menu_->LineEndsChoice();
}

Encoding OptionControls::InControl(const SettingValue<Encoding>&) const {
    return menu_->EncodingChoice();
}

SeparatorText OptionControls::InControl(const SettingValue<SeparatorText>&) const {
    return SeparatorText{menu_->SeparatorText()};
}

MenuCheck OptionControls::InControl(const SettingValue<MenuCheck>& setting) const {
    return MenuCheck{menu_->CheckItem(setting.Control())->isChecked()};
}

RecentFile OptionControls::InControl(const SettingValue<RecentFile>& setting) const {
    // RecentPlace gives -1 for a key not in kRecentFiles, and that -1 is passed to the
    // recent-files menu as is.
    return RecentFile{recentFiles_->At(RecentPlace(setting))};
}

GroupBy OptionControls::InControl(const SettingValue<GroupBy>&) const {
    return menu_->GroupLines()->Choice();
}

GroupPatternText OptionControls::InControl(const SettingValue<GroupPatternText>&) const {
    return GroupPatternText{menu_->GroupLines()->Pattern()};
}

// The setting is found by comparing keys, so its index follows the order of options::kRecentFiles;
// the third entry gives 2.
int OptionControls::RecentPlace(const SettingValue<RecentFile>& setting) {
    for (std::size_t i = 0; i < options::kRecentFiles.size(); ++i) {
        if (options::kRecentFiles[i].Key() == setting.Key()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace tessimor
