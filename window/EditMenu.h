#pragma once

#include <QObject>

class QAction;
class QMenu;
class QMenuBar;
class QPoint;

namespace tessimor {

class ListBox;

// The window's Edit menu (Alt+E), between File and Options: "Paste as Input" (Ctrl+V while the
// focus is not in a text box, which pastes into itself), "Copy Output" (Ctrl+Shift+C), then
// "Copy" (Ctrl+C) and "Select All" (Ctrl+A) for the preview list that has the focus; the two
// lists offer the last two in a context menu too. The window carries out the first two
// (PasteInputRequested, CopyOutputRequested); the menu copies and selects list rows itself.
// Every item has its name as object name.
class EditMenu : public QObject {
    Q_OBJECT

  public:
    // Adds the menu to `bar` before `before` (the Options menu's action), for `lists` (the input
    // and the output list), owned by `parent`.
    EditMenu(QMenuBar* bar, QAction* before, ListBox* inputList, ListBox* outputList,
             QObject* parent);

    QAction* PasteInput() const { return pasteInput_; }
    QAction* CopyOutput() const { return copyOutput_; }
    // Enables "Paste as Input" and "Copy Output" as the window allows them now.
    void SetEnabled(bool pasteInput, bool copyOutput);

  signals:
    void PasteInputRequested();
    void CopyOutputRequested();

  private:
    // The preview list that has the focus, or none.
    ListBox* FocusedList() const;
    // "Copy" and "Select All" follow whether a list has the focus, and has rows.
    void FollowFocus();
    void ShowContextMenu(ListBox* list, const QPoint& at);
    void EnableListItems();

    QMenu* menu_;
    ListBox* inputList_;
    ListBox* outputList_;
    QAction* pasteInput_;
    QAction* copyOutput_;
    QAction* copy_;
    QAction* selectAll_;
};

}  // namespace tessimor
