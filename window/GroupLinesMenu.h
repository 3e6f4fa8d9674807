#pragma once

#include <QObject>
#include <QString>

#include "engine/base/GroupBy.h"

class QAction;
class QActionGroup;
class QMenu;

namespace tessimor {

// Options > "Group Lines": where an output line ends, as four radio items: "Every N Lines" (the
// default), "Starting at a Pattern...", "Ending at a Pattern..." and "Paragraphs". It holds the
// grouping in its checked item and the pattern of the two pattern items. Choosing a pattern item
// leaves the check where it was and asks for the pattern (PatternRequested); only SetGrouping,
// once the pattern is confirmed, moves it. Every item has its name as object name.
class GroupLinesMenu : public QObject {
    Q_OBJECT

  public:
    // Adds the submenu to `options` before `before`, owned by `parent`.
    GroupLinesMenu(QMenu* options, QAction* before, QObject* parent);

    GroupBy Choice() const { return by_; }
    // The pattern of Start and End, kept while another grouping is chosen.
    const QString& Pattern() const { return pattern_; }
    // Checks the item of `by` and keeps `pattern`; a change of either emits Changed once.
    void SetGrouping(GroupBy by, const QString& pattern);
    // Whether the grouping is by line count (the line count box is used).
    bool ByLineCount() const { return by_ == GroupBy::Lines; }
    // The grouping as the window shows it in place of the line count: "Start: <pattern>",
    // "End: <pattern>", "Paragraphs"; empty for Every N Lines.
    QString Description() const;

  signals:
    // The grouping or its pattern changed.
    void Changed();
    // The user chose "Starting at a Pattern..." (Start) or "Ending at a Pattern..." (End).
    void PatternRequested(GroupBy by);

  private:
    QAction* Item(const QString& caption, const char* name, GroupBy by);
    // The checks follow by_ again (after a pattern item was clicked).
    void ShowChoice();

    QMenu* menu_;
    QActionGroup* items_;
    GroupBy by_ = GroupBy::Lines;
    QString pattern_;
};

}  // namespace tessimor
