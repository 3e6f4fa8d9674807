// The Edit menu and the clipboard: pasted text as the input, the merged text onto the
// clipboard, rows of the lists copied; through QClipboard on the offscreen platform.
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "platform/CheckBox.h"
#include "platform/ListBox.h"
#include "platform/PathLabel.h"
#include "platform/UpDown.h"
#include "tests/support/WindowFixture.h"

namespace tessimor {

// Each test opens the window and sets the current folder and the clipboard in init, and clears the
// clipboard again in cleanup, so no test sees another's clipboard.
class WindowClipboardTest : public WindowFixture {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void pastedTextIsTheInput();
    void emptyClipboardChangesNothing_data();
    void emptyClipboardChangesNothing();
    void ctrlVInATextBoxPastesIntoIt();
    void copyOutputGivesTheBytesARunWrites_data();
    void copyOutputGivesTheBytesARunWrites();
    void copyOutputLeavesTheDocumentAndCountersAlone();
    void copyOutputAboveTheLimitIsRefused();
    void selectedRowsAreCopied();
    void theRunSignalsItsEndOnce();

  private:
    void SetClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }
    // Returns the clipboard's text as UTF-8 bytes, or empty when the clipboard holds no data, so
    // it compares directly with bytes read from a file.
    QByteArray ClipboardBytes() {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data != nullptr ? data->text().toUtf8() : QByteArray();
    }
    QString FirstMessage() const {
        // Used as the failure text of QVERIFY2; empty when no message was shown.
        return platform_->messages.empty() ? QString() : platform_->messages.front().text;
    }
    void Trigger(const char* item) { Find<QAction>(item)->trigger(); }
    // Edit > Copy Output, waiting for its run.
    void CopyOutput() {
        // The copy is carried out as a run, so its result is on the clipboard only after
        // WaitForRun.
        Trigger("mnuEditCopyOutput");
        WaitForRun();
    }
};

void WindowClipboardTest::init() {
    OpenWindow();
    // A pasted input has no file of its own, so its proposed output name is built in the current
    // folder, as the check further down shows.
    QDir::setCurrent(folder_->path());  // the folder last worked in
    QGuiApplication::clipboard()->clear();
}

void WindowClipboardTest::cleanup() {
    QGuiApplication::clipboard()->clear();
    CloseWindow();
}

void WindowClipboardTest::pastedTextIsTheInput() {
    // Four lines, the first with a non-ASCII character, which the run writes as UTF-8.
    SetClipboard(QStringLiteral("caf\u00e9\none\ntwo\nthree\n"));
    Trigger("mnuEditPasteInput");
    QVERIFY(platform_->messages.empty());
    QCOMPARE(window_->windowTitle(), QStringLiteral("Tessimor - Clipboard"));
    QCOMPARE(Find<PathLabel>("lblInputFileName")->text(), QStringLiteral("Clipboard"));
    // The input is named Clipboard, so the proposed name is ClipboardMerge plus the count 2.
    const QString output =
        QDir(QDir::currentPath()).filePath(QStringLiteral("ClipboardMerge2.txt"));
    QCOMPARE(QDir::cleanPath(Text("txtOutputFileName")), QDir::cleanPath(output));
    // Four lines at a count of 2 give two output rows.
    QCOMPARE(Rows("lstOutputText").size(), 2);
    QVERIFY(Find<QPushButton>("cmdStartTessimor")->isEnabled());
    QCOMPARE(Find<QPushButton>("cmdStartTessimor")->text(), QStringLiteral("Start Merge"));
    // The proposed name follows the line count, as a file's does.
    auto* arrows = Find<UpDown>("updUpDownLines");
    arrows->Step(1);
    QVERIFY(Text("txtOutputFileName").endsWith(QStringLiteral("ClipboardMerge3.txt")));
    // Stepped back so the run below uses a count of 2 and writes the name computed earlier.
    arrows->Step(-1);
    Start();
    QVERIFY2(platform_->messages.empty(), qPrintable(FirstMessage()));
    QCOMPARE(Read(output), QByteArray("caf\xc3\xa9 one\ntwo three\n"));
    // The clipboard changing afterwards changes nothing loaded; nothing of it has a name.
    SetClipboard(QStringLiteral("other\n"));
    // The held text was copied at paste time, so this run writes the same bytes again.
    Start();
    QCOMPARE(Read(output), QByteArray("caf\xc3\xa9 one\ntwo three\n"));
    // No file with this prefix is left in the temporary folder.
    QVERIFY(QDir(QDir::tempPath()).entryList({QStringLiteral("tessimor-paste-*")}).isEmpty());
}

void WindowClipboardTest::emptyClipboardChangesNothing_data() {
    QTest::addColumn<bool>("image");
    QTest::newRow("an empty clipboard") << false;
    QTest::newRow("a clipboard without text") << true;
}

