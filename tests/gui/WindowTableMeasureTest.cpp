// The preview of a table (Align Columns, Fill Columns Down) of a text too large to be measured
// at once: the measure on its own thread while the output list says so, the rows it brings
// (those a run writes), and what stops it: a change of option, another file, a run's
// translation, the window closing. The limit is lowered so that a few MiB stand for gigabytes.
#include <unistd.h>

#include <thread>

#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include "platform/ListBox.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GatedReads.h"
#include "tests/support/WindowFixture.h"
#include "window/frmTessimor.h"

namespace tessimor {
namespace {

constexpr std::uint64_t kAtOnce = 64u << 10;  // the tests' limit of a text measured at once
constexpr std::uint64_t kGate = 1u << 20;     // past the start a preview reads (256 KiB)

// Pairs "w<digit>", "<number>" for `bytes` bytes (at least 100), the widest pair last, so that
// the widths of every row are those of the text's end: "a-long-word", "123456", then a last
// line of a few "z" that makes the size exact.
QByteArray Table(std::size_t bytes) {
    QByteArray text;
    const QByteArray end = "a-long-word\n123456\n";
    // Each pair is at most 7 bytes: the last line gets 1 to 7 "z", narrower than the widest.
    for (int i = 1; static_cast<std::size_t>(text.size() + end.size()) + 9 <= bytes; ++i) {
        text += "w" + QByteArray::number(i % 10) + "\n" + QByteArray::number(i % 1000) + "\n";
    }
    text += end;
    text += QByteArray(static_cast<qsizetype>(bytes - text.size() - 1), 'z') + "\n";
    return text;
}

// The first `count` lines of `bytes`, without their line ends.
QStringList FirstLines(const QByteArray& bytes, int count) {
    QStringList lines;
    for (const QByteArray& line : bytes.split('\n')) {
        if (lines.size() == count) {
            break;
        }
        lines << QString::fromLatin1(line);
    }
    return lines;
}

}  // namespace

class WindowTableMeasureTest : public WindowFixture {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void aLargeTextsTableComesWhenMeasured_data();
    void aLargeTextsTableComesWhenMeasured();
    void aTextUpToTheLimitIsMeasuredAtOnce_data();
    void aTextUpToTheLimitIsMeasuredAtOnce();
    void anOptionChangedDuringTheMeasureStartsItAgain();
    void anotherTextOrTheWindowClosingStopsTheMeasure_data();
    void anotherTextOrTheWindowClosingStopsTheMeasure();
    void aRunDuringTheMeasureWritesAsAlways_data();
    void aRunDuringTheMeasureWritesAsAlways();

  private:
    ListBox* OutputList() { return Find<ListBox>("lstOutputText"); }
    // The first rows a run writes with the options as they are (into out.txt).
    QStringList RunsRows() {
        const QString output = folder_->filePath(QStringLiteral("out.txt"));
        SetText("txtOutputFileName", output);
        Start();
        return FirstLines(Read(output), 20);
    }
    // Holds the measure's reads at kGate and returns once its thread waits there.
    void HoldTheMeasureAtTheGate(const QString& path) {
        calls_.gateAt = kGate;
        Load(path);
        Find<QAction>("mnuOptionsAlignColumns")->trigger();
        QVERIFY(window_->Measuring());
        QTRY_VERIFY_WITH_TIMEOUT(calls_.reached, 60000);
    }
    // Carries out `act` on the window's thread, which waits for the measure's end; the gate is
    // opened from another thread once the window's thread is blocked, so that the measure is
    // stopped while its read waits.
    template <class Act>
    void OpenTheGateOnceBlockedIn(Act act) {
        std::thread opener([this] {
            WaitUntilBlocked(getpid());  // the window's thread: the process's first
            calls_.Open();
        });
        act();
        opener.join();
    }

