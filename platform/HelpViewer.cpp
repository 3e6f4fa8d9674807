#include "platform/HelpViewer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "TessimorVersion.h"

namespace tessimor {
namespace {

constexpr int kViewerWidth = 640;
constexpr int kViewerHeight = 480;
const QString kTopicScheme = QStringLiteral("topic");

QString ViewerTitle() {
    return QString::fromLatin1(version::kProductName) + QStringLiteral(" Help");
}

}  // namespace

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpViewer"));
    setAttribute(Qt::WA_QuitOnClose, false);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setOpenLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(kViewerWidth, kViewerHeight);
    setWindowTitle(ViewerTitle());
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpViewer::browser_AnchorClicked);
}

QString HelpViewer::ResolveHelpFile(const QString& helpFile) {
    if (helpFile.isEmpty() || QFileInfo::exists(helpFile)) {
        return helpFile;
    }
    const QFileInfo wanted(helpFile);
    const QString installed = QDir::cleanPath(
        wanted.absolutePath() + QStringLiteral("/../share/tessimor/") + wanted.fileName());
    return QFileInfo::exists(installed) ? installed : helpFile;
}

void HelpViewer::ShowTopic(const QString& helpFile, int context) {
    if (LoadFile(helpFile)) {
        ShowLoadedTopic(context);
    }
}

void HelpViewer::ShowContents(const QString& helpFile) {
    if (LoadFile(helpFile)) {
        ShowPage(*file_.First());  // a file that loads holds at least one topic
    }
}

bool HelpViewer::LoadFile(const QString& helpFile) {
    fileName_.clear();
    const QString path = ResolveHelpFile(helpFile);
    if (path.isEmpty()) {
        ShowProblem(QStringLiteral("No help file has been named, so there is no help to show."));
        return false;
    }
    QString error;
    if (!file_.Load(path, &error)) {
        ShowProblem(error + QStringLiteral("\n\nThe help for %1 cannot be shown.")
                                .arg(QString::fromLatin1(version::kProductName)));
        return false;
    }
    fileName_ = path;
    return true;
}

void HelpViewer::ShowLoadedTopic(int context) {
    const HelpFile::Topic* topic = file_.Find(context);
    if (topic == nullptr) {
        ShowProblem(QStringLiteral("The help file %1 has no topic %2.")
                        .arg(QDir::toNativeSeparators(fileName_))
                        .arg(context));
        return;
    }
    ShowPage(*topic);
}

void HelpViewer::ShowPage(const HelpFile::Topic& topic) {
    // The topics are our own HTML; the title bar takes plain text.
    browser_->setHtml(topic.html);
    setWindowTitle(ViewerTitle() + QStringLiteral(" - ") + topic.title);
}

void HelpViewer::ShowProblem(const QString& text) {
    browser_->setPlainText(text);
    setWindowTitle(ViewerTitle());
}

void HelpViewer::browser_AnchorClicked(const QUrl& link) {
    if (link.scheme() == kTopicScheme) {
        bool ok = false;
        const int context = link.path().toInt(&ok);
        if (ok && !fileName_.isEmpty()) {
            ShowLoadedTopic(context);
        }
        return;
    }
    if (link.scheme() == QLatin1String("http") || link.scheme() == QLatin1String("https")) {
        QDesktopServices::openUrl(link);
    }
}

}  // namespace tessimor