void WindowClipboardTest::emptyClipboardChangesNothing() {
    QFETCH(bool, image);
    const QString path = Write(QStringLiteral("list.txt"), "a\nb\n");
    Load(path);
    const QString caption = window_->windowTitle();
    const QString output = Text("txtOutputFileName");
    // The second row puts only PNG data on the clipboard, with no text format for the paste to
    // take.
    if (image) {
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
        QGuiApplication::clipboard()->setMimeData(data);
    }
    Trigger("mnuEditPasteInput");
    // Both cases give exactly one message and leave everything as the earlier load left it.
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    QCOMPARE(platform_->messages[0].text,
             QStringLiteral("The clipboard holds no text to take as the input."));
    QCOMPARE(window_->windowTitle(), caption);
    QCOMPARE(Find<PathLabel>("lblInputFileName")->text(), path);
    QCOMPARE(Text("txtOutputFileName"), output);
    QCOMPARE(Rows("lstOutputText"), QStringList({"a b"}));
    QVERIFY(Find<QPushButton>("cmdStartTessimor")->isEnabled());
}

void WindowClipboardTest::ctrlVInATextBoxPastesIntoIt() {
    // Key clicks reach the window's shortcuts only once it is active.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    SetClipboard(QStringLiteral("pasted.txt"));
    auto* name = Find<QLineEdit>("txtOutputFileName");
    name->setFocus();
    name->clear();
    // With a line edit focused, Ctrl+V is the line edit's own paste, not the window's input
    // command.
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(name->text(), QStringLiteral("pasted.txt"));
    QCOMPARE(window_->windowTitle().contains(QStringLiteral("Clipboard")), false);
    // Elsewhere Ctrl+V takes the clipboard as the input.
    SetClipboard(QStringLiteral("x\ny\n"));
    auto* list = Find<ListBox>("lstInputText");
    list->setFocus();
    // A list has no paste of its own, so Ctrl+V reaches the window's Paste Input command.
    QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(window_->windowTitle(), QStringLiteral("Tessimor - Clipboard"));
    QCOMPARE(Rows("lstOutputText"), QStringList({"x y"}));
}

void WindowClipboardTest::copyOutputGivesTheBytesARunWrites_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("translate");
    // Three LF lines at count 2 leave the last group with a single line.
    QTest::newRow("LF lines, the last one alone") << QByteArray("a\nb\nc\n") << false;
    // CR LF line ends must come out in the copy just as the run writes them.
    QTest::newRow("CR LF lines") << QByteArray("a\r\nb\r\nc\r\nd\r\n") << false;
    QTest::newRow("translated control characters") << QByteArray("a\tb\nc\x01\n") << true;
}

void WindowClipboardTest::copyOutputGivesTheBytesARunWrites() {
    QFETCH(QByteArray, text);
    QFETCH(bool, translate);
    Load(Write(QStringLiteral("list.txt"), text));
    if (translate) {
        // The click turns Tran To on, so the copy and the run both translate the control
        // characters.
        Find<CheckBox>("chkTranTo")->click();
    }
    CopyOutput();
    QVERIFY2(platform_->messages.empty(), qPrintable(FirstMessage()));
    const QByteArray copied = ClipboardBytes();
    // The run writes the file the copy is compared with; the two must match byte for byte.
    Start();
    QCOMPARE(copied, Read(Text("txtOutputFileName")));
    QVERIFY(!copied.isEmpty());
}

void WindowClipboardTest::copyOutputLeavesTheDocumentAndCountersAlone() {
    Load(Write(QStringLiteral("list.txt"), "a\nb\nc\nd\n"));
    // Append on, so the total shows; it is 2 after this first run.
    SetAppend(true);
    Start();
    QCOMPARE(Text("txtTotalLinesOut"), QStringLiteral("2"));
    // Translation is switched on before copying, to show that a copy leaves none behind.
    Find<CheckBox>("chkTranTo")->click();
    const QStringList counters = {Text("txtLinesIn"), Text("txtLinesOut"),
                                  Text("txtTotalLinesOut")};
    const QByteArray output = Read(Text("txtOutputFileName"));
    CopyOutput();
    // Four lines at count 2, joined by a space in each row.
    QCOMPARE(ClipboardBytes(), QByteArray("a b\nc d\n"));
    // No file written, the counters and the total as they were, and no translation kept.
    QCOMPARE(Read(Text("txtOutputFileName")), output);
    QCOMPARE(QStringList({Text("txtLinesIn"), Text("txtLinesOut"), Text("txtTotalLinesOut")}),
             counters);
    QCOMPARE(window_->TotalOut(), 2);
    QVERIFY(window_->Document().Text().Translations().empty());
    // Still the label left by the earlier run: a copy does not count as a merge.
    QCOMPARE(Find<QPushButton>("cmdStartTessimor")->text(), QStringLiteral("Merge Again"));
}

