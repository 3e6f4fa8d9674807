/*
 * Builds the Options menu in the menu bar and keeps the line-end, character and classic-limit
 * choices in its checked items; each radio item stores its enum value as its data. Radio items sit
 * in exclusive action groups, and EmitWhenChosen wires their toggles so that each change of choice
 * raises the option's own signal and then OptionChanged. Check items raise OptionChanged on every
 * toggle. The separator text lives in a field and is shown in its item's status tip, so the
 * separator item must exist before SetSeparatorText runs and before the Group Lines submenu is
 * made with it.
 */
#include "window/OptionsMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "window/GroupLinesMenu.h"

namespace tessimor {
namespace {

// The constructor and ShowAutomaticReadAs both use this, so the suffix is always added to the same
// base caption.
QString AutomaticCaption() {
    //: Line ends found from the file itself
    return OptionsMenu::tr("&Automatic");
}

// Gives the menu and its menu action the same object name, so a search by name finds either one.
QMenu* NamedMenu(QMenu* menu, const char* name) {
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(menu->objectName());
    return menu;
}

}  // namespace

OptionsMenu::OptionsMenu(QMenuBar* bar, QAction* before, QObject* parent) : QObject(parent) {
    mnuOptions_ = NamedMenu(new QMenu(tr("&Options"), bar), "mnuOptions");
    bar->insertMenu(before, mnuOptions_);

    QMenu* lineEnds = NamedMenu(mnuOptions_->addMenu(tr("&Line Ends")), "mnuOptionsLineEnds");
    lineEnds_ = new QActionGroup(this);
    // Automatic starts checked, so the group holds a choice from the outset. Its item is kept so
    // its caption can be changed later.
    automatic_ = RadioItem(lineEnds, lineEnds_, AutomaticCaption(), "mnuLineEndsAutomatic",
                           static_cast<int>(LineEnds::Automatic), true);
    RadioItem(lineEnds, lineEnds_, tr("&Windows (CR, CR LF)"), "mnuLineEndsWindows",
              static_cast<int>(LineEnds::Windows), false);
    RadioItem(lineEnds, lineEnds_, tr("&Unix (LF)"), "mnuLineEndsUnix",
              static_cast<int>(LineEnds::Unix), false);
    // Connected only after all three items are added, so checking Automatic above raised no
    // signal.
    EmitWhenChosen(lineEnds_, &OptionsMenu::LineEndsChanged);

    QMenu* characters = NamedMenu(mnuOptions_->addMenu(tr("&Characters")), "mnuOptionsCharacters");
    characters_ = new QActionGroup(this);
    RadioItem(characters, characters_, tr("&UTF-8"), "mnuCharactersUtf8",
              static_cast<int>(Encoding::Utf8), true);
    //: Characters counted as single bytes, the opposite of UTF-8
    RadioItem(characters, characters_, tr("&Bytes"), "mnuCharactersBytes",
              static_cast<int>(Encoding::Bytes), false);
    EmitWhenChosen(characters_, &OptionsMenu::EncodingChanged);

    separatorItem_ =  //: The text put between joined lines
        mnuOptions_->addAction(tr("&Separator..."));
    separatorItem_->setObjectName(QStringLiteral("mnuOptionsSeparator"));
    connect(separatorItem_, &QAction::triggered, this, &OptionsMenu::SeparatorRequested);
    // separator_ still holds its initial space here, so the text is unchanged and no OptionChanged
    // is emitted; only the status tip is set.
    SetSeparatorText(separator_);
    groupLines_ = new GroupLinesMenu(mnuOptions_, separatorItem_, this);

    connect(groupLines_, &GroupLinesMenu::Changed, this, &OptionsMenu::OptionChanged);
    AddCheckItem(
        //: Checked: the joined lines' pieces are padded into columns that line up
        tr("&Align Columns"), "mnuOptionsAlignColumns",
        tr("Each joined line's pieces padded to the widest piece at their place, numbers on the "
           "right"));
    AddCheckItem(
        //: Checked: the lines fill the columns top to bottom, then left to right
        tr("Fill Columns &Down"), "mnuOptionsFillDown",
        tr("The lines fill N columns top to bottom, then left to right"));

    mnuOptions_->addSeparator();
    classicLimits_ = AddCheckItem(
        //: Checked: the limits of the program's first versions hold
        tr("Classic Li&mits"), "mnuOptionsClassicLimits",
        tr("Lines of at most 32767 bytes, at most 32766 lines joined "
           "and 99999 output lines a run"));
    // AddCheckItem has already connected OptionChanged, so a toggle of this item raises both
    // signals.
    connect(classicLimits_, &QAction::toggled, this, &OptionsMenu::ClassicLimitsChanged);
}

QAction* OptionsMenu::AddCheckItem(const QString& caption, const char* name,
                                   const QString& statusTip) {
    QAction* item = mnuOptions_->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    item->setCheckable(true);
    item->setChecked(false);
    item->setStatusTip(statusTip);
    connect(item, &QAction::toggled, this, &OptionsMenu::OptionChanged);
    return item;
}

QAction* OptionsMenu::CheckItem(const char* name) const {
    // findChild searches the menu's children recursively, so a same-named item in a submenu is
    // found too. A found item that is not checkable counts as missing.
    auto* item = mnuOptions_->findChild<QAction*>(QString::fromLatin1(name));
    if (item == nullptr || !item->isCheckable()) {
        qFatal("the Options menu has no check item %s", name);
    }
    return item;
}

QAction* OptionsMenu::RadioItem(QMenu* menu, QActionGroup* group, const QString& caption,
                                const char* name, int value, bool checked) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    item->setCheckable(true);
    item->setChecked(checked);
    item->setData(value);
    // In an exclusive group, checking one item unchecks the one checked before, so each group has
    // at most one checked item.
    group->setExclusive(true);
    group->addAction(item);
    return item;
}

