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
// "UTF-8" and "Bytes", the "Group Lines" submenu (GroupLinesMenu), "Separator...", and the check
// items "Align Columns", "Fill Columns Down" and "Classic Limits". It holds the line-end and character settings in its checked items and the
// separator text (with its escapes) for the window. Every item has its name as object name; each
// menu's action has its menu's name too.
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
    // Whether "Align Columns" is checked; a change emits AlignColumnsChanged once.
    bool AlignColumnsChoice() const;
    void SetAlignColumnsChoice(bool align);
    // Whether "Fill Columns Down" is checked; a change emits FillDownChanged once. It is
    // enabled only while lines are grouped by count.
    bool FillDownChoice() const;
    void EnableFillDown(bool enabled);
    // The check item named `name` ("mnuOptionsClassicLimits", "mnuOptionsAlignColumns"), or
    // null.
    QAction* CheckItem(const char* name) const;

  signals:
    void LineEndsChanged();
    void EncodingChanged();
    // The user chose "Separator...".
    void SeparatorRequested();
    void ClassicLimitsChanged();
    void AlignColumnsChanged();
    void FillDownChanged();

  private:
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
    QAction* alignColumns_ = nullptr;
    QAction* fillDown_ = nullptr;
    QString separator_ = QStringLiteral(" ");
};

}  // namespace tessimor