void WindowClipboardTest::copyOutputAboveTheLimitIsRefused() {
    window_->SetClipboardLimit(1000);
    SetClipboard(QStringLiteral("before"));
    // 400 lines of five bytes; merged two to a row as "line line\n" 200 times, the text is also
    // 2000 bytes.
    Load(Write(QStringLiteral("list.txt"), QByteArray("line\n").repeated(400)));  // 2000 bytes
    CopyOutput();
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    // The whole text was merged before its size was looked at: the message gives it.
    QCOMPARE(platform_->messages[0].text,
             QStringLiteral("The merged text is 2.0 KiB (2,000 bytes), more than the 1,000 bytes "
                            "the clipboard takes. Nothing was copied; Start Merge writes it to "
                            "a file."));
    QCOMPARE(platform_->messages[0].icon, MessageIcon::Exclamation);
    // The refused copy left the earlier clipboard text in place.
    QCOMPARE(ClipboardBytes(), QByteArray("before"));
    Load(Write(QStringLiteral("list.txt"), QByteArray("line\n").repeated(400)));
    // Within the limit it is copied.
    window_->SetClipboardLimit(4000);
    // The same 2000 merged bytes now fall below the limit of 4000.
    CopyOutput();
    QCOMPARE(ClipboardBytes(), QByteArray("line line\n").repeated(200));
}

void WindowClipboardTest::selectedRowsAreCopied() {
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    Load(Write(QStringLiteral("list.txt"), "one\ntwo\nthree\nfour\nfive\nsix\n"));
    auto* list = Find<ListBox>("lstInputText");
    // ExtendedSelection gives the Ctrl and Shift click behaviour used below.
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    list->setFocus();
    // A click, then Ctrl+click and Shift+click, as in any list.
    const auto click = [&](int row, Qt::KeyboardModifiers keys) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, keys,
                          list->visualRect(list->model()->index(row, 0)).center());
    };
    click(0, Qt::NoModifier);
    click(2, Qt::ControlModifier);
    // Shift extends from the last clicked row 2 to row 4 and keeps row 0: rows 0, 2, 3 and 4.
    click(4, Qt::ShiftModifier);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    // Each copied row ends in a newline, in row order.
    QCOMPARE(ClipboardBytes(), QByteArray("one\nthree\nfour\nfive\n"));
    // Select All, then Copy, from the Edit menu.
    Trigger("mnuEditSelectAll");
    Trigger("mnuEditCopy");
    QCOMPARE(ClipboardBytes(), QByteArray("one\ntwo\nthree\nfour\nfive\nsix\n"));
    // The output list's rows, by the keys.
    auto* output = Find<ListBox>("lstOutputText");
    output->setFocus();
    QTest::keyClick(output, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(output, Qt::Key_C, Qt::ControlModifier);
    // The output list's rows are the merged rows, two lines each joined by a space.
    QCOMPARE(ClipboardBytes(), QByteArray("one two\nthree four\nfive six\n"));
    // The lists' context menu offers the same two items.
    QCOMPARE(list->contextMenuPolicy(), Qt::CustomContextMenu);
}

void WindowClipboardTest::theRunSignalsItsEndOnce() {
    Load(Write(QStringLiteral("list.txt"), "a\nb\n"));
    // The spy counts RunFinished from here on.
    QSignalSpy finished(window_.get(), &frmTessimor::RunFinished);
    Find<QPushButton>("cmdStartTessimor")->click();
    QVERIFY(window_->Running());  // the click returns with the run under way
    // While running, the start button reads Stop and stays usable; the copy and paste commands are
    // disabled.
    QCOMPARE(Find<QPushButton>("cmdStartTessimor")->text(), QStringLiteral("Stop"));
    QVERIFY(!Find<QAction>("mnuEditCopyOutput")->isEnabled());
    QVERIFY(!Find<QAction>("mnuEditPasteInput")->isEnabled());
    // Waits up to 120 seconds for the emission.
    QVERIFY(finished.wait(120000));
    QCOMPARE(finished.count(), 1);
    QVERIFY(!window_->Running());
    QVERIFY(Find<QAction>("mnuEditCopyOutput")->isEnabled());
    QCOMPARE(Read(Text("txtOutputFileName")), QByteArray("a b\n"));
    // A short pause lets any second emission arrive before the count is checked again.
    QTest::qWait(50);
    QCOMPARE(finished.count(), 1);
}

}  // namespace tessimor

QTEST_MAIN(tessimor::WindowClipboardTest)
#include "WindowClipboardTest.moc"
