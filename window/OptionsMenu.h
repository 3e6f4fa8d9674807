#pragma once

#include <optional>

#include <QObject>
#include <QString>

#include "engine/base/Encoding.h"
#include "engine/base/LineEnds.h"

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;

namespace tessimor {

class GroupLinesMenu;

// The window's Options menu (Alt+O): "Line Ends" with its three radio items, "Characters" with
// "UTF-8" and "Bytes", the "Group Lines" submenu (GroupLinesMenu), "Separator..." and the check
// items (such as "Classic Limits"). It holds the line-end and character settings in its checked
// items and the separator text (with its escapes) for the window. Every item has its name as
// object name; each menu's action has its menu's name too. Every change of an option it holds
// emits OptionChanged once (as well as the option's own signal); a new check option is one
// AddCheckItem call here and one row of the option table.
class OptionsMenu : public QObject {
    Q_OBJECT

  public:
    // Adds the menu to `bar` before `before` (the Help menu's action), owned by `parent`.
    OptionsMenu(QMenuBar* bar, QAction* before, QObject* parent);

    LineEnds LineEndsChoice() const;
    // Checks the item of `setting`; a change of the choice emits LineEndsChanged once.
    void SetLineEndsChoice(LineEnds setting);
    // The caption of the "Automatic" item: with the convention the loaded text is read with,
    // when one is loaded ("Automatic (Unix, LF)"), plain otherwise.
    void ShowAutomaticReadAs(std::optional<LineEnds> readAs);

    Encoding EncodingChoice() const;
    // Checks the item of `setting`; a change of the choice emits EncodingChanged once.
    void SetEncodingChoice(Encoding setting);

    // The separator as the user wrote it, with its escapes.
    const QString& SeparatorText() const { return separator_; }
    void SetSeparatorText(const QString& text);

    // The "Group Lines" submenu, owned by this menu.
    GroupLinesMenu* GroupLines() const { return groupLines_; }

    // Whether "Classic Limits" is checked; a change emits ClassicLimitsChanged once.
    bool ClassicLimitsChoice() const;
    void SetClassicLimitsChoice(bool classic);

    // The check item named `name` (a MenuCheck option's control); a missing one ends the
    // program (a mistake in the option table).
    QAction* CheckItem(const char* name) const;

  signals:
    void LineEndsChanged();
    void EncodingChanged();
    // The user chose "Separator...".
    void SeparatorRequested();
    void ClassicLimitsChanged();
    // Any option of the menu changed: a line-end or character choice, a check item, the
    // separator (by SetSeparatorText) or the grouping.
    void OptionChanged();

  private:
    // Adds a check item named `name` with `caption` and `statusTip`, unchecked; its toggling
    // emits OptionChanged.
    QAction* AddCheckItem(const QString& caption, const char* name, const QString& statusTip);
    QAction* RadioItem(QMenu* menu, QActionGroup* group, const QString& caption, const char* name,
                       int value, bool checked);
    // Emits `changed` once each time an item of `group` becomes checked (by the user or by a
    // Set...Choice call).
    void EmitWhenChosen(QActionGroup* group, void (OptionsMenu::*changed)());

    QMenu* mnuOptions_;
    QActionGroup* lineEnds_;
    QActionGroup* characters_;
    QAction* automatic_ = nullptr;
    QAction* separatorItem_ = nullptr;
    GroupLinesMenu* groupLines_ = nullptr;
    QAction* classicLimits_ = nullptr;
    QString separator_ = QStringLiteral(" ");
};

}  // namespace tessimor
