// The help viewer: the program's help file opened at a topic, its links, the installed place
// of the file, and the viewer's own report when there is no file to show.
#include <memory>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

#include "platform/HelpViewer.h"
#include "platform/QtPlatformServices.h"

namespace tessimor {

// Each test function gets a fresh temporary folder and a fresh viewer from init, and cleanup
// destroys both, so no history or open topic carries over from one test into the next.
class HelpViewerTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void opensTheTopicOfTheContextNumber_data();
    void opensTheTopicOfTheContextNumber();
    void topicLinksOpenTheirTopic();
    void installedProgramFindsItsHelpInTheSharedFolder();
    void missingFileIsReportedInTheViewerAsPlainText();
    void unknownTopicIsReported();
    void platformShowsOneViewerForEveryHelpCall();
    void toolbarStepsBackForwardAndToTheContents();
    void keysStepAndClose_data();
    void keysStepAndClose();
    void everyTopicLinksToTheContentsAndItsNeighbours();
    void howToUseLinksToTheOptionsLineEndsAndExample();

  private:
    // Emits the browser's anchorClicked signal with a "topic:N" address, so the viewer reacts as
    // it would to a clicked link without any mouse input, for example Follow(7) sends "topic:7".
    void Follow(int context) {
        emit viewer_->Browser()->anchorClicked(QUrl(QStringLiteral("topic:%1").arg(context)));
    }
    // Looks up a viewer action by its object name; findChild gives null when no child has that
    // name, so a renamed action makes the calling test fail at once.
    QAction* Action(const char* name) {
        return viewer_->findChild<QAction*>(QString::fromLatin1(name));
    }
    // Plain text of the page, so headings and reports are compared without their HTML markup.
    QString Page() const { return viewer_->Browser()->toPlainText(); }

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<HelpViewer> viewer_;
};

// Qt Test calls this before every test function, so each one starts with an empty viewer and an
// empty folder.
void HelpViewerTest::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    viewer_ = std::make_unique<HelpViewer>();
}

// The viewer goes first, then the temporary folder is deleted together with any files a test
// copied into it.
void HelpViewerTest::cleanup() {
    viewer_.reset();
    folder_.reset();
}

// Each row gives a context number, the title expected after "Tessimor Help - " and the text the
// page must start with; for context 1 the title ("Contents") and the heading ("Tessimor Help")
// differ.
void HelpViewerTest::opensTheTopicOfTheContextNumber_data() {
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("heading");
    QTest::newRow("Topics: the contents") << 1 << "Contents"
                                          << "Tessimor Help";
    QTest::newRow("How to use") << 4 << "How to use Tessimor"
                                << "How to use Tessimor";
}

void HelpViewerTest::opensTheTopicOfTheContextNumber() {
    QFETCH(int, context);
    QFETCH(QString, title);
    QFETCH(QString, heading);
    // TESSIMOR_HELP_FILE is a path compiled into the test; the viewer is asked for one topic of
    // that file.
    viewer_->ShowTopic(QStringLiteral(TESSIMOR_HELP_FILE), context);
    // For row 4 this expects the title "Tessimor Help - How to use Tessimor".
    QCOMPARE(viewer_->windowTitle(), QStringLiteral("Tessimor Help - ") + title);
    QVERIFY2(Page().startsWith(heading), qPrintable(Page()));
}

// Starts at the contents page, then follows a link to a topic that exists and one to a topic that
// does not.
void HelpViewerTest::topicLinksOpenTheirTopic() {
    viewer_->ShowTopic(QStringLiteral(TESSIMOR_HELP_FILE), 1);
    emit viewer_->Browser()->anchorClicked(QUrl(QStringLiteral("topic:4")));
    QVERIFY(Page().startsWith(QStringLiteral("How to use Tessimor")));
    // A link to a topic that is not there says so and names it.
    emit viewer_->Browser()->anchorClicked(QUrl(QStringLiteral("topic:99")));
    QVERIFY2(Page().contains(QStringLiteral("has no topic 99")), qPrintable(Page()));
}

