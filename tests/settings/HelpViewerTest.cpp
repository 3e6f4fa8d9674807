// The help viewer: the program's help file opened at a topic, its links, the installed place
// of the file, and the viewer's own report when there is no file to show.
#include <memory>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include "platform/HelpViewer.h"
#include "platform/QtPlatformServices.h"

namespace tessimor {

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

  private:
    QString Page() const { return viewer_->Browser()->toPlainText(); }

    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<HelpViewer> viewer_;
};

void HelpViewerTest::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    viewer_ = std::make_unique<HelpViewer>();
}

void HelpViewerTest::cleanup() {
    viewer_.reset();
    folder_.reset();
}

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
    viewer_->ShowTopic(QStringLiteral(TESSIMOR_HELP_FILE), context);
    QCOMPARE(viewer_->windowTitle(), QStringLiteral("Tessimor Help - ") + title);
    QVERIFY2(Page().startsWith(heading), qPrintable(Page()));
}

void HelpViewerTest::topicLinksOpenTheirTopic() {
    viewer_->ShowTopic(QStringLiteral(TESSIMOR_HELP_FILE), 1);
    emit viewer_->Browser()->anchorClicked(QUrl(QStringLiteral("topic:4")));
    QVERIFY(Page().startsWith(QStringLiteral("How to use Tessimor")));
    // A link to a topic that is not there says so and names it.
    emit viewer_->Browser()->anchorClicked(QUrl(QStringLiteral("topic:99")));
    QVERIFY2(Page().contains(QStringLiteral("has no topic 99")), qPrintable(Page()));
}

void HelpViewerTest::installedProgramFindsItsHelpInTheSharedFolder() {
    // <prefix>/bin/tessimor looks for bin/Tessimor.hlp; the file is in share/tessimor.
    QVERIFY(QDir().mkpath(folder_->path() + QStringLiteral("/bin")));
    QVERIFY(QDir().mkpath(folder_->path() + QStringLiteral("/share/tessimor")));
    const QString installed = folder_->path() + QStringLiteral("/share/tessimor/Tessimor.hlp");
    QVERIFY(QFile::copy(QStringLiteral(TESSIMOR_HELP_FILE), installed));
    const QString beside = folder_->path() + QStringLiteral("/bin/Tessimor.hlp");
    QCOMPARE(HelpViewer::ResolveHelpFile(beside), installed);
    viewer_->ShowTopic(beside, 4);
    QVERIFY(Page().startsWith(QStringLiteral("How to use Tessimor")));
    // A file beside the program comes first.
    QVERIFY(QFile::copy(QStringLiteral(TESSIMOR_HELP_FILE), beside));
    QCOMPARE(HelpViewer::ResolveHelpFile(beside), beside);
}

void HelpViewerTest::missingFileIsReportedInTheViewerAsPlainText() {
    const QString missing = folder_->path() + QStringLiteral("/<b>odd</b> & folder/Tessimor.hlp");
    viewer_->ShowTopic(missing, 4);
    QVERIFY2(Page().contains(missing), qPrintable(Page()));
    QVERIFY(Page().contains(QStringLiteral("cannot be shown")));
    QCOMPARE(viewer_->windowTitle(), QStringLiteral("Tessimor Help"));
    // A link clicked in the report goes nowhere.
    emit viewer_->Browser()->anchorClicked(QUrl(QStringLiteral("topic:1")));
    QVERIFY(Page().contains(missing));
}

void HelpViewerTest::unknownTopicIsReported() {
    viewer_->ShowTopic(QStringLiteral(TESSIMOR_HELP_FILE), 42);
    QVERIFY2(Page().contains(QStringLiteral("has no topic 42")), qPrintable(Page()));
}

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

}  // namespace tessimor

QTEST_MAIN(tessimor::HelpViewerTest)
#include "HelpViewerTest.moc"
