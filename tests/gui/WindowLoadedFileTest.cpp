// The loaded file as the window holds it: the file kept open and read as it was loaded (after a
// rename over it or its removal, with a run's output over it), the question when it was changed
// in place, translations made to it, and a run on its own thread that Stop and Escape end with
// the output as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <limits>
#include <mutex>
#include <string>
#include <thread>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "engine/base/Encoding.h"
#include "engine/base/Expected.h"
#include "engine/base/InputBuffer.h"
#include "engine/base/MergeOptions.h"
#include "engine/base/MergeProgress.h"
#include "engine/input/LoadedText.h"
#include "engine/run/RunMerge.h"
#include "engine/sys/SystemCalls.h"
#include "engine/text/TranslateNonPrinting.h"
#include "engine/text/Utf8Translation.h"
#include "platform/CheckBox.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/GatedReads.h"
#include "tests/support/MemorySink.h"
#include "tests/support/WindowFixture.h"
#include "window/frmTessimor.h"

namespace tessimor {
namespace {

// `count` lines "line <n>" ended by CR LF: about 14 bytes each.
QByteArray Lines(int count) {
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        text += "line " + QByteArray::number(i) + "\r\n";
    }
    return text;
}

}  // namespace

class WindowLoadedFileTest : public WindowFixture {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void stopLeavesTheOutputAsItWas_data();
    void stopLeavesTheOutputAsItWas();
    void closingTheWindowStopsTheRunFirst();
    void aFileChangedInPlaceIsNotMergedSilently_data();
    void aFileChangedInPlaceIsNotMergedSilently();
    void aFileReplacedOrRemovedMergesAsLoaded_data();
    void aFileReplacedOrRemovedMergesAsLoaded();
    void translationsApplyInTurn_data();
    void translationsApplyInTurn();
    void aNewRunOverTheInputReplacesItAndMergesTheLoadedText();
    void anAppendRunToTheInputReadsTheLoadedLengthOnly();
    void anUnreadableBlockFailsTheRunLeavingTheOutput_data();
    void anUnreadableBlockFailsTheRunLeavingTheOutput();
    void onlyThePreviewsStartIsReadAtTheLoad();

  private:
    GatedReads calls_;
};

void WindowLoadedFileTest::init() {
    OpenWindow();
    calls_.Reset();
    window_->SetInputCalls(calls_);
}

void WindowLoadedFileTest::cleanup() {
    calls_.Open();
    CloseWindow();
}

void WindowLoadedFileTest::stopLeavesTheOutputAsItWas_data() {
    QTest::addColumn<bool>("escape");
    QTest::addColumn<bool>("append");
    QTest::addColumn<QByteArray>("before");  // the output before the run; empty: none
    for (const bool escape : {false, true}) {
        const char* how = escape ? "Escape" : "Stop";
        QTest::addRow("%s, new mode, no output yet", how) << escape << false << QByteArray();
        QTest::addRow("%s, new mode over an output", how)
            << escape << false << QByteArray("old\r\n");
        QTest::addRow("%s, append mode", how) << escape << true << QByteArray("old\r\n");
    }
}

