#include "window/GroupLinesMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QRegularExpression>

namespace tessimor {

GroupLinesMenu::GroupLinesMenu(QMenu* options, QAction* before, QObject* parent) : QObject(parent) {
    //: Where one output line ends: after N lines, at a pattern or at blank lines
    menu_ = new QMenu(tr("&Group Lines"), options);
    menu_->setObjectName(QStringLiteral("mnuOptionsGroupLines"));
    menu_->menuAction()->setObjectName(menu_->objectName());
    options->insertMenu(before, menu_);
    items_ = new QActionGroup(this);
    items_->setExclusive(true);
    Item(tr("Every &N Lines"), "mnuGroupLinesCount", GroupBy::Lines)->setChecked(true);
    Item(tr("&Starting at a Pattern..."), "mnuGroupLinesStart", GroupBy::Start);
    Item(tr("&Ending at a Pattern..."), "mnuGroupLinesEnd", GroupBy::End);
    //: Records separated by blank lines
    Item(tr("&Paragraphs"), "mnuGroupLinesParagraphs", GroupBy::Paragraphs);
    //: Every line of the file joined into one output line
    Item(tr("&All Lines"), "mnuGroupLinesAll", GroupBy::All);
}

QAction* GroupLinesMenu::Item(const QString& caption, const char* name, GroupBy by) {
    QAction* item = menu_->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    item->setCheckable(true);
    item->setData(static_cast<int>(by));
    items_->addAction(item);
    // Triggered: the user chose the item (a program change goes through SetGrouping).
    connect(item, &QAction::triggered, this, [this, by] {
        if (by == GroupBy::Start || by == GroupBy::End) {
            ShowChoice();  // the check moves only once the pattern is confirmed
            emit PatternRequested(by);
        } else {
            SetGrouping(by, pattern_);
        }
    });
    return item;
}

void GroupLinesMenu::SetGrouping(GroupBy by, const QString& pattern) {
    const bool changed = by != by_ || pattern != pattern_;
    by_ = by;
    pattern_ = pattern;
    ShowChoice();
    if (changed) {
        emit Changed();
    }
}

void GroupLinesMenu::ShowChoice() {
    for (QAction* item : items_->actions()) {
        if (static_cast<GroupBy>(item->data().toInt()) == by_) {
            item->setChecked(true);
        }
    }
}

QString GroupLinesMenu::Description() const {
    if (by_ == GroupBy::Lines) {
        return {};
    }
    if (by_ == GroupBy::Start) {
        //: In place of the line count: output lines start at lines matching the pattern %1
        return tr("Start: %1").arg(pattern_);
    }
    if (by_ == GroupBy::End) {
        //: In place of the line count: output lines end at lines matching the pattern %1
        return tr("End: %1").arg(pattern_);
    }
    // Any other grouping is named by its item, without its access key.
    for (const QAction* item : items_->actions()) {
        if (static_cast<GroupBy>(item->data().toInt()) == by_) {
            QString caption = item->text();
            caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
            caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
            return caption.remove(QStringLiteral("..."));
        }
    }
    return {};
}

}  // namespace tessimor
