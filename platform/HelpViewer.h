#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "help/HelpFile.h"

class QAction;
class QTextBrowser;
class QToolBar;
class QUrl;

namespace tessimor {

// The help viewer: a window with a toolbar (Back, Forward, Contents) above a text browser
// showing one topic of the program's help file. Links of the form "topic:N" open topic N of the
// same file; web links open in the desktop's browser. Below every topic the viewer adds links
// to the contents and to the topics before and after it in the file's order, so the file
// itself need not carry them. Alt+Left and Backspace step back, Alt+Right forward, Esc and
// Ctrl+W close the viewer. The viewer reports its own trouble in its page, as plain text: a
// help file that is missing or unreadable, or a topic the file does not hold.
class HelpViewer : public QWidget {
    Q_OBJECT

  public:
    // A viewer window belonging to `parent` (it closes with it and never keeps the program
    // running on its own).
    explicit HelpViewer(QWidget* parent = nullptr);

    // Reads `helpFile` afresh and shows topic `context`, as a new step of the history. When
    // `helpFile` does not exist, the file of the same name in "<its folder>/../share/tessimor"
    // (where an installed program keeps its help) is read instead.
    void ShowTopic(const QString& helpFile, int context);

    // As ShowTopic, at the file's first topic (its contents).
    void ShowContents(const QString& helpFile);

    // The file `ShowTopic` reads for `helpFile`.
    static QString ResolveHelpFile(const QString& helpFile);

    // Steps back or forward through the topics shown, or opens the contents; nothing when
    // there is no such step or no file.
    void Back();
    void Forward();
    void Contents();

    // The context number shown now; 0 when the page is a report of trouble.
    int Current() const;

    // The text browser and the toolbar, for checks.
    QTextBrowser* Browser() const { return browser_; }
    QToolBar* ToolBar() const { return toolBar_; }

  private slots:
    void browser_AnchorClicked(const QUrl& link);

  private:
    // Reads `helpFile` as ShowTopic says. Returns false, with the trouble shown, when it fails.
    bool LoadFile(const QString& helpFile);
    // Shows topic `context` of the file read last as a new step: later steps are dropped.
    void Visit(int context);
    // Shows the topic of the history's current step, or reports that the file has none.
    void ShowCurrent();
    // `topic` with the links to the contents and its neighbours below it.
    QString PageWithLinks(int context, const HelpFile::Topic& topic) const;
    // Shows `text` as the page, as plain text, under the title "Tessimor Help".
    void ShowProblem(const QString& text);
    // Back and Forward enabled exactly when there is a step to take.
    void UpdateActions();

    QToolBar* toolBar_;
    QAction* back_;
    QAction* forward_;
    QAction* contents_;
    QTextBrowser* browser_;
    HelpFile file_;
    QString fileName_;    // the file read last; empty when it could not be read
    QList<int> history_;  // the contexts shown, oldest first
    int step_ = -1;       // the index in history_ of the topic shown
};

}  // namespace tessimor