void WindowLoadedFileTest::stopLeavesTheOutputAsItWas() {
    QFETCH(bool, escape);
    QFETCH(bool, append);
    QFETCH(QByteArray, before);
    SetText("txtQuorvalens", QStringLiteral("50"));          // far from the cap of output lines
    Load(Write(QStringLiteral("list.txt"), Lines(400000)));  // about 5.6 MiB
    SetAppend(append);
    const QString output = Text("txtOutputFileName");
    if (!before.isEmpty()) {
        Write(QStringLiteral("listMerge50.txt"), before);
    }
    const QString totalBefore = Text("txtTotalLinesOut");
    // The run reads its first blocks, then waits on a later one while the window is told to
    // stop: the run's thread meets the stop at its next block.
    calls_.gateAt = 3u << 20;
    auto* start = Find<QPushButton>("cmdStartTessimor");
    QString seenDuringRun;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (!calls_.reached) {
            return;
        }
        poll.stop();
        seenDuringRun = start->text() + (start->isEnabled() ? " enabled" : " disabled") +
                        (Find<QPushButton>("cmdInputFile")->isEnabled() ? " input" : "");
        if (escape) {
            QTest::keyClick(Find<QLineEdit>("txtOutputFileName"), Qt::Key_Escape);
        } else {
            start->click();
        }
        calls_.Open();
    });
    poll.start(2);
    Start();
    QCOMPARE(seenDuringRun, QStringLiteral("Stop enabled"));
    QCOMPARE(Read(output), before.isEmpty() ? QByteArray("<missing>") : before);
    QCOMPARE(window_->TotalOut(), 0);
    QCOMPARE(Text("txtTotalLinesOut"), totalBefore);
    QCOMPARE(Text("txtLinesOut"), QString());
    QCOMPARE(start->text(), QStringLiteral("Merge Again"));
    QVERIFY(Find<QPushButton>("cmdInputFile")->isEnabled());
    QVERIFY(!window_->Running());
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    QCOMPARE(platform_->messages.back().text,
             QStringLiteral("The merge was stopped. The output file was left as it was before "
                            "the merge, and the total is unchanged."));
    QVERIFY(!platform_->messages.back().runUnderWay);
    // The next run is a whole one.
    platform_->messages.clear();
    Start();
    QVERIFY2(platform_->messages.empty(), qPrintable(platform_->messages.front().text));
    QCOMPARE(Text("txtLinesOut"), QStringLiteral("8000"));
}

void WindowLoadedFileTest::closingTheWindowStopsTheRunFirst() {
    SetText("txtQuorvalens", QStringLiteral("50"));
    Load(Write(QStringLiteral("list.txt"), Lines(400000)));
    SetAppend(true);
    const QString output = Write(QStringLiteral("listMerge50.txt"), "old\r\n");
    calls_.gateAt = 3u << 20;
    // The close must stop the run while its read waits at the gate; the window's thread then
    // waits for the run's end, so the gate is opened from a thread of its own once the window's
    // thread is blocked inside the close. Opening it before the close would let the run finish.
    std::thread opener;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (calls_.reached) {
            poll.stop();
            opener = std::thread([this] {
                WaitUntilBlocked(getpid());  // the window's thread: the process's first
                calls_.Open();
            });
            window_->close();  // as the window manager's close button does
        }
    });
    poll.start(2);
    Start();
    if (opener.joinable()) {
        opener.join();
    }
    QVERIFY(!window_->Running());
    QVERIFY(!window_->isVisible());
    QCOMPARE(Read(output), QByteArray("old\r\n"));
    QVERIFY(platform_->messages.empty());  // shut-down, not a message about the stop
}

void WindowLoadedFileTest::aFileChangedInPlaceIsNotMergedSilently_data() {
    QTest::addColumn<bool>("sizeChanges");
    QTest::addColumn<bool>("loadAgain");
    QTest::newRow("longer, No") << true << false;
    QTest::newRow("longer, Yes") << true << true;
    QTest::newRow("same size, another time, Yes") << false << true;
}

void WindowLoadedFileTest::aFileChangedInPlaceIsNotMergedSilently() {
    QFETCH(bool, sizeChanges);
    QFETCH(bool, loadAgain);
    const QString path = Write(QStringLiteral("list.txt"), "a\r\nb\r\n");
    Load(path);
    const QString output = Text("txtOutputFileName");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));  // in place: the same file
        QVERIFY(file.write(sizeChanges ? QByteArray("x\r\ny\r\nz\r\n") : QByteArray("x\r\ny\r\n")) >
                0);
    }
    if (!sizeChanges) {
        const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
    }
    platform_->yesNoAnswers = {loadAgain};
    Start();
    QCOMPARE(platform_->questions.size(), std::size_t{1});
    QCOMPARE(platform_->questions.back().text,
             QStringLiteral("The input file %1 has changed since it was loaded. Load it again "
                            "and merge it?")
                 .arg(path));
    QVERIFY(platform_->questions.back().yesIsDefault);  // Return loads it again and merges
    QCOMPARE(Rows("lstOutputText"), loadAgain ? QStringList({"x y"}) : QStringList({"a b"}));
    const QByteArray merged = sizeChanges ? QByteArray("x y\r\nz \r\n") : QByteArray("x y\r\n");
    // Yes merges the file as it now reads; No merges nothing.
    QCOMPARE(Read(output), loadAgain ? merged : QByteArray("<missing>"));
    QVERIFY(platform_->messages.empty());
    if (loadAgain) {
        Start();  // the text loaded again is merged again without a question
        QCOMPARE(platform_->questions.size(), std::size_t{1});
        QCOMPARE(Read(output), merged);
    }
}