    GatedReads calls_;
};

void WindowTableMeasureTest::init() {
    OpenWindow();
    calls_.Reset();
    window_->SetInputCalls(calls_);
    window_->SetMeasureAtOnceLimit(kAtOnce);
}

void WindowTableMeasureTest::cleanup() {
    calls_.Open();  // nothing may wait at the gate once the test is over
    CloseWindow();
}

void WindowTableMeasureTest::aLargeTextsTableComesWhenMeasured_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("firstRow");
    QTest::newRow("aligned") << QStringList{"mnuOptionsAlignColumns"}
                             << "w1" + QString(15, ' ') + "1";
    QTest::newRow("filled down") << QStringList{"mnuOptionsFillDown"} << QString();
    QTest::newRow("filled down and aligned, the measure started again")
        << QStringList{"mnuOptionsFillDown", "mnuOptionsAlignColumns"} << QString();
}

void WindowTableMeasureTest::aLargeTextsTableComesWhenMeasured() {
    QFETCH(QStringList, items);
    QFETCH(QString, firstRow);
    Load(Write(QStringLiteral("table.txt"), Table(3u << 20)));
    const QString description = OutputList()->accessibleDescription();
    QSignalSpy measured(window_.get(), &frmTessimor::PreviewMeasured);
    for (const QString& item : items) {
        Find<QAction>(item.toLatin1().constData())->trigger();
    }
    // The window has answered: the input rows are there, the output rows are being measured.
    QVERIFY(window_->Measuring());
    QCOMPARE(Rows("lstInputText").size(), 40);
    QCOMPARE(OutputList()->ListCount(), 0);
    QCOMPARE(OutputList()->StatusText(), QStringLiteral("Measuring the whole file..."));
    QCOMPARE(OutputList()->accessibleDescription(), OutputList()->StatusText());
    QVERIFY(measured.wait(60000));
    QCoreApplication::processEvents();
    QCOMPARE(measured.count(), 1);  // a measure started again does not signal twice
    QVERIFY(!window_->Measuring());
    QCOMPARE(OutputList()->StatusText(), QString());
    QCOMPARE(OutputList()->accessibleDescription(), description);
    const QStringList rows = Rows("lstOutputText");
    QCOMPARE(rows.size(), 20);
    if (!firstRow.isEmpty()) {
        QCOMPARE(rows.first(), firstRow);
    }
    QCOMPARE(RunsRows(), rows);
    QVERIFY(platform_->messages.empty());
}

void WindowTableMeasureTest::aTextUpToTheLimitIsMeasuredAtOnce_data() {
    QTest::addColumn<std::size_t>("bytes");
    QTest::addColumn<bool>("atOnce");
    QTest::newRow("small") << std::size_t{4096} << true;
    QTest::newRow("the limit") << std::size_t{kAtOnce} << true;
    QTest::newRow("a byte more") << std::size_t{kAtOnce + 1} << false;
}

void WindowTableMeasureTest::aTextUpToTheLimitIsMeasuredAtOnce() {
    QFETCH(std::size_t, bytes);
    QFETCH(bool, atOnce);
    Load(Write(QStringLiteral("table.txt"), Table(bytes)));
    QSignalSpy measured(window_.get(), &frmTessimor::PreviewMeasured);
    Find<QAction>("mnuOptionsAlignColumns")->trigger();
    QCOMPARE(window_->Measuring(), !atOnce);
    if (atOnce) {
        QCOMPARE(Rows("lstOutputText").first(), "w1" + QString(15, ' ') + "1");
        QCOMPARE(OutputList()->StatusText(), QString());
    } else {
        QVERIFY(measured.wait(60000));
    }
    QCOMPARE(Rows("lstOutputText").size(), 20);
    QCOMPARE(RunsRows(), Rows("lstOutputText"));
    QCoreApplication::processEvents();
    QCOMPARE(measured.count(), atOnce ? 0 : 1);
}