// The program's path is simulated by a temporary prefix that holds bin and share/tessimor folders,
// with the help file copied only into share.
void HelpViewerTest::installedProgramFindsItsHelpInTheSharedFolder() {
    // <prefix>/bin/tessimor looks for bin/Tessimor.hlp; the file is in share/tessimor.
    QVERIFY(QDir().mkpath(folder_->path() + QStringLiteral("/bin")));
    QVERIFY(QDir().mkpath(folder_->path() + QStringLiteral("/share/tessimor")));
    const QString installed = folder_->path() + QStringLiteral("/share/tessimor/Tessimor.hlp");
    QVERIFY(QFile::copy(QStringLiteral(TESSIMOR_HELP_FILE), installed));
    const QString beside = folder_->path() + QStringLiteral("/bin/Tessimor.hlp");
    // No file exists beside the program yet, so resolution falls back from
    // <prefix>/bin/Tessimor.hlp to <prefix>/share/tessimor/Tessimor.hlp.
    QCOMPARE(HelpViewer::ResolveHelpFile(beside), installed);
    // ShowTopic takes the same path beside the program and still opens topic 4, so it resolves the
    // file the same way.
    viewer_->ShowTopic(beside, 4);
    QVERIFY(Page().startsWith(QStringLiteral("How to use Tessimor")));
    // A file beside the program comes first.
    QVERIFY(QFile::copy(QStringLiteral(TESSIMOR_HELP_FILE), beside));
    QCOMPARE(HelpViewer::ResolveHelpFile(beside), beside);
}

void HelpViewerTest::missingFileIsReportedInTheViewerAsPlainText() {
    // The path contains <b>, </b> and &; since Page() is plain text, finding the whole path there
    // shows that the report did not read it as markup.
    const QString missing = folder_->path() + QStringLiteral("/<b>odd</b> & folder/Tessimor.hlp");
    viewer_->ShowTopic(missing, 4);
    QVERIFY2(Page().contains(missing), qPrintable(Page()));
    QVERIFY(Page().contains(QStringLiteral("cannot be shown")));
    // With no file there is no topic title, so the title carries no " - " suffix.
    QCOMPARE(viewer_->windowTitle(), QStringLiteral("Tessimor Help"));
    // A link clicked in the report goes nowhere.
    emit viewer_->Browser()->anchorClicked(QUrl(QStringLiteral("topic:1")));
    // The report stays on screen, so the link neither opened topic 1 nor cleared the page.
    QVERIFY(Page().contains(missing));
}

void HelpViewerTest::unknownTopicIsReported() {
    viewer_->ShowTopic(QStringLiteral(TESSIMOR_HELP_FILE), 42);
    QVERIFY2(Page().contains(QStringLiteral("has no topic 42")), qPrintable(Page()));
}

// Two help calls with the same parent window must reuse one viewer, and that viewer must show the
// topic of the later call (4).
void HelpViewerTest::platformShowsOneViewerForEveryHelpCall() {
    QWidget window;
    QtPlatformServices platform;
    platform.ShowHelp(&window, QStringLiteral(TESSIMOR_HELP_FILE), 1, 1);
    platform.ShowHelp(&window, QStringLiteral(TESSIMOR_HELP_FILE), 4, 1);
    const QList<HelpViewer*> viewers = window.findChildren<HelpViewer*>();
    QCOMPARE(viewers.size(), 1);
    QVERIFY(viewers[0]->isVisible());
    QVERIFY(viewers[0]->Browser()->toPlainText().startsWith(QStringLiteral("How to use")));
}

// The history here is 4, 2, 7; Back twice reaches 4, Forward reaches 2, and Contents (1) then
// replaces 7 as the next step, so history becomes 4, 2, 1.
void HelpViewerTest::toolbarStepsBackForwardAndToTheContents() {
    viewer_->ShowTopic(QStringLiteral(TESSIMOR_HELP_FILE), 4);
    QStringList shown;
    for (QAction* action : viewer_->ToolBar()->actions()) {
        shown << action->text();
    }
    // The toolbar holds exactly these three actions, in this order.
    QCOMPARE(shown, QStringList({"Back", "Forward", "Contents"}));
    // The first topic shown has nothing behind it.
    QVERIFY(!Action("helpBack")->isEnabled());
    Follow(2);
    Follow(7);
    QCOMPARE(viewer_->Current(), 7);
    Action("helpBack")->trigger();
    QCOMPARE(viewer_->Current(), 2);
    QVERIFY(Page().startsWith(QStringLiteral("The options")));
    Action("helpBack")->trigger();
    QCOMPARE(viewer_->Current(), 4);
    QVERIFY(!Action("helpBack")->isEnabled());
    Action("helpForward")->trigger();
    QCOMPARE(viewer_->Current(), 2);
    // A new step drops the steps ahead of it.
    Action("helpContents")->trigger();
    QCOMPARE(viewer_->Current(), 1);
    QVERIFY(!Action("helpForward")->isEnabled());
    Action("helpBack")->trigger();
    QCOMPARE(viewer_->Current(), 2);
    // A help call from the window is a step of the same history.
    viewer_->ShowTopic(QStringLiteral(TESSIMOR_HELP_FILE), 4);
    Action("helpBack")->trigger();
    QCOMPARE(viewer_->Current(), 2);
}

