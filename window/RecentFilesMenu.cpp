/*
 * Keeps the recent paths in files_, at most kMaxFiles of them, and after every change rebuilds the
 * whole submenu from that list. The items' captions, object names and access keys therefore always
 * follow the list's order. Each item's handler captures its own copy of the path and raises Chosen
 * with it.
 */
#include "window/RecentFilesMenu.h"

#include <QMenu>

namespace tessimor {

RecentFilesMenu::RecentFilesMenu(QMenu* parent)
    : QObject(parent), menu_(parent->addMenu(tr("&Recent Files"))) {
    menu_->setObjectName(QStringLiteral("mnuFileRecent"));
    menu_->menuAction()->setObjectName(QStringLiteral("mnuFileRecent"));
    Rebuild();
}

QString RecentFilesMenu::At(int index) const {
    // A negative index or one past the list gives an empty string.
    return index >= 0 && index < files_.size() ? files_[index] : QString();
}

void RecentFilesMenu::Put(int index, const QString& path) {
    (void)index;  // the places close up over empty ones
    // Paths are appended in the order of the calls. Once eight are listed, any further path is
    // dropped.
    if (path.isEmpty() || files_.contains(path) || files_.size() >= kMaxFiles) {
        return;
    }
    files_.append(path);
    Rebuild();
}

void RecentFilesMenu::Add(const QString& path) {
    files_.removeAll(path);
    files_.prepend(path);
    // With eight files listed, a new path makes nine and the oldest drops out; a path already
    // listed only moves to the front.
    while (files_.size() > kMaxFiles) {
        files_.removeLast();
    }
    Rebuild();
}

void RecentFilesMenu::Remove(const QString& path) {
    files_.removeAll(path);
    Rebuild();
}

void RecentFilesMenu::Clear() {
    files_.clear();
    Rebuild();
}

QAction* RecentFilesMenu::MenuAction() const {
    return menu_->menuAction();
}

void RecentFilesMenu::Rebuild() {
    // The menu's old actions go before new ones are added, so each rebuild leaves exactly one item
    // per path.
    menu_->clear();
    for (int i = 0; i < files_.size(); ++i) {
        // An "&" of the path is shown as it is, not taken as an access key.
        QString caption = files_[i];
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item =
            menu_->addAction(QStringLiteral("&%1 %2").arg(QString::number(i + 1), caption));
        item->setObjectName(QStringLiteral("mnuFileRecent%1").arg(i + 1));
        const QString path = files_[i];
        connect(item, &QAction::triggered, this, [this, path] { emit Chosen(path); });
    }
    if (files_.isEmpty()) {
        menu_->addAction(tr("No recent files"))->setEnabled(false);
    }
    menu_->addSeparator();
    QAction* clear = menu_->addAction(tr("&Clear Recent Files"));
    clear->setObjectName(QStringLiteral("mnuFileRecentClear"));
    clear->setEnabled(!files_.isEmpty());
    connect(clear, &QAction::triggered, this, &RecentFilesMenu::Clear);
}

}  // namespace tessimor