void WindowTableMeasureTest::anOptionChangedDuringTheMeasureStartsItAgain() {
    HoldTheMeasureAtTheGate(Write(QStringLiteral("table.txt"), Table(3u << 20)));
    QSignalSpy measured(window_.get(), &frmTessimor::PreviewMeasured);
    // Space Pad off: the pieces are joined without a separator.
    OpenTheGateOnceBlockedIn([this] { Find<QAbstractButton>("chkSpacePad")->click(); });
    QVERIFY(window_->Measuring());
    QCOMPARE(OutputList()->ListCount(), 0);
    QVERIFY(measured.wait(60000));
    QCoreApplication::processEvents();
    QCOMPARE(measured.count(), 1);  // the stopped measure brings nothing
    const QStringList rows = Rows("lstOutputText");
    QCOMPARE(rows.first(), "w1" + QString(14, ' ') + "1");
    QCOMPARE(RunsRows(), rows);
    QVERIFY(platform_->messages.empty());
}

void WindowTableMeasureTest::anotherTextOrTheWindowClosingStopsTheMeasure_data() {
    QTest::addColumn<QString>("then");
    QTest::newRow("another file") << QStringLiteral("load");
    QTest::newRow("closed") << QStringLiteral("close");
    QTest::newRow("destroyed") << QStringLiteral("destroy");
}

void WindowTableMeasureTest::anotherTextOrTheWindowClosingStopsTheMeasure() {
    QFETCH(QString, then);
    const QString other = Write(QStringLiteral("small.txt"), "a\n1\nbbb\n22\n");
    HoldTheMeasureAtTheGate(Write(QStringLiteral("table.txt"), Table(3u << 20)));
    QSignalSpy measured(window_.get(), &frmTessimor::PreviewMeasured);
    if (then == QLatin1String("load")) {
        OpenTheGateOnceBlockedIn([&] { Load(other); });
        QVERIFY(!window_->Measuring());
        QCOMPARE(Rows("lstOutputText"), QStringList({"a    1", "bbb 22"}));
        QCOMPARE(OutputList()->StatusText(), QString());
    } else if (then == QLatin1String("close")) {
        OpenTheGateOnceBlockedIn([this] { window_->close(); });
        QVERIFY(!window_->Measuring());
        QVERIFY(!window_->isVisible());
    } else {
        OpenTheGateOnceBlockedIn([this] { window_.reset(); });
        return;
    }
    QCoreApplication::processEvents();
    QCOMPARE(measured.count(), 0);
    QVERIFY(platform_->messages.empty());
}

void WindowTableMeasureTest::aRunDuringTheMeasureWritesAsAlways_data() {
    QTest::addColumn<bool>("translate");
    QTest::newRow("the measure goes on") << false;
    // The run's translation changes the text the measure reads: it is measured again after.
    QTest::newRow("translated, measured again") << true;
}

void WindowTableMeasureTest::aRunDuringTheMeasureWritesAsAlways() {
    QFETCH(bool, translate);
    const QByteArray text = Table(3u << 20);
    if (translate) {
        Find<QAbstractButton>("chkTranTo")->click();
    }
    HoldTheMeasureAtTheGate(Write(QStringLiteral("table.txt"), text));
    QSignalSpy measured(window_.get(), &frmTessimor::PreviewMeasured);
    calls_.Open();
    const QString output = folder_->filePath(QStringLiteral("out.txt"));
    SetText("txtOutputFileName", output);
    Start();
    QVERIFY(platform_->messages.empty());
    QCOMPARE(Text("txtLinesOut"), QString::number((text.count('\n') + 1) / 2));
    if (measured.count() == 0) {
        QVERIFY(measured.wait(60000));
    }
    QCoreApplication::processEvents();
    QCOMPARE(measured.count(), 1);
    QCOMPARE(Rows("lstOutputText"), FirstLines(Read(output), 20));
}

}  // namespace tessimor

QTEST_MAIN(tessimor::WindowTableMeasureTest)
#include "WindowTableMeasureTest.moc"