// Every row starts at topic 3, with 2 behind it and 5 ahead; the third column is the topic
// expected after the key, or 0 when the viewer must have closed.
void HelpViewerTest::keysStepAndClose_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("current");  // after the key; 0: the viewer closed
    QTest::newRow("Alt+Left steps back") << int(Qt::Key_Left) << int(Qt::AltModifier) << 2;
    QTest::newRow("Backspace steps back") << int(Qt::Key_Backspace) << 0 << 2;
    QTest::newRow("Alt+Right steps forward") << int(Qt::Key_Right) << int(Qt::AltModifier) << 5;
    QTest::newRow("Esc closes") << int(Qt::Key_Escape) << 0 << 0;
    QTest::newRow("Ctrl+W closes") << int(Qt::Key_W) << int(Qt::ControlModifier) << 0;
}

void HelpViewerTest::keysStepAndClose() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, current);
    viewer_->show();
    viewer_->activateWindow();
    // Keyboard shortcuts only reach an active window, so the test waits for activation before
    // sending any key.
    QVERIFY(QTest::qWaitForWindowActive(viewer_.get()));
    viewer_->ShowTopic(QStringLiteral(TESSIMOR_HELP_FILE), 2);
    Follow(3);
    Follow(5);
    viewer_->Back();  // at 3, with 2 behind and 5 ahead
    // The key goes to the browser widget, so each shortcut must work while the browser has the
    // focus.
    QTest::keyClick(viewer_->Browser(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (current == 0) {
        QVERIFY(!viewer_->isVisible());
    } else {
        QVERIFY(viewer_->isVisible());
        QCOMPARE(viewer_->Current(), current);
    }
}

// Walks the topics in the file's order: each topic except the first must link to the first topic
// and to the one before it, and each topic except the last must link to the one after it.
void HelpViewerTest::everyTopicLinksToTheContentsAndItsNeighbours() {
    HelpFile file;
    QString error;
    QVERIFY(file.Load(QStringLiteral(TESSIMOR_HELP_FILE), &error));
    const QList<int> contexts = file.Contexts();
    QVERIFY(contexts.size() >= 7);
    // Picks up the number of every topic link in the page's HTML, including the links the viewer
    // adds.
    const QRegularExpression link(QStringLiteral("href=\"topic:(\\d+)\""));
    for (qsizetype i = 0; i < contexts.size(); ++i) {
        viewer_->ShowTopic(QStringLiteral(TESSIMOR_HELP_FILE), contexts[i]);
        QSet<int> targets;
        for (const auto& match : link.globalMatch(viewer_->Browser()->toHtml())) {
            targets.insert(match.captured(1).toInt());
        }
        const QString topic = QString::number(contexts[i]);
        if (i > 0) {
            QVERIFY2(targets.contains(contexts.first()), qPrintable(topic));
            QVERIFY2(targets.contains(contexts[i - 1]), qPrintable(topic));
        }
        if (i + 1 < contexts.size()) {
            QVERIFY2(targets.contains(contexts[i + 1]), qPrintable(topic));
        }
        // Each of them opens its topic.
        for (int target : targets) {
            Follow(target);
            QCOMPARE(viewer_->Current(), target);
            QVERIFY(viewer_->windowTitle().endsWith(file.Find(target)->title));
            viewer_->Back();
        }
    }
}

void HelpViewerTest::howToUseLinksToTheOptionsLineEndsAndExample() {
    HelpFile file;
    QString error;
    QVERIFY(file.Load(QStringLiteral(TESSIMOR_HELP_FILE), &error));
    // The topic's HTML as stored in the file, so the neighbour links the viewer adds are not
    // counted here.
    const QString html = file.Find(4)->html;  // the file's own text, not the added links
    for (const char* title : {"The options", "Line ends", "An example"}) {
        bool linked = false;
        for (int context : file.Contexts()) {
            // A title counts as linked when some topic whose title starts with it is the target of
            // an href in topic 4's own text.
            linked = linked || (file.Find(context)->title.startsWith(QLatin1String(title)) &&
                                html.contains(QStringLiteral("href=\"topic:%1\"").arg(context)));
        }
        QVERIFY2(linked, title);
    }
}

}  // namespace tessimor

// QTEST_MAIN creates the application object the widgets need and runs the private slots in the
// order they are declared.
QTEST_MAIN(tessimor::HelpViewerTest)
#include "HelpViewerTest.moc"