void OptionsMenu::EmitWhenChosen(QActionGroup* group, void (OptionsMenu::*changed)()) {
    for (QAction* item : group->actions()) {
        // A change of choice toggles two items: the old one off and the new one on. Only the
        // toggle to checked emits, so one change gives one pair of signals. Checking the item that
        // is already checked toggles nothing and emits nothing.
        connect(item, &QAction::toggled, this, [this, changed](bool checked) {
            if (checked) {
                emit(this->*changed)();
                emit OptionChanged();
            }
        });
    }
}

LineEnds OptionsMenu::LineEndsChoice() const {
    const QAction* checked = lineEnds_->checkedAction();
    return checked != nullptr ? static_cast<LineEnds>(checked->data().toInt())
                              : LineEnds::Automatic;
}

void OptionsMenu::SetLineEndsChoice(LineEnds setting) {
    // Checks every item whose data equals `setting`; a value that no item holds leaves the choice
    // as it was.
    for (QAction* item : lineEnds_->actions()) {
        if (static_cast<LineEnds>(item->data().toInt()) == setting) {
            item->setChecked(true);
        }
    }
}

void OptionsMenu::ShowAutomaticReadAs(std::optional<LineEnds> readAs) {
    QString caption = AutomaticCaption();
    if (readAs) {
        //: After "Automatic": how the loaded file's lines were found to end
        caption += *readAs == LineEnds::Unix ? tr(" (Unix, LF)") : tr(" (Windows, CR LF)");
    }
    automatic_->setText(caption);
}

Encoding OptionsMenu::EncodingChoice() const {
    const QAction* checked = characters_->checkedAction();
    return checked != nullptr ? static_cast<Encoding>(checked->data().toInt()) : Encoding::Utf8;
}

void OptionsMenu::SetEncodingChoice(Encoding setting) {
    for (QAction* item : characters_->actions()) {
        if (static_cast<Encoding>(item->data().toInt()) == setting) {
            item->setChecked(true);
        }
    }
}

bool OptionsMenu::ClassicLimitsChoice() const {
    return classicLimits_->isChecked();
}

void OptionsMenu::SetClassicLimitsChoice(bool classic) {
    classicLimits_->setChecked(classic);
}

void OptionsMenu::SetSeparatorText(const QString& text) {
    // Compared before the store, so setting the same text again updates only the tip and emits
    // nothing.
    const bool changed = text != separator_;
    separator_ = text;
    // The item's status tip shows the separator as stored, for a screen reader too.
    //: %1 is the separator text as the user typed it
    separatorItem_->setStatusTip(tr("Between joined lines: \"%1\"").arg(text));
    if (changed) {
        emit OptionChanged();
    }
}

}  // namespace tessimor