void WindowLoadedFileTest::aFileReplacedOrRemovedMergesAsLoaded_data() {
    QTest::addColumn<bool>("removed");
    QTest::newRow("replaced by a rename") << false;
    QTest::newRow("removed") << true;
}

void WindowLoadedFileTest::aFileReplacedOrRemovedMergesAsLoaded() {
    QFETCH(bool, removed);
    const QString path = Write(QStringLiteral("list.txt"), "a\r\nb\r\nc\r\n");
    Load(path);
    if (removed) {
        QVERIFY(QFile::remove(path));
    } else {
        const QString other = Write(QStringLiteral("new.txt"), "other text\r\n");
        QVERIFY(std::rename(QFile::encodeName(other).constData(),
                            QFile::encodeName(path).constData()) == 0);
    }
    Start();
    QVERIFY(platform_->questions.empty());
    QVERIFY(platform_->messages.empty());
    QCOMPARE(Read(Text("txtOutputFileName")), QByteArray("a b\r\nc \r\n"));
    Start();  // "Merge Again": the same text again
    QCOMPARE(Read(Text("txtOutputFileName")), QByteArray("a b\r\nc \r\n"));
}

void WindowLoadedFileTest::translationsApplyInTurn_data() {
    QTest::addColumn<QString>("firstSetting");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("secondSetting");
    QTest::addColumn<QString>("second");
    const QString utf8 = QStringLiteral("mnuCharactersUtf8");
    const QString bytes = QStringLiteral("mnuCharactersBytes");
    QTest::newRow("UTF-8: a printable replacement stays") << utf8 << "#" << utf8 << "*";
    QTest::newRow("Bytes: a printable replacement stays") << bytes << "#" << bytes << "*";
    QTest::newRow("Bytes: a non-printing replacement is replaced again")
        << bytes << QStringLiteral("\u00e9") << bytes << "*";
    QTest::newRow("Bytes, then UTF-8 of its replacement")
        << bytes << QStringLiteral("\u00e9") << utf8 << QStringLiteral("\u00b7");
    QTest::newRow("UTF-8, then Bytes of its replacement")
        << utf8 << QStringLiteral("\u00b7") << bytes << "*";
}

void WindowLoadedFileTest::translationsApplyInTurn() {
    QFETCH(QString, firstSetting);
    QFETCH(QString, first);
    QFETCH(QString, secondSetting);
    QFETCH(QString, second);
    const QByteArray original(
        "a\tb\r\n\xc3\xa9\x01"
        "c\xff\r\n\xc2\x85"
        "d\r\n");
    Load(Write(QStringLiteral("list.txt"), original));
    Find<CheckBox>("chkTranTo")->click();
    // What translating a copy held in memory, in place, gives after each run.
    auto translated = [](const std::string& text, const QString& setting, const QString& with) {
        if (setting == QStringLiteral("mnuCharactersBytes")) {
            std::string copy = text;
            TranslateNonPrinting(std::span<char>(copy), with.toLatin1().at(0));
            return copy;
        }
        Expected<InputBuffer> result = TranslateNonPrintingUtf8(text, with.toUtf8().toStdString());
        return std::string(result.value().view());
    };
    const std::string once = translated(original.toStdString(), firstSetting, first);
    const std::string twice = translated(once, secondSetting, second);
    auto merged = [](const std::string& text, const QString& setting) {
        MergeOptions options;
        options.encoding =
            setting == QStringLiteral("mnuCharactersBytes") ? Encoding::Bytes : Encoding::Utf8;
        options.outputPath = "unused";
        MemorySink sink;
        std::int64_t total = 0;
        MergeProgress silent;
        (void)RunMerge(text, options, sink, total, silent);
        return QByteArray::fromStdString(sink.bytes());
    };
    Find<QAction>(qPrintable(firstSetting))->trigger();
    SetText("txtTranChar", first);
    Start();
    QCOMPARE(Read(Text("txtOutputFileName")), merged(once, firstSetting));
    QCOMPARE(std::string(window_->InputText()), once);
    Find<QAction>(qPrintable(secondSetting))->trigger();
    SetText("txtTranChar", second);
    Start();
    QCOMPARE(Read(Text("txtOutputFileName")), merged(twice, secondSetting));
    QCOMPARE(std::string(window_->InputText()), twice);
    // The same translation again changes nothing; a run without one reads the text as it is.
    Start();
    QCOMPARE(std::string(window_->InputText()), twice);
    Find<CheckBox>("chkTranTo")->click();
    Start();
    QCOMPARE(Read(Text("txtOutputFileName")), merged(twice, secondSetting));
    // The original file is never changed.
    QCOMPARE(Read(folder_->filePath(QStringLiteral("list.txt"))), original);
}

