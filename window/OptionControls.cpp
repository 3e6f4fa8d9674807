#include "window/OptionControls.h"

#include <QAction>
#include <QLineEdit>

#include "engine/text/SeparatorText.h"
#include "platform/CheckBox.h"
#include "settings/OptionSettings.h"
#include "window/ControlLookup.h"
#include "window/GroupLinesMenu.h"
#include "window/LocalText.h"
#include "window/OptionsMenu.h"
#include "window/RecentFilesMenu.h"

namespace tessimor {

OptionControls::OptionControls(QWidget* window, OptionsMenu* menu, RecentFilesMenu* recentFiles)
    : window_(window),
      menu_(menu),
      recentFiles_(recentFiles),
      chkMinWidth_(ControlLookup::Find<CheckBox>(window, "chkMinWidth")),
      chkSpacePad_(ControlLookup::Find<CheckBox>(window, "chkSpacePad")),
      chkTranTo_(ControlLookup::Find<CheckBox>(window, "chkTranTo")),
      chkTranSpace_(ControlLookup::Find<CheckBox>(window, "chkTranSpace")),
      txtTranChar_(ControlLookup::Find<QLineEdit>(window, "txtTranChar")),
      chkAppendFile_(ControlLookup::Find<CheckBox>(window, "chkAppendFile")),
      txtOutputFileName_(ControlLookup::Find<QLineEdit>(window, "txtOutputFileName")) {}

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
    options.padToWidth = chkMinWidth_->Value() != 0;
    options.spaceBetween = chkSpacePad_->Value() != 0;
    options.translate = chkTranTo_->Value() != 0;
    options.translateChar = TranslateChar();
    options.append = chkAppendFile_->Value() != 0;
    options.outputPath = local_text::ToLocal(txtOutputFileName_->text());
    options.lineEnds = menu_->LineEndsChoice();
    options.encoding = menu_->EncodingChoice();
    options.translateCharUtf8 = TranslateCharUtf8();
    options.separator = UnescapeSeparator(menu_->SeparatorText().toStdString());
    options.groupBy = menu_->GroupLines()->Choice();
    options.groupPattern = menu_->GroupLines()->Pattern().toStdString();
    options.alignColumns = menu_->AlignColumnsChoice();
    options.fillDown = menu_->FillDownChoice() && options.groupBy == GroupBy::Lines;
    return options;
}

char OptionControls::TranslateChar() const {
    const QString text = txtTranChar_->text();
    if (chkTranSpace_->Value() == 1 || text.isEmpty()) {
        return ' ';
    }
    // The replacement is one 8-bit character: a character beyond Latin-1 becomes "?".
    const char16_t first = text[0].unicode();
    return first <= 0xFF ? static_cast<char>(first) : '?';
}

std::string OptionControls::TranslateCharUtf8() const {
    const QString text = txtTranChar_->text();
    if (chkTranSpace_->Value() == 1 || text.isEmpty()) {
        return " ";
    }
    const qsizetype first = text.size() > 1 && text[0].isHighSurrogate() ? 2 : 1;
    return text.left(first).toStdString();
}

void OptionControls::Put(const SettingValue<QString>& setting, const QString& value) {
    ControlLookup::Find<QLineEdit>(window_, setting.Control())->setText(value);
}

void OptionControls::Put(const SettingValue<CheckBoxValue>& setting, CheckBoxValue value) {
    (void)ControlLookup::Find<CheckBox>(window_, setting.Control())->SetValue(value.value);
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
    if (QAction* item = menu_->CheckItem(setting.Control())) {
        item->setChecked(value.checked);
    }
}

void OptionControls::Put(const SettingValue<RecentFile>& setting, const RecentFile& value) {
    recentFiles_->Put(RecentPlace(setting), value.path);
}

void OptionControls::Put(const SettingValue<GroupBy>&, GroupBy value) {
    GroupLinesMenu* menu = menu_->GroupLines();
    menu->SetGrouping(value, menu->Pattern());
}

void OptionControls::Put(const SettingValue<GroupPatternText>&, const GroupPatternText& value) {
    GroupLinesMenu* menu = menu_->GroupLines();
    menu->SetGrouping(menu->Choice(), value.text);
}

QString OptionControls::InControl(const SettingValue<QString>& setting) const {
    return ControlLookup::Find<QLineEdit>(window_, setting.Control())->text();
}

CheckBoxValue OptionControls::InControl(const SettingValue<CheckBoxValue>& setting) const {
    return CheckBoxValue{ControlLookup::Find<CheckBox>(window_, setting.Control())->Value()};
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
    const QAction* item = menu_->CheckItem(setting.Control());
    return MenuCheck{item != nullptr && item->isChecked()};
}

RecentFile OptionControls::InControl(const SettingValue<RecentFile>& setting) const {
    return RecentFile{recentFiles_->At(RecentPlace(setting))};
}

GroupBy OptionControls::InControl(const SettingValue<GroupBy>&) const {
    return menu_->GroupLines()->Choice();
}

GroupPatternText OptionControls::InControl(const SettingValue<GroupPatternText>&) const {
    return GroupPatternText{menu_->GroupLines()->Pattern()};
}

int OptionControls::RecentPlace(const SettingValue<RecentFile>& setting) {
    for (std::size_t i = 0; i < options::kRecentFiles.size(); ++i) {
        if (options::kRecentFiles[i].Key() == setting.Key()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace tessimor
