/*
 * Shows help topics in a window, going from ShowTopic or ShowContents through LoadFile, which
 * resolves and reads the file, to Visit, which records a history step, and ShowCurrent, which
 * renders that step with neighbour links and then refreshes the actions. The file, its name, the
 * history list and the step index are shared by every navigation method, and an empty fileName_
 * marks that no file is loaded, which disables navigation and makes link clicks do nothing. The
 * browser does not follow links itself; clicks come back through browser_AnchorClicked.
 */
#include "platform/HelpViewer.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "TessimorVersion.h"

namespace tessimor {
namespace {

constexpr int kViewerWidth = 640;
constexpr int kViewerHeight = 480;
// TopicLink writes links with this scheme and browser_AnchorClicked recognises them by it.
const QString kTopicScheme = QStringLiteral("topic");

QString ViewerTitle() {
    //: The help window's title; %1 is the program's name
    return HelpViewer::tr("%1 Help").arg(QString::fromLatin1(version::kProductName));
}

QString TopicLink(int context, const QString& text) {
    // Context 12 with title "A & B" gives href "topic:12" and the text "A &amp; B", so a title is
    // shown as written rather than read as HTML.
    return QStringLiteral("<a href=\"topic:%1\">%2</a>").arg(context).arg(text.toHtmlEscaped());
}

// An action of the viewer with its object name and shortcuts, active anywhere in the viewer.
QAction* MakeAction(QWidget* viewer, const char* name, const QString& text,
                    const QList<QKeySequence>& keys) {
    auto* action = new QAction(text, viewer);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    // WindowShortcut lets the keys work while the text browser holds the focus, since it sits
    // inside this window.
    action->setShortcutContext(Qt::WindowShortcut);
    viewer->addAction(action);
    return action;
}

}  // namespace

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpViewer"));
    // Closing the viewer is not counted when Qt decides whether the last window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    back_ = MakeAction(this, "helpBack", tr("Back"),
                       {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Backspace)});
    forward_ =
        MakeAction(this, "helpForward", tr("Forward"), {QKeySequence(Qt::ALT | Qt::Key_Right)});
    // Contents has no key; it is reached from the toolbar or through ShowContents.
    contents_ = MakeAction(this, "helpContents", tr("Contents"), {});
    // Close is not put on the toolbar, so it is reached by its keys only.
    QAction* close = MakeAction(this, "helpClose", tr("Close"),
                                {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("helpToolBar"));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar_->addAction(back_);
    toolBar_->addAction(forward_);
    toolBar_->addAction(contents_);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    // With link following off, every click arrives at browser_AnchorClicked, which decides what a
    // link does; schemes it does not handle are ignored.
    browser_->setOpenLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(browser_);
    resize(kViewerWidth, kViewerHeight);
    setWindowTitle(ViewerTitle());
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpViewer::browser_AnchorClicked);
    connect(back_, &QAction::triggered, this, &HelpViewer::Back);
    connect(forward_, &QAction::triggered, this, &HelpViewer::Forward);
    connect(contents_, &QAction::triggered, this, &HelpViewer::Contents);
    connect(close, &QAction::triggered, this, &QWidget::close);
    // No file is loaded yet, so Back, Forward and Contents start disabled.
    UpdateActions();
}

QString HelpViewer::ResolveHelpFile(const QString& helpFile) {
    if (helpFile.isEmpty() || QFileInfo::exists(helpFile)) {
        return helpFile;
    }
    const QFileInfo wanted(helpFile);
    // For a missing "/opt/t/bin/t.hlp" this yields "/opt/t/share/tessimor/t.hlp", cleanPath
    // removing the "bin/.." pair.
    const QString installed = QDir::cleanPath(
        wanted.absolutePath() + QStringLiteral("/../share/tessimor/") + wanted.fileName());
    // When neither exists the name asked for is returned, so the load error names that file.
    return QFileInfo::exists(installed) ? installed : helpFile;
}

void HelpViewer::ShowTopic(const QString& helpFile, int context) {
    // A failed load has already put its report on the page, so nothing is visited.
    if (LoadFile(helpFile)) {
        Visit(context);
    }
}

void HelpViewer::ShowContents(const QString& helpFile) {
    if (LoadFile(helpFile)) {
        Contents();
    }
}

void HelpViewer::Back() {
    if (!fileName_.isEmpty() && step_ > 0) {
        --step_;
        ShowCurrent();
    }
}

void HelpViewer::Forward() {
    if (!fileName_.isEmpty() && step_ + 1 < history_.size()) {
        ++step_;
        ShowCurrent();
    }
}