void WindowLoadedFileTest::aNewRunOverTheInputReplacesItAndMergesTheLoadedText() {
    const QString path = Write(QStringLiteral("list.txt"), "a\r\nb\r\nc\r\n");
    Load(path);
    SetText("txtOutputFileName", path);
    platform_->yesNoAnswers = {true, true};
    Start();
    QCOMPARE(Read(path), QByteArray("a b\r\nc \r\n"));
    // Again: the text as loaded, not the file the first run made.
    Start();
    QCOMPARE(Read(path), QByteArray("a b\r\nc \r\n"));
    QCOMPARE(platform_->questions.size(), std::size_t{2});  // both "Replace the input file"
    QVERIFY(platform_->messages.empty());
}

void WindowLoadedFileTest::anAppendRunToTheInputReadsTheLoadedLengthOnly() {
    const QString path = Write(QStringLiteral("list.txt"), "a\r\nb\r\nc\r\n");
    Load(path);
    SetAppend(true);
    SetText("txtOutputFileName", path);
    Start();
    QCOMPARE(Read(path), QByteArray("a\r\nb\r\nc\r\na b\r\nc \r\n"));
    // The run's own change to the file is no change since the load: no question.
    Start();
    QVERIFY(platform_->questions.empty());
    QCOMPARE(Read(path), QByteArray("a\r\nb\r\nc\r\na b\r\nc \r\na b\r\nc \r\n"));
    QCOMPARE(window_->TotalOut(), 4);
}

void WindowLoadedFileTest::anUnreadableBlockFailsTheRunLeavingTheOutput_data() {
    QTest::addColumn<bool>("append");
    QTest::newRow("new mode") << false;
    QTest::newRow("append mode") << true;
}

void WindowLoadedFileTest::anUnreadableBlockFailsTheRunLeavingTheOutput() {
    QFETCH(bool, append);
    const QString path = Write(QStringLiteral("list.txt"), Lines(300000));  // about 4 MiB
    Load(path);
    SetAppend(append);
    const QString output = Write(QStringLiteral("listMerge2.txt"), "old\r\n");
    calls_.failAt = 2u << 20;
    Start();
    QCOMPARE(Read(output), QByteArray("old\r\n"));
    QCOMPARE(window_->TotalOut(), 0);
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    QCOMPARE(platform_->messages.back().text,
             QStringLiteral("The merge failed; the output file was left as it was:\r\nCannot "
                            "read '%1': Input/output error.")
                 .arg(path));
    QCOMPARE(Find<QPushButton>("cmdStartTessimor")->text(), QStringLiteral("Merge Again"));
}

void WindowLoadedFileTest::onlyThePreviewsStartIsReadAtTheLoad() {
    // Reading anything past the first read of a preview fails: the load and preview do not.
    calls_.failAt = LoadedText::kFirstPreviewRead;
    const QString path = Write(QStringLiteral("list.txt"), Lines(100000));  // about 1.3 MiB
    Load(path);
    QVERIFY(platform_->messages.empty());
    QCOMPARE(Rows("lstOutputText").size(), 20);
    QCOMPARE(Rows("lstOutputText").first(), QStringLiteral("line 0 line 1"));
    QCOMPARE(window_->InputLength(), QFileInfo(path).size());
}

}  // namespace tessimor

QTEST_MAIN(tessimor::WindowLoadedFileTest)
#include "WindowLoadedFileTest.moc"
