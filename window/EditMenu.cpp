/*
 * Builds the window's Edit menu in the bar and wires its four items. Paste as Input and Copy
 * Output only emit signals for the window to carry out. Copy and Select All act on whichever
 * preview list has the focus, and the same two actions also serve their shortcuts and each list's
 * context menu. Their enabled state is narrowed by FollowFocus only while a menu is open, and
 * EnableListItems restores it afterwards.
 */
#include "window/EditMenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "platform/ListBox.h"

namespace tessimor {
namespace {

QAction* Item(QMenu* menu, const QString& caption, const char* name, const QKeySequence& keys) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(keys);
    return item;
}

}  // namespace

EditMenu::EditMenu(QMenuBar* bar, QAction* before, ListBox* inputList, ListBox* outputList,
                   QObject* parent)
    : QObject(parent), inputList_(inputList), outputList_(outputList) {
    menu_ = new QMenu(tr("&Edit"), bar);
    menu_->setObjectName(QStringLiteral("mnuEdit"));
    // The menu's action in the bar gets the same object name as the menu itself.
    menu_->menuAction()->setObjectName(menu_->objectName());
    bar->insertMenu(before, menu_);
    //: Takes the clipboard's text as the input, as if loaded from a file
    pasteInput_ = Item(menu_, tr("&Paste as Input"), "mnuEditPasteInput", QKeySequence::Paste);
    //: Puts the whole merged text on the clipboard
    copyOutput_ = Item(menu_, tr("Copy &Output"), "mnuEditCopyOutput",
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    menu_->addSeparator();
    //: Copies the selected rows of a preview list
    copy_ = Item(menu_, tr("&Copy"), "mnuEditCopy", QKeySequence::Copy);
    selectAll_ = Item(menu_, tr("Select &All"), "mnuEditSelectAll", QKeySequence::SelectAll);
    connect(pasteInput_, &QAction::triggered, this, &EditMenu::PasteInputRequested);
    connect(copyOutput_, &QAction::triggered, this, &EditMenu::CopyOutputRequested);
    // No list may have the focus here, because these items stay enabled outside an open menu; the
    // shortcut then does nothing.
    connect(copy_, &QAction::triggered, this, [this] {
        if (ListBox* list = FocusedList()) {
            list->CopySelection();
        }
    });
    connect(selectAll_, &QAction::triggered, this, [this] {
        if (ListBox* list = FocusedList()) {
            list->selectAll();
        }
    });
    connect(menu_, &QMenu::aboutToShow, this, &EditMenu::FollowFocus);
    // Closed again, the items stay enabled for their shortcuts, which look at the focus
    // themselves.
    connect(menu_, &QMenu::aboutToHide, this, &EditMenu::EnableListItems, Qt::QueuedConnection);
    // Both lists show the shared Copy and Select All actions in their own context menu instead of
    // a default one.
    for (ListBox* list : {inputList_, outputList_}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& at) { ShowContextMenu(list, at); });
    }
}

void EditMenu::SetEnabled(bool pasteInput, bool copyOutput) {
    pasteInput_->setEnabled(pasteInput);
    copyOutput_->setEnabled(copyOutput);
}

ListBox* EditMenu::FocusedList() const {
    QWidget* focus = QApplication::focusWidget();
    for (ListBox* list : {inputList_, outputList_}) {
        // The focus may sit on a child of a list, such as its viewport, and the input list is
        // checked first.
        if (focus != nullptr && (focus == list || list->isAncestorOf(focus))) {
            return list;
        }
    }
    return nullptr;
}

void EditMenu::FollowFocus() {
    const ListBox* list = FocusedList();
    // For example, a focused list with rows but no selection leaves Copy disabled and Select All
    // enabled.
    copy_->setEnabled(list != nullptr && list->HasSelection());
    selectAll_->setEnabled(list != nullptr && list->ListCount() > 0);
}

void EditMenu::ShowContextMenu(ListBox* list, const QPoint& at) {
    // Focus moves to the clicked list first, so that FollowFocus and the Copy handler find this
    // list.
    list->setFocus(Qt::PopupFocusReason);
    FollowFocus();
    QMenu menu(list);
    menu.setObjectName(QStringLiteral("mnuListContext"));
    menu.addAction(copy_);
    menu.addAction(selectAll_);
    menu.exec(list->viewport()->mapToGlobal(at));
    // exec returns once the menu closes, and the shared actions are enabled again for their
    // shortcuts.
    EnableListItems();
}

void EditMenu::EnableListItems() {
    copy_->setEnabled(true);
    selectAll_->setEnabled(true);
}

}  // namespace tessimor
