/*
 * Checks the help file the program ships, named by TESSIMOR_HELP_FILE, and the About text. Each
 * test loads its own HelpFile with Load, which returns false and fills the error string when it
 * fails, and then looks topics up by context number with Find, which gives null when there is no
 * such topic. Links between topics are checked through the same lookup, and the About text is
 * split into its lines.
 */
#include <QTemporaryDir>
#include <QTest>

#include "help/AboutText.h"
#include "help/HelpFile.h"

using tessimor::HelpFile;

class HelpTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs the test below once for each row, fetching the context number and the title
    // that context must open.
    void theShippedFileHasTheTopicsTheCommandsOpen_data() {
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("title");
        QTest::newRow("Topics opens the contents") << 1 << "Contents";
        QTest::newRow("How to use, F1 and Help") << 4 << "How to use Tessimor";
    }
    void theShippedFileHasTheTopicsTheCommandsOpen() {
        QFETCH(int, context);
        QFETCH(QString, title);
        HelpFile help;
        QString error;
        QVERIFY2(help.Load(QStringLiteral(TESSIMOR_HELP_FILE), &error), qPrintable(error));
        const HelpFile::Topic* topic = help.Find(context);
        QVERIFY(topic != nullptr);
        QCOMPARE(topic->title, title);
        QVERIFY(topic->html.contains(QStringLiteral("<h1>")));
        // First gives the Contents topic whichever context was looked up before.
        QCOMPARE(help.First()->title, QStringLiteral("Contents"));
    }

    void everyLinkNamesATopic() {
        HelpFile help;
        QString error;
        QVERIFY(help.Load(QStringLiteral(TESSIMOR_HELP_FILE), &error));
        const QRegularExpression link(QStringLiteral("href=\"topic:(\\d+)\""));
        // Contexts 1 to 7 must all exist, and every "topic:" link in their text must name a
        // context that Find knows; the failing link is printed.
        for (int context = 1; context <= 7; ++context) {
            QVERIFY(help.Find(context) != nullptr);
            for (const auto& match : link.globalMatch(help.Find(context)->html)) {
                QVERIFY2(help.Find(match.captured(1).toInt()) != nullptr,
                         qPrintable(match.captured(0)));
            }
        }
    }

    void aMissingOrEmptyFileIsReported() {
        QTemporaryDir dir;
        HelpFile help;
        QString error;
        const QString missing = dir.filePath(QStringLiteral("Tessimor.hlp"));
        QVERIFY(!help.Load(missing, &error));
        QVERIFY(error.contains(missing));
        QFile empty(missing);
        QVERIFY(empty.open(QIODevice::WriteOnly));
        // A file holding only a comment line loads no topics and fails as well, with its own
        // message.
        empty.write("# only a comment\n");
        empty.close();
        QVERIFY(!help.Load(missing, &error));
        QVERIFY(error.contains(QStringLiteral("no help topics")));
        QVERIFY(help.Find(1) == nullptr);
    }

    void aboutShowsTheVersionRecord() {
        QCOMPARE(tessimor::AboutTitle(), QStringLiteral("About Tessimor"));
        // The lines are separated by carriage returns, so a split gives exactly five.
        const QStringList lines = tessimor::AboutText().split(QLatin1Char('\r'));
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QStringLiteral("Tessimor Ver 1.9  Build(30)"));
        QCOMPARE(lines[1], QStringLiteral("For Microsoft\u00ae Windows 95/98/ME/NT/2000/XP"));
        QVERIFY(lines[2].endsWith(QLatin1Char('.')));
        QVERIFY(lines[3].startsWith(QStringLiteral("Copyright")));
        QVERIFY(lines[4].startsWith(QStringLiteral("Get updates at ")));
    }
};

QTEST_GUILESS_MAIN(HelpTest)
#include "HelpTest.moc"