void HelpViewer::Contents() {
    // The first context in the file's order serves as the contents; a file with no contexts leaves
    // the page as it is.
    if (!fileName_.isEmpty() && !file_.Contexts().isEmpty()) {
        Visit(file_.Contexts().first());
    }
}

int HelpViewer::Current() const {
    // step_ is -1 after a different file was loaded and before any topic was visited.
    return fileName_.isEmpty() || step_ < 0 ? 0 : history_[step_];
}

bool HelpViewer::LoadFile(const QString& helpFile) {
    const QString path = ResolveHelpFile(helpFile);
    // Reading the same path again keeps the history so Back still works; a different file's
    // contexts would not match, so its history is dropped.
    if (path != fileName_) {
        history_.clear();
        step_ = -1;
    }
    // Cleared before reading, so a failed read leaves the viewer with no file, which disables its
    // actions and ignores topic links.
    fileName_.clear();
    if (path.isEmpty()) {
        ShowProblem(tr("No help file has been named, so there is no help to show."));
        return false;
    }
    QString error;
    if (!file_.Load(path, &error)) {
        ShowProblem(
            error + QStringLiteral("\n\n") +
            tr("The help for %1 cannot be shown.").arg(QString::fromLatin1(version::kProductName)));
        return false;
    }
    fileName_ = path;
    return true;
}

void HelpViewer::Visit(int context) {
    // History [3, 7] at step 1 followed by Visit(7) only redraws topic 7, adding no duplicate
    // entry.
    if (step_ >= 0 && history_[step_] == context) {
        ShowCurrent();  // the same topic again is no new step
        return;
    }
    // History [3, 7, 9] at step 0 followed by Visit(5) becomes [3, 5] at step 1; at step -1 the
    // whole list is erased.
    history_.erase(history_.begin() + (step_ + 1), history_.end());
    history_.append(context);
    step_ = static_cast<int>(history_.size()) - 1;
    ShowCurrent();
}

void HelpViewer::ShowCurrent() {
    const int context = history_[step_];
    const HelpFile::Topic* topic = file_.Find(context);
    // A context the file does not hold, from a link or a call, gets a plain-text report instead of
    // a page.
    if (topic == nullptr) {
        browser_->setPlainText(tr("The help file %1 has no topic %2.")
                                   .arg(QDir::toNativeSeparators(fileName_))
                                   .arg(context));
        setWindowTitle(ViewerTitle());
    } else {
        // The topics are our own HTML; the title bar takes plain text.
        browser_->setHtml(PageWithLinks(context, *topic));
        setWindowTitle(ViewerTitle() + QStringLiteral(" - ") + topic->title);
    }
    UpdateActions();
}

QString HelpViewer::PageWithLinks(int context, const HelpFile::Topic& topic) const {
    const QList<int> contexts = file_.Contexts();
    // at is -1 for a context outside the file's order, which then gets no links; the first topic
    // gets only a Next link.
    const qsizetype at = contexts.indexOf(context);
    QStringList links;
    if (at > 0) {
        links << TopicLink(contexts.first(), tr("Contents"));
        //: Before the title of the previous help topic
        links << tr("Previous: ") +
                     TopicLink(contexts[at - 1], file_.Find(contexts[at - 1])->title);
    }
    if (at >= 0 && at + 1 < contexts.size()) {
        //: Before the title of the next help topic
        links << tr("Next: ") + TopicLink(contexts[at + 1], file_.Find(contexts[at + 1])->title);
    }
    // The rule and the paragraph are added even when there are no links.
    return topic.html + QStringLiteral("<hr><p>") + links.join(QStringLiteral(" &nbsp;|&nbsp; ")) +
           QStringLiteral("</p>\n");
}

void HelpViewer::ShowProblem(const QString& text) {
    // Plain text, so a reason read from the file system is never interpreted as HTML.
    browser_->setPlainText(text);
    setWindowTitle(ViewerTitle());
    UpdateActions();
}

void HelpViewer::UpdateActions() {
    const bool loaded = !fileName_.isEmpty();
    back_->setEnabled(loaded && step_ > 0);
    forward_->setEnabled(loaded && step_ + 1 < history_.size());
    contents_->setEnabled(loaded);
}

void HelpViewer::browser_AnchorClicked(const QUrl& link) {
    if (link.scheme() == kTopicScheme) {
        bool ok = false;
        // "topic:12" has the path "12"; a path that is not a number sets ok to false and the click
        // is ignored.
        const int context = link.path().toInt(&ok);
        if (ok && !fileName_.isEmpty()) {
            Visit(context);
        }
        return;
    }
    // Only web links go to the desktop; other schemes such as mailto or file are ignored.
    if (link.scheme() == QLatin1String("http") || link.scheme() == QLatin1String("https")) {
        QDesktopServices::openUrl(link);
    }
}

}  // namespace tessimor
