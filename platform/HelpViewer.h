#pragma once

#include <QString>
#include <QWidget>

#include "help/HelpFile.h"

class QTextBrowser;
class QUrl;

namespace tessimor {

// The help viewer: a window with a text browser showing one topic of the program's help file.
// Links of the form "topic:N" open topic N of the same file; web links open in the desktop's
// browser. The viewer reports its own trouble in its page, as plain text: a help file that is
// missing or unreadable, or a topic the file does not hold.
class HelpViewer : public QWidget {
    Q_OBJECT

  public:
    // A viewer window belonging to `parent` (it closes with it and never keeps the program
    // running on its own).
    explicit HelpViewer(QWidget* parent = nullptr);

    // Reads `helpFile` afresh and shows topic `context`. When `helpFile` does not exist, the
    // file of the same name in "<its folder>/../share/tessimor" (where an installed program
    // keeps its help) is read instead.
    void ShowTopic(const QString& helpFile, int context);

    // As ShowTopic, at the file's first topic (its contents).
    void ShowContents(const QString& helpFile);

    // The file `ShowTopic` reads for `helpFile`.
    static QString ResolveHelpFile(const QString& helpFile);

    // The text browser, for checks.
    QTextBrowser* Browser() const { return browser_; }

  private slots:
    void browser_AnchorClicked(const QUrl& link);

  private:
    // Reads `helpFile` as ShowTopic says. Returns false, with the trouble shown, when it fails.
    bool LoadFile(const QString& helpFile);
    // Shows topic `context` of the file read last.
    void ShowLoadedTopic(int context);
    // Shows `topic` as the page.
    void ShowPage(const HelpFile::Topic& topic);
    // Shows `text` as the page, as plain text, under the title "Tessimor Help".
    void ShowProblem(const QString& text);

    QTextBrowser* browser_;
    HelpFile file_;
    QString fileName_;  // the file read last; empty when it could not be read
};

}  // namespace tessimor
