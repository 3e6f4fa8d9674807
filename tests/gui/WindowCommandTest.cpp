// The main window's commands and option handlers, driven through fake dialogs and message
// boxes on small files in a temporary folder.
#include <memory>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include "platform/CheckBox.h"
#include "platform/ListBox.h"
#include "platform/PathLabel.h"
#include "platform/RowGutter.h"
#include "platform/UpDown.h"
#include "settings/OptionSettings.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/WindowFixture.h"
#include "window/frmTessimor.h"

namespace tessimor {

// Each test gets its own window from init and loses it in cleanup; files are written to the
// fixture's temporary folder and dialogs and message boxes are answered by the fake platform.
class WindowCommandTest : public WindowFixture {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void loadingShowsTheFileAndItsPreview();
    void cancelledLoadChangesNothing();
    void emptyFileIsReportedAndChangesNothing();
    void inputErrorsLeaveTheWindowAsItWas_data();
    void inputErrorsLeaveTheWindowAsItWas();
    void previewCorrectsCountAndWidthBelowOne_data();
    void previewCorrectsCountAndWidthBelowOne();
    void previewWithNothingLoadedChangesNothing();
    void busyFlagSkipsThePreviewItsOwnCorrectionAsksFor();
    void failedOptionPreviewIsReportedAndLaterPreviewsWork();
    void theCountTypedOrSteppedRefreshesThePreviewAndTheName();
    void translationControlsFollowTranToAndSpace();
    void replacementBoxKeepsOnlyItsFirstCharacter();
    void appendShowsAndHidesTheTotalKeepingIt();
    void startWritesTheOutputAndShowsTheCounts();
    void duringARunTheFileCommandsAreDisabledAndStartStops();
    void appendRunsAddUpAndANewRunStartsAgain();
    void runStoppedAtTheCapSaysSoAndCountsOn();
    void withoutClassicLimitsEveryLineIsMerged();
    void translationRewritesTheLoadedTextAndThePreview_data();
    void translationRewritesTheLoadedTextAndThePreview();
    void outputThatCannotBeWrittenIsReported();
    void startWithACountBeyond16BitsWritesNothing();
    void outputOverTheInputAsksFirst_data();
    void outputOverTheInputAsksFirst();
    void countersAreReadOnly();
    void keysGiveTheCommands();
    void guttersNumberTheRowsSeenAndWideRowsShowATooltip();
    void outputFileCommandNamesTheFile();
    void helpCommandsOpenTheirTopics();
    void aboutBoxShowsTheVersion();
    void exitClosesTheWindow_data();
    void exitClosesTheWindow();
};

void WindowCommandTest::init() {
    OpenWindow();
}

void WindowCommandTest::cleanup() {
    CloseWindow();
}

void WindowCommandTest::loadingShowsTheFileAndItsPreview() {
    // Five CR LF lines, 15 bytes.
    const QString path = Write(QStringLiteral("list.txt"), "a\r\nb\r\nc\r\nd\r\ne\r\n");
    // A counter value set before the load, to show that loading empties it.
    SetText("txtLinesIn", QStringLiteral("7"));
    Load(path);

    QCOMPARE(platform_->requests.size(), std::size_t{1});
    const OpenFileRequest& request = platform_->requests[0];
    // The fake records what the open dialog was asked to show.
    QCOMPARE(request.title, QStringLiteral("Quorvalen File Dialog"));
    QCOMPARE(request.qtFilter, QStringLiteral("Text Files (*.txt);;All Files (*.*)"));
    QVERIFY(request.mustExist);
    QCOMPARE(request.acceptLabel, QStringLiteral("Open"));
    QCOMPARE(window_->windowTitle(), QStringLiteral("Tessimor - ") + path);
    QCOMPARE(Find<QLabel>("lblInputFileName")->text(), path);
    // The proposed name is the input's stem, Merge and the count 2, with the input's extension:
    // list.txt gives listMerge2.txt.
    QCOMPARE(Text("txtOutputFileName"), folder_->filePath(QStringLiteral("listMerge2.txt")));
    const auto* start = Find<QPushButton>("cmdStartTessimor");
    QVERIFY(start->isEnabled());
    QCOMPARE(start->text(), QStringLiteral("Start Merge"));
    QCOMPARE(Rows("lstInputText"), QStringList({"a", "b", "c", "d", "e"}));
    // Five lines at count 2; the preview shows the two full groups.
    QCOMPARE(Rows("lstOutputText"), QStringList({"a b", "c d"}));
    for (const char* counter : {"txtLinesIn", "txtLinesOut", "txtTotalLinesOut"}) {
        QCOMPARE(Text(counter), QString());
    }
    // The dialog moved the current folder to the file's; the next dialog starts there.
    QCOMPARE(QDir::currentPath(), QDir(folder_->path()).canonicalPath());
    QCOMPARE(window_->Dialog().InitDir(), QDir::currentPath());
    // The pointer shapes set during the load and its preview, in the order they were set.
    QCOMPARE(platform_->pointers,
             std::vector<PointerShape>({PointerShape::Hourglass, PointerShape::ArrowHourglass,
                                        PointerShape::Default, PointerShape::Default}));
    QVERIFY(platform_->messages.empty());
    // 5 lines of 3 bytes each.
    QCOMPARE(window_->InputLength(), 15);
}

void WindowCommandTest::cancelledLoadChangesNothing() {
    Load(Write(QStringLiteral("list.txt"), "a\r\nb\r\n"));
    const QString caption = window_->windowTitle();
    // The next dialog is cancelled.
    platform_->Cancel();
    Find<QPushButton>("cmdInputFile")->click();
    // A cancelled load leaves the earlier file loaded and ready to merge.
    QVERIFY(Find<QPushButton>("cmdStartTessimor")->isEnabled());
    QVERIFY(Find<QAction>("mnuFileStart")->isEnabled());
    QCOMPARE(Rows("lstOutputText"), QStringList({"a b"}));
    QCOMPARE(window_->windowTitle(), caption);
    QCOMPARE(platform_->pointer, PointerShape::Default);
    // The dialog shows the name it held last.
    QCOMPARE(platform_->requests.back().fileName, folder_->filePath(QStringLiteral("list.txt")));
    Load(Write(QStringLiteral("other.txt"), "x\r\ny\r\n"));
    QVERIFY(Find<QPushButton>("cmdStartTessimor")->isEnabled());
    QCOMPARE(Rows("lstOutputText"), QStringList({"x y"}));
}

void WindowCommandTest::emptyFileIsReportedAndChangesNothing() {
    const QString full = Write(QStringLiteral("full.txt"), "a\r\nb\r\n");
    // Loaded and merged first, so the window has a caption, a name, rows and counters to compare
    // with after the failed load.
    Load(full);
    Start();
    const QString caption = window_->windowTitle();
    const QString output = Text("txtOutputFileName");
    const QStringList inputRows = Rows("lstInputText");
    const QStringList outputRows = Rows("lstOutputText");
    const QStringList counters = {Text("txtLinesIn"), Text("txtLinesOut"),
                                  Text("txtTotalLinesOut")};
    const QString empty = Write(QStringLiteral("empty.txt"), "");
    Load(empty);
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    const FakePlatform::Message& message = platform_->messages[0];
    // The message names the empty file and is shown with no icon.
    QCOMPARE(message.text, empty + QStringLiteral(" input file has no data"));
    QCOMPARE(message.title, QStringLiteral("Tessimor"));
    QCOMPARE(message.icon, MessageIcon::None);
    // The hourglass is up while the message is shown and the default pointer is back after it.
    QCOMPARE(message.pointer, PointerShape::Hourglass);
    QCOMPARE(platform_->pointer, PointerShape::Default);
    // Everything shows the file loaded before, which the start button (and Ctrl+Return) merges.
    const auto* start = Find<QPushButton>("cmdStartTessimor");
    QVERIFY(start->isEnabled());
    QVERIFY(Find<QAction>("mnuFileStart")->isEnabled());
    // The label stays Merge Again from the run above.
    QCOMPARE(start->text(), QStringLiteral("Merge Again"));
    QCOMPARE(window_->windowTitle(), caption);
    QCOMPARE(Find<PathLabel>("lblInputFileName")->text(), full);
    QCOMPARE(Find<PathLabel>("lblInputFileName")->accessibleDescription(), full);
    QCOMPARE(Text("txtOutputFileName"), output);
    QCOMPARE(Rows("lstInputText"), inputRows);
    QCOMPARE(Rows("lstOutputText"), outputRows);
    QCOMPARE(QStringList({Text("txtLinesIn"), Text("txtLinesOut"), Text("txtTotalLinesOut")}),
             counters);
    // Still the 6 bytes of the earlier file.
    QCOMPARE(window_->InputLength(), 6);
    QCOMPARE(platform_->endProgramCalls, 0);
    // Ctrl+Return from the count box starts a run of the earlier file.
    QTest::keyClick(Find<QWidget>("txtQuorvalens"), Qt::Key_Return, Qt::ControlModifier);
    WaitForRun();
    // The run adds no message.
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    // Two lines at count 2 give one row, keeping the CR LF end.
    QCOMPARE(Read(output), QByteArray("a b\r\n"));
}

void WindowCommandTest::inputErrorsLeaveTheWindowAsItWas_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("reason");
    // An empty byte array means the file is never written, so the path does not exist.
    QTest::newRow("a file that cannot be opened") << "missing.txt" << QByteArray() << "2"
                                                  << "Cannot open '%1': No such file or directory.";
    QTest::newRow("a path without any dot")
        << "nodot" << QByteArray("a\r\n") << "2"
        << "Cannot derive an output name from '%1': the file name has no \".\".";
    // The count is set before the load, so the error comes from the preview built by the load.
    QTest::newRow("a count beyond 16 bits in the preview")
        << "list.txt" << QByteArray("a\r\n") << "40000"
        << "The line count 40000 is outside the range 1 to 32766.";
    // Under classic limits a line may have at most 32767 bytes.
    QTest::newRow("a line longer than 32767 bytes in the preview")
        << "long.txt" << QByteArray(40000, 'x').append("\r\n") << "2"
        << "Input line 1 has 40000 bytes, more than the 32767 a line may have. Turn off Options "
           "> Classic Limits to load lines of any length.";
}

void WindowCommandTest::inputErrorsLeaveTheWindowAsItWas() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, count);
    QFETCH(QString, reason);
    SetClassicLimits(true);  // the limits of two of the rows
    const QString good = Write(QStringLiteral("good.txt"), "a\r\nb\r\nc\r\nd\r\n");
    Load(good);
    const QString caption = window_->windowTitle();
    const QString output = Text("txtOutputFileName");
    const QStringList inputRows = Rows("lstInputText");
    const QStringList outputRows = Rows("lstOutputText");
    SetText("txtQuorvalens", count);
    const QString path = bytes.isEmpty() ? folder_->filePath(name) : Write(name, bytes);
    Load(path);
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    const FakePlatform::Message& message = platform_->messages[0];
    QCOMPARE(message.title, QStringLiteral("Input Error"));
    QCOMPARE(message.icon, MessageIcon::Exclamation);
    // The reason with the path filled in, then a second line naming the file.
    QCOMPARE(message.text, reason.arg(path) + QStringLiteral("\r\nError Inputting ") + path +
                               QStringLiteral("\r\n"));
    QCOMPARE(platform_->endProgramCalls, 0);
    // Everything shows the file loaded before, which a run still merges.
    QCOMPARE(window_->windowTitle(), caption);
    QCOMPARE(Find<PathLabel>("lblInputFileName")->text(), good);
    QCOMPARE(Text("txtOutputFileName"), output);
    QCOMPARE(Rows("lstInputText"), inputRows);
    QCOMPARE(Rows("lstOutputText"), outputRows);
    // The held text is still the good file's bytes.
    QCOMPARE(window_->InputText(), std::string_view("a\r\nb\r\nc\r\nd\r\n"));
    QVERIFY(Find<QPushButton>("cmdStartTessimor")->isEnabled());
    QCOMPARE(platform_->pointer, PointerShape::Default);
    // Set back to 2, since the count row left 40000 in the box.
    SetText("txtQuorvalens", QStringLiteral("2"));
    Start();
    // The earlier file still merges: four lines in two rows.
    QCOMPARE(Read(output), QByteArray("a b\r\nc d\r\n"));
}

void WindowCommandTest::previewCorrectsCountAndWidthBelowOne_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    // Two boxes times three texts give six rows.
    for (const char* box : {"txtQuorvalens", "txtMinWidth"}) {
        for (const char* text : {"0", "-3", "abc"}) {
            QTest::addRow("%s holding %s becomes 1", box, text) << box << text;
        }
    }
}

void WindowCommandTest::previewCorrectsCountAndWidthBelowOne() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    // Three lines, the middle one empty.
    Load(Write(QStringLiteral("list.txt"), "ab\r\n\r\ncd\r\n"));
    (void)Find<CheckBox>("chkMinWidth")->SetValue(1);
    SetText("txtMinWidth", QStringLiteral("3"));
    // Set by the program, so nothing handles it until the check box change below asks for a
    // preview, which corrects the box.
    window_->findChild<QLineEdit*>(box)->setText(text);
    (void)Find<CheckBox>("chkSpacePad")->SetValue(0);  // asks for a preview
    QCOMPARE(window_->findChild<QLineEdit*>(box)->text(), QStringLiteral("1"));
    if (box == QLatin1String("txtQuorvalens")) {
        // At count 1 each line is its own row padded to width 3, the empty line to three spaces.
        QCOMPARE(Rows("lstOutputText"), QStringList({"ab ", "   ", "cd "}));
    } else {
        // At width 1 only the empty line needs padding, to one space; at count 2 with Space Pad
        // off, the preview shows the one full group, "ab" joined to the padded empty line.
        QCOMPARE(Rows("lstInputText"), QStringList({"ab", " ", "cd"}));
        QCOMPARE(Rows("lstOutputText"), QStringList({"ab "}));
    }
    QVERIFY(!window_->Busy());
    QCOMPARE(platform_->pointer, PointerShape::Default);
    QVERIFY(platform_->messages.empty());
}

void WindowCommandTest::previewWithNothingLoadedChangesNothing() {
    // Zero stays uncorrected here, since with nothing loaded no preview is built.
    SetText("txtQuorvalens", QStringLiteral("0"));
    QVERIFY(window_->ShowPreview().ok());
    (void)Find<CheckBox>("chkSpacePad")->SetValue(0);
    QCOMPARE(Text("txtQuorvalens"), QStringLiteral("0"));
    // No pointer change: no preview was built.
    QVERIFY(platform_->pointers.empty());
}

void WindowCommandTest::busyFlagSkipsThePreviewItsOwnCorrectionAsksFor() {
    Load(Write(QStringLiteral("list.txt"), "a\r\nb\r\n"));
    SetText("txtMinWidth", QStringLiteral("0"));  // a preview that corrects it to "1"
    platform_->pointers.clear();
    // The correction sets the box to "1" while its own preview is still running.
    SetText("txtMinWidth", QStringLiteral("-5"));
    QCOMPARE(Text("txtMinWidth"), QStringLiteral("1"));
    // One preview: the change raised by its own correction found the busy flag set.
    QCOMPARE(platform_->pointers,
             std::vector<PointerShape>({PointerShape::ArrowHourglass, PointerShape::Default}));
    QVERIFY(!window_->Busy());
}

void WindowCommandTest::failedOptionPreviewIsReportedAndLaterPreviewsWork() {
    // Classic limits bound the minimum width to 32767.
    SetClassicLimits(true);
    Load(Write(QStringLiteral("list.txt"), "a\r\nb\r\n"));
    SetText("txtMinWidth", QStringLiteral("99999"));
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    QCOMPARE(platform_->messages[0].text,
             QStringLiteral("The preview cannot be shown:\r\nThe minimum line width 99999 is "
                            "outside the range 1 to 32767."));
    QCOMPARE(platform_->messages[0].icon, MessageIcon::Exclamation);
    QVERIFY(!window_->Busy());
    QCOMPARE(platform_->pointer, PointerShape::Default);
    // A failed preview is reported and the program goes on.
    QCOMPARE(platform_->endProgramCalls, 0);
    SetText("txtMinWidth", QStringLiteral("5"));
    QCOMPARE(Rows("lstOutputText"), QStringList({"a b"}));
    // The later preview built normally and added no message.
    QCOMPARE(platform_->messages.size(), std::size_t{1});
}

void WindowCommandTest::theCountTypedOrSteppedRefreshesThePreviewAndTheName() {
    Load(Write(QStringLiteral("list.txt"), "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\n"));
    // %1 takes the count the name should carry.
    const QString merge = folder_->filePath(QStringLiteral("listMerge%1.txt"));
    QCOMPARE(Text("txtOutputFileName"), merge.arg(2));
    SetText("txtQuorvalens", QStringLiteral("3"));  // set by the program: no handling
    // Still the count-2 preview: a change made by the program is not handled.
    QCOMPARE(Rows("lstOutputText"), QStringList({"a b", "c d", "e f", "g h"}));
    // Typed: the preview and the proposed name follow at once.
    auto* count = Find<QLineEdit>("txtQuorvalens");
    count->setFocus();
    count->selectAll();
    QTest::keyClicks(count, QStringLiteral("4"));
    // Eight lines at count 4 give two rows of four.
    QCOMPARE(Rows("lstOutputText"), QStringList({"a b c d", "e f g h"}));
    QCOMPARE(Text("txtOutputFileName"), merge.arg(4));
    // Emptied while typing, it is not set to "1" until editing ends.
    QTest::keyClick(count, Qt::Key_Backspace);
    QCOMPARE(count->text(), QString());
    QTest::keyClicks(count, QStringLiteral("2"));
    // The name follows the retyped 2 at once.
    QCOMPARE(Text("txtOutputFileName"), merge.arg(2));
    QTest::keyClick(count, Qt::Key_Backspace);
    // Return ends editing with the box empty, which is corrected to 1: eight rows, and the name
    // carries 1.
    QTest::keyClick(count, Qt::Key_Return);
    QCOMPARE(count->text(), QStringLiteral("1"));
    QCOMPARE(Rows("lstOutputText").size(), 8);
    QCOMPARE(Text("txtOutputFileName"), merge.arg(1));
    // A count the run refuses leaves no preview.
    count->selectAll();
    QTest::keyClicks(count, QStringLiteral("40000"));
    QVERIFY(Rows("lstOutputText").isEmpty());
    // The typed count raises no message box.
    QVERIFY(platform_->messages.empty());
    count->selectAll();
    QTest::keyClicks(count, QStringLiteral("3"));
    // Eight lines at count 3 give the two full groups.
    QCOMPARE(Rows("lstOutputText"), QStringList({"a b c", "d e f"}));
    // Stepped with the arrows or the Up and Down keys: the same.
    QTest::mouseClick(Find<UpDown>("updUpDownLines")->findChild<QToolButton*>(QStringLiteral("up")),
                      Qt::LeftButton);
    QCOMPARE(Text("txtQuorvalens"), QStringLiteral("4"));
    QCOMPARE(Rows("lstOutputText"), QStringList({"a b c d", "e f g h"}));
    // The Down key in the count box steps it back to 3.
    QTest::keyClick(Find<QLineEdit>("txtQuorvalens"), Qt::Key_Down);
    QCOMPARE(Rows("lstOutputText"), QStringList({"a b c", "d e f"}));
    QCOMPARE(Text("txtOutputFileName"), merge.arg(3));
    // Once the user edits the name, it stays as the user left it.
    QTest::keyClicks(Find<QLineEdit>("txtOutputFileName"), QStringLiteral("x"));
    QTest::keyClick(count, Qt::Key_Up);
    QCOMPARE(Text("txtOutputFileName"), merge.arg(3) + QStringLiteral("x"));
}

void WindowCommandTest::translationControlsFollowTranToAndSpace() {
    auto* tranTo = Find<CheckBox>("chkTranTo");
    auto* space = Find<CheckBox>("chkTranSpace");
    // Builds a string of + and - for whether the Space check box, the replacement box and its
    // label are shown, in that order.
    auto shown = [this] {
        QString state;
        for (const char* name : {"chkTranSpace", "txtTranChar", "lblTranChar"}) {
            state += Find<QWidget>(name)->isHidden() ? QLatin1Char('-') : QLatin1Char('+');
        }
        return state;
    };
    QCOMPARE(shown(), QStringLiteral("---"));
    tranTo->click();
    QCOMPARE(shown(), QStringLiteral("+++"));
    space->click();
    // With Space on, the replacement box and its label are hidden, since a space is used.
    QCOMPARE(shown(), QStringLiteral("+--"));
    tranTo->click();
    // Tran To off hides all three, whatever Space holds.
    QCOMPARE(shown(), QStringLiteral("---"));
    tranTo->click();
    // Turned back on, Space is still checked, so the box stays hidden.
    QCOMPARE(shown(), QStringLiteral("+--"));
    space->click();
    QCOMPARE(shown(), QStringLiteral("+++"));
    // Only "equals 1" counts as on: a grayed "Tran to" hides, a grayed "Space" shows the box.
    (void)space->SetValue(2);
    QCOMPARE(shown(), QStringLiteral("+++"));
    (void)tranTo->SetValue(2);
    QCOMPARE(shown(), QStringLiteral("---"));
}

void WindowCommandTest::replacementBoxKeepsOnlyItsFirstCharacter() {
    auto* box = Find<QLineEdit>("txtTranChar");
    box->clear();
    // Text set by the program is cut to its first character too.
    box->setText(QStringLiteral("xyz"));
    QCOMPARE(box->text(), QStringLiteral("x"));
    box->clear();
    QCOMPARE(box->text(), QString());
    // The second typed character is refused.
    QTest::keyClicks(box, QStringLiteral("pq"));
    QCOMPARE(box->text(), QStringLiteral("p"));
}

void WindowCommandTest::appendShowsAndHidesTheTotalKeepingIt() {
    auto* append = Find<CheckBox>("chkAppendFile");
    auto* total = Find<QLineEdit>("txtTotalLinesOut");
    auto* label = Find<QLabel>("lblTotalLinesOut");
    append->click();
    QVERIFY(!total->isHidden() && !label->isHidden());
    // A total typed into the box while it shows.
    total->setText(QStringLiteral("12"));
    append->click();
    QVERIFY(total->isHidden() && label->isHidden());
    append->click();
    QVERIFY(!total->isHidden());
    // Hiding the total kept its text.
    QCOMPARE(total->text(), QStringLiteral("12"));
}

void WindowCommandTest::startWritesTheOutputAndShowsTheCounts() {
    // Five lines at count 2.
    Load(Write(QStringLiteral("list.txt"), "a\r\nb\r\nc\r\nd\r\ne\r\n"));
    platform_->pointers.clear();
    Start();
    // The last group has only "e", followed by the separator: three rows.
    QCOMPARE(Read(folder_->filePath(QStringLiteral("listMerge2.txt"))),
             QByteArray("a b\r\nc d\r\ne \r\n"));
    QCOMPARE(Text("txtLinesIn"), QStringLiteral("6"));
    QCOMPARE(Text("txtLinesOut"), QStringLiteral("3"));
    QCOMPARE(Text("txtTotalLinesOut"), QStringLiteral("3"));
    QCOMPARE(Find<QPushButton>("cmdStartTessimor")->text(), QStringLiteral("Merge Again"));
    for (const char* button : {"cmdStartTessimor", "cmdInputFile", "cmdOutputFile"}) {
        QVERIFY2(Find<QPushButton>(button)->isEnabled(), button);
    }
    QVERIFY(Find<QAction>("mnuFileInput")->isEnabled());
    QVERIFY(Find<QAction>("mnuFileOutput")->isEnabled());
    // The window answers during a run: the arrow with the hourglass, not the hourglass alone.
    QCOMPARE(platform_->pointers,
             std::vector<PointerShape>({PointerShape::ArrowHourglass, PointerShape::Default}));
    QVERIFY(platform_->messages.empty());
    // The progress bar is hidden again after the run.
    QVERIFY(Find<QProgressBar>("pbTranSpace")->isHidden());
    // The same text merges again, from its first line.
    Start();
    QCOMPARE(Read(folder_->filePath(QStringLiteral("listMerge2.txt"))),
             QByteArray("a b\r\nc d\r\ne \r\n"));
}

void WindowCommandTest::duringARunTheFileCommandsAreDisabledAndStartStops() {
    // 50 lines of 11 bytes: 550 bytes.
    Load(Write(QStringLiteral("list.txt"), QByteArray("some text\r\n").repeated(50)));
    // Tran To on, so the bar shows during the run.
    Find<CheckBox>("chkTranTo")->click();
    auto* start = Find<QPushButton>("cmdStartTessimor");
    auto* bar = Find<QProgressBar>("pbTranSpace");
    // What the window shows whenever a counter or the bar moves during the run.
    QStringList seen;
    // Appends one entry per change of the bar's value or the output counter: the start button's
    // text, which buttons and menu items are enabled, and the bar's state.
    auto record = [&] {
        QString state = start->text();
        for (const char* name : {"cmdStartTessimor", "cmdInputFile", "cmdOutputFile"}) {
            state += Find<QPushButton>(name)->isEnabled() ? QStringLiteral(" on")
                                                          : QStringLiteral(" off");
        }
        for (const char* name : {"mnuFileInput", "mnuFileOutput"}) {
            state +=
                Find<QAction>(name)->isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off");
        }
        state += bar->isHidden() ? QStringLiteral(" bar hidden")
                                 : QStringLiteral(" bar up to %1").arg(bar->maximum());
        seen << state;
    };
    connect(bar, &QProgressBar::valueChanged, this, record);
    connect(Find<QLineEdit>("txtLinesOut"), &QLineEdit::textChanged, this, record);
    Start();
    // The start button stays enabled, reading "Stop"; the bar shows how much was read.
    QCOMPARE(seen.first(), QStringLiteral("Stop on off off off off bar up to 550"));
    QCOMPARE(seen.last(), QStringLiteral("Stop on off off off off bar up to 550"));
    QCOMPARE(start->text(), QStringLiteral("Merge Again"));
    // 50 lines at count 2 give 25.
    QCOMPARE(Text("txtLinesOut"), QStringLiteral("25"));
}

void WindowCommandTest::appendRunsAddUpAndANewRunStartsAgain() {
    Load(Write(QStringLiteral("list.txt"), "a\r\nb\r\nc\r\nd\r\ne\r\n"));
    auto* append = Find<CheckBox>("chkAppendFile");
    append->click();
    // Five lines at count 2 write three rows per run; with append the total is 3, then 6.
    Start();
    QCOMPARE(Text("txtTotalLinesOut"), QStringLiteral("3"));
    Start();
    QCOMPARE(Text("txtTotalLinesOut"), QStringLiteral("6"));
    // The second run appended its rows after the first's.
    QCOMPARE(Read(Text("txtOutputFileName")), QByteArray("a b\r\nc d\r\ne \r\n").repeated(2));
    append->click();
    // Without append the file is replaced and the total restarts at this run's 3.
    Start();
    QCOMPARE(window_->TotalOut(), 3);
    append->click();
    // Showing the total again shows the 3 kept while it was hidden.
    QCOMPARE(Text("txtTotalLinesOut"), QStringLiteral("3"));
    // A new load empties the counters but keeps the running total.
    Load(Write(QStringLiteral("two.txt"), "x\r\ny\r\n"));
    QCOMPARE(Text("txtTotalLinesOut"), QString());
    Start();
    // Two lines at count 2 add one row to the kept 3, giving 4.
    QCOMPARE(Text("txtTotalLinesOut"), QStringLiteral("4"));
}

void WindowCommandTest::runStoppedAtTheCapSaysSoAndCountsOn() {
    SetClassicLimits(true);
    // 100000 lines of 3 bytes; at count 1 under classic limits the run stops at 99999 output
    // lines.
    Load(Write(QStringLiteral("many.txt"), QByteArray("x\r\n").repeated(100000)));
    SetText("txtQuorvalens", QStringLiteral("1"));
    // Append on, so the total sums the two runs below.
    Find<CheckBox>("chkAppendFile")->click();
    Start();
    QCOMPARE(Text("txtLinesOut"), QStringLiteral("99999"));
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    QCOMPARE(platform_->messages[0].text,
             QStringLiteral("The output stopped at 99999 lines: 99999 input lines were taken, "
                            "and the rest of the input was not written. Turn off Options > "
                            "Classic Limits to merge every line."));
    // The message is shown with the default pointer.
    QCOMPARE(platform_->messages[0].pointer, PointerShape::Default);
    // The run has ended while its message is shown: the session's end would save the settings.
    QVERIFY(!platform_->messages[0].runUnderWay);
    // A second capped run adds another 99999 lines: 199998.
    Start();
    // A total beyond 16 bits is shown as counted.
    QCOMPARE(Text("txtTotalLinesOut"), QStringLiteral("199998"));
}

// Options > Classic Limits, off on a first start: a long line loads, a count beyond 32766
// previews and runs, every line is written and counted whole; turned on, the preview is built
// again under the classic limits.
void WindowCommandTest::withoutClassicLimitsEveryLineIsMerged() {
    auto* classic = Find<QAction>("mnuOptionsClassicLimits");
    // Off both in the menu and in the stored settings.
    QVERIFY(!classic->isChecked());
    QVERIFY(!window_->CurrentSettings().options.Get(options::kClassicLimits).checked);

    const QByteArray longLine(40000, 'x');
    // A 40000-byte line, above the classic 32767, followed by a short line.
    Load(Write(QStringLiteral("long.txt"), longLine + "\r\nend\r\n"));
    QCOMPARE(platform_->messages.size(), std::size_t{0});
    // Two lines at count 2 give one preview row.
    QCOMPARE(Rows("lstOutputText").size(), 1);
    QVERIFY(Rows("lstOutputText")[0].startsWith(QStringLiteral("xxxx")));  // cut at the edge

    // 100000 is beyond the classic 32766 and is kept as typed.
    SetText("txtQuorvalens", QStringLiteral("100000"));
    QCOMPARE(Text("txtQuorvalens"), QStringLiteral("100000"));
    QCOMPARE(platform_->messages.size(), std::size_t{0});
    Start();
    QCOMPARE(platform_->messages.size(), std::size_t{0});
    // The count of lines in is the full 100000, though the file has 2.
    QCOMPARE(Text("txtLinesIn"), QStringLiteral("100000"));
    QCOMPARE(Text("txtLinesOut"), QStringLiteral("1"));
    QFile written(Text("txtOutputFileName"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The two lines are joined by one space, and each of the 99998 lines missing from the group of
    // 100000 adds one more space.
    QCOMPARE(written.readAll(), longLine + " end" + QByteArray(99998, ' ') + "\r\n");

    // 100001 lines at count 1: more than the classic cap, all written with no message.
    Load(Write(QStringLiteral("many.txt"), QByteArray("x\r\n").repeated(100001)));
    SetText("txtQuorvalens", QStringLiteral("1"));
    Start();
    QCOMPARE(platform_->messages.size(), std::size_t{0});
    QCOMPARE(Text("txtLinesOut"), QStringLiteral("100001"));
    // A run without append sets the total to its own count.
    QCOMPARE(Text("txtTotalLinesOut"), QStringLiteral("100001"));

    // Back under the classic limits, a count beyond them leaves no preview to show.
    SetText("txtQuorvalens", QStringLiteral("40000"));
    // With the limits off, 40000 still gives a preview.
    QVERIFY(!Rows("lstOutputText").isEmpty());
    // Turning the limits on rebuilds the preview, which reports the count out of range.
    classic->trigger();
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    QCOMPARE(platform_->messages[0].text,
             QStringLiteral("The preview cannot be shown:\r\nThe line count 40000 is outside "
                            "the range 1 to 32766."));
}

void WindowCommandTest::translationRewritesTheLoadedTextAndThePreview_data() {
    QTest::addColumn<int>("space");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QByteArray>("translated");
    // The tab and the non-ASCII byte become the replacement; the 0x1A byte is left in place.
    QTest::newRow("to the character in the box") << 0 << "#" << QByteArray("a#b\r\n#c\x1a\r\n");
    // A checked Space overrides the character in the box.
    QTest::newRow("to a space when Space is checked")
        << 1 << "#" << QByteArray("a b\r\n c\x1a\r\n");
    QTest::newRow("to a space when the box is empty") << 0 << "" << QByteArray("a b\r\n c\x1a\r\n");
}

void WindowCommandTest::translationRewritesTheLoadedTextAndThePreview() {
    QFETCH(int, space);
    QFETCH(QString, replacement);
    QFETCH(QByteArray, translated);
    // Ten bytes: a, tab, b, CR LF, one non-ASCII byte, c, 0x1A, CR LF.
    const QByteArray original(
        "a\tb\r\n\xe9"
        "c\x1a\r\n");
    const QString path = Write(QStringLiteral("list.txt"), original);
    Load(path);
    Find<CheckBox>("chkTranTo")->click();
    (void)Find<CheckBox>("chkTranSpace")->SetValue(space);
    SetText("txtTranChar", replacement);
    Start();
    // The held text itself now holds the translated bytes.
    QCOMPARE(QByteArray(window_->InputText().data(), window_->InputLength()), translated);
    // At count 2 the output row is the first line's three bytes, a space and the second line's
    // three bytes, which start at offset 5, after "a#b" and CR LF.
    QCOMPARE(Read(Text("txtOutputFileName")),
             translated.left(3) + ' ' + translated.mid(5, 3) + QByteArray("\r\n"));
    // The input file on disk is untouched.
    QCOMPARE(Read(path), original);
    const auto* bar = Find<QProgressBar>("pbTranSpace");
    QVERIFY(bar->isHidden());
    // The bar's maximum is the input's 10 bytes.
    QCOMPARE(bar->maximum(), original.size());
    // The preview is rebuilt: it shows the text as it now is.
    QCOMPARE(Rows("lstInputText").first(), QString::fromLatin1(translated.left(3)));
    QCOMPARE(Rows("lstOutputText").first(),
             QString::fromLatin1(translated.left(3) + ' ' + translated.mid(5, 3)));
}

void WindowCommandTest::outputThatCannotBeWrittenIsReported() {
    Load(Write(QStringLiteral("list.txt"), "a\r\nb\r\n"));
    // The folder does not exist, so the file cannot be created.
    const QString output = folder_->filePath(QStringLiteral("missing/out.txt"));
    SetText("txtOutputFileName", output);
    Start();
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    const QString text = platform_->messages[0].text;
    // The message names the file and carries the system's error text.
    QVERIFY2(text.contains(output) && text.contains(QStringLiteral("No such file or directory")),
             qPrintable(text));
    QCOMPARE(platform_->messages[0].icon, MessageIcon::Exclamation);
    for (const char* button : {"cmdStartTessimor", "cmdInputFile", "cmdOutputFile"}) {
        QVERIFY2(Find<QPushButton>(button)->isEnabled(), button);
    }
    QCOMPARE(platform_->pointer, PointerShape::Default);
    QVERIFY(!QFile::exists(output));
    // The failed run adds nothing to the total.
    QCOMPARE(window_->TotalOut(), 0);
    QCOMPARE(platform_->endProgramCalls, 0);
}

void WindowCommandTest::startWithACountBeyond16BitsWritesNothing() {
    SetClassicLimits(true);
    Load(Write(QStringLiteral("list.txt"), "a\r\nb\r\n"));
    // Beyond 32766 under classic limits, so the run refuses before writing.
    SetText("txtQuorvalens", QStringLiteral("40000"));
    Start();
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    QCOMPARE(platform_->messages[0].text,
             QStringLiteral("The line count 40000 is outside the range 1 to 32766. Nothing was "
                            "merged."));
    QVERIFY(!QFile::exists(Text("txtOutputFileName")));
    QVERIFY(Find<QPushButton>("cmdStartTessimor")->isEnabled());
    // A count below 1 is corrected to 1 before the run.
    SetText("txtQuorvalens", QStringLiteral("-2"));
    Start();
    QCOMPARE(Text("txtQuorvalens"), QStringLiteral("1"));
    // At count 1 each of the two lines is written as its own row.
    QCOMPARE(Read(Text("txtOutputFileName")), QByteArray("a\r\nb\r\n"));
}

void WindowCommandTest::outputOverTheInputAsksFirst_data() {
    QTest::addColumn<QString>("output");  // in the temporary folder
    QTest::addColumn<bool>("append");
    QTest::addColumn<bool>("asked");
    QTest::newRow("the same path") << "list.txt" << false << true;
    // link.txt is made below as a link to the input, so it names the same file.
    QTest::newRow("through a link") << "link.txt" << false << true;
    // Resolves through the sub folder made below back to the input.
    QTest::newRow("through another folder") << "sub/../list.txt" << false << true;
    // Appending leaves the input's bytes in place, so no question is asked.
    QTest::newRow("appending to it") << "list.txt" << true << false;
    QTest::newRow("another file") << "other.txt" << false << false;
}

void WindowCommandTest::outputOverTheInputAsksFirst() {
    QFETCH(QString, output);
    QFETCH(bool, append);
    QFETCH(bool, asked);
    const QByteArray original("a\r\nb\r\n");
    const QString input = Write(QStringLiteral("list.txt"), original);
    // The sub folder must exist for the sub/.. path to resolve.
    QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("sub")));
    QVERIFY(QFile::link(input, folder_->filePath(QStringLiteral("link.txt"))));
    Load(input);
    SetText("txtOutputFileName", folder_->filePath(output));
    (void)Find<CheckBox>("chkAppendFile")->SetValue(append ? 1 : 0);
    Start();  // the question, if any, is answered No
    QCOMPARE(platform_->questions.size(), std::size_t{asked ? 1u : 0u});
    if (!asked) {
        // Without a question the run went ahead, and its output is read back.
        QVERIFY(Read(folder_->filePath(output)) != "<missing>");
        return;
    }
    // The question names the output path as typed, not the resolved input.
    QCOMPARE(platform_->questions[0].text, QStringLiteral("Replace the input file ") +
                                               folder_->filePath(output) +
                                               QStringLiteral(" with the merged lines?"));
    // Answered No: the input stays as it was and nothing is counted.
    QCOMPARE(Read(input), original);
    QCOMPARE(Text("txtLinesOut"), QString());  // nothing ran
    QVERIFY(Find<QPushButton>("cmdStartTessimor")->isEnabled());
    // The next question is answered Yes.
    platform_->yesNoAnswers.push_back(true);
    Start();
    // The input is replaced by its merge: two lines joined into one row.
    QCOMPARE(Read(input), QByteArray("a b\r\n"));
}

void WindowCommandTest::countersAreReadOnly() {
    Load(Write(QStringLiteral("list.txt"), "a\r\nb\r\nc\r\nd\r\n"));
    Start();
    for (const char* name : {"txtLinesIn", "txtLinesOut", "txtTotalLinesOut"}) {
        auto* counter = Find<QLineEdit>(name);
        const QString shown = counter->text();
        counter->setFocus();
        // Typed characters and Backspace leave the text unchanged.
        QTest::keyClicks(counter, QStringLiteral("99"));
        QTest::keyClick(counter, Qt::Key_Backspace);
        QCOMPARE(counter->text(), shown);
        counter->selectAll();
        QCOMPARE(counter->selectedText(), shown);  // still selectable, to copy
    }
    // The accessible name joins the label and the value, here 4 lines in.
    QCOMPARE(Find<QLineEdit>("txtLinesIn")->accessibleName(), QStringLiteral("Lines In 4"));
}

void WindowCommandTest::keysGiveTheCommands() {
    window_->show();
    // Keys reach the shortcuts only in the active window.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    // Return presses the focused button.
    auto* help = Find<QPushButton>("cmdHelp");
    help->setFocus();
    QTest::keyClick(help, Qt::Key_Return);
    QCOMPARE(platform_->helpCalls.size(), std::size_t{1});
    // The shortcuts reach their commands from anywhere in the window.
    QTest::keyClick(Find<QWidget>("txtQuorvalens"), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(platform_->requests.size(), std::size_t{1});  // the input dialog, cancelled
    QTest::keyClick(Find<QWidget>("txtQuorvalens"), Qt::Key_O,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(platform_->requests.size(), std::size_t{2});
    // Ctrl+Shift+O opens the output file dialog, whose button reads Select.
    QCOMPARE(platform_->requests.back().acceptLabel, QStringLiteral("Select"));
    // Ctrl+Return starts only while the start button is enabled.
    QVERIFY(!Find<QAction>("mnuFileStart")->isEnabled());
    Load(Write(QStringLiteral("list.txt"), "a\r\nb\r\n"));
    QVERIFY(Find<QAction>("mnuFileStart")->isEnabled());
    // With a file loaded, the same shortcut starts a run.
    QTest::keyClick(Find<QWidget>("txtQuorvalens"), Qt::Key_Return, Qt::ControlModifier);
    WaitForRun();
    QCOMPARE(Find<QPushButton>("cmdStartTessimor")->text(), QStringLiteral("Merge Again"));
    QCOMPARE(Read(Text("txtOutputFileName")), QByteArray("a b\r\n"));
}

void WindowCommandTest::guttersNumberTheRowsSeenAndWideRowsShowATooltip() {
    QByteArray lines;
    for (int i = 1; i <= 150; ++i) {
        lines += "line " + QByteArray::number(i) + (i == 2 ? QByteArray(300, 'w') : "") + "\r\n";
    }
    SetText("txtQuorvalens", QStringLiteral("7"));
    Load(Write(QStringLiteral("list.txt"), lines));
    auto* list = Find<ListBox>("lstInputText");
    auto* gutter = Find<RowGutter>("lblInputLineNum");
    // With the count at 7, the input list holds 140 rows of the 150 lines.
    QCOMPARE(list->ListCount(), 140);
    list->scrollToBottom();
    const std::vector<RowGutter::Number> numbers = gutter->Numbers();
    // Enough numbers are shown at the bottom to check their placement.
    QVERIFY(numbers.size() >= 5);
    // Each number is its own row's, level with it.
    for (const RowGutter::Number& number : numbers) {
        // The number shown counts from 1; the model row from 0.
        const int row = number.text.toInt() - 1;
        const QRect seen = list->visualRect(list->model()->index(row, 0));
        const QPoint top = list->viewport()->mapTo(window_.get(), seen.topLeft());
        // Each number's top, mapped into window coordinates, equals its row's top.
        QCOMPARE(gutter->mapTo(window_.get(), number.place.topLeft()).y(), top.y());
    }
    QCOMPARE(numbers.back().text, QStringLiteral("140"));
    // A row wider than the list shows its whole text as a tooltip; a short one shows none.
    list->scrollToTop();
    auto tooltipAt = [list](int row) {
        const QRect seen = list->visualRect(list->model()->index(row, 0));
        // The tooltip event is sent straight to the viewport at the row's centre, as hovering
        // would raise it.
        QHelpEvent help(QEvent::ToolTip, seen.center(),
                        list->viewport()->mapToGlobal(seen.center()));
        QCoreApplication::sendEvent(list->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QVERIFY(tooltipAt(1).contains(QStringLiteral("line 2") + QString(300, QLatin1Char('w'))));
    QToolTip::hideText();
    // Waits until the tooltip has gone before asking about a short row.
    QTRY_VERIFY(!QToolTip::isVisible());
    QCOMPARE(tooltipAt(0), QString());
    // The wide row can be scrolled to its end: both lists (the output list holds it joined)
    // have a scroll bar, and the row numbers stay where they were, level with their rows.
    QVERIFY(list->horizontalScrollBar()->isVisible());
    QVERIFY(Find<ListBox>("lstOutputText")->horizontalScrollBar()->isVisible());
    const QRect gutterPlace = gutter->geometry();
    // Scrolled fully right.
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    QCOMPARE(gutter->geometry(), gutterPlace);
    const QRect last = list->visualRect(list->model()->index(1, 0));
    // After scrolling, the wide row's right end lies within two M widths of the viewport's right
    // edge.
    QVERIFY(last.right() <=
            list->viewport()->width() + list->fontMetrics().horizontalAdvance('M') * 2);
    // Still row 1 at the top: horizontal scrolling does not move the numbers.
    QCOMPARE(gutter->Numbers().front().text, QStringLiteral("1"));
    // A screen reader reads the whole row.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
    QVERIFY(face->child(1) != nullptr);
    // Child 1 is the wide row; its name holds the whole text.
    QVERIFY(face->child(1)->text(QAccessible::Name).endsWith(QString(300, QLatin1Char('w'))));
}

void WindowCommandTest::outputFileCommandNamesTheFile() {
    // Set before the dialog opens, so the dialog starts from it.
    SetText("txtOutputFileName", QStringLiteral("/data/out.txt"));
    platform_->Cancel();
    Find<QPushButton>("cmdOutputFile")->click();
    QCOMPARE(platform_->requests.back().fileName, QStringLiteral("/data/out.txt"));
    // An output file need not exist yet.
    QVERIFY(!platform_->requests.back().mustExist);
    // It names a file to write: its button says so.
    QCOMPARE(platform_->requests.back().acceptLabel, QStringLiteral("Select"));
    // Cancelling leaves the name as it was.
    QCOMPARE(Text("txtOutputFileName"), QStringLiteral("/data/out.txt"));
    const QString chosen = folder_->filePath(QStringLiteral("new.txt"));
    // The next dialog returns this path.
    platform_->Choose(chosen);
    Find<QAction>("mnuFileOutput")->trigger();
    QCOMPARE(Text("txtOutputFileName"), chosen);
    QVERIFY(platform_->messages.empty());
}

void WindowCommandTest::helpCommandsOpenTheirTopics() {
    Find<QPushButton>("cmdHelp")->click();
    Find<QAction>("mnuHelpTopics")->trigger();
    // F1 reaches the window only once it is active.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(window_.get(), Qt::Key_F1);
    QCOMPARE(platform_->helpCalls.size(), std::size_t{3});
    // The button and F1 open context 4, the Help menu's Topics context 1.
    QCOMPARE(platform_->helpCalls[0].context, 4);
    QCOMPARE(platform_->helpCalls[1].context, 1);
    QCOMPARE(platform_->helpCalls[2].context, 4);
    QCOMPARE(platform_->helpCalls[0].command, 1);
    QCOMPARE(platform_->helpCalls[0].helpFile, window_->Dialog().HelpFile());
}

void WindowCommandTest::aboutBoxShowsTheVersion() {
    Find<QAction>("mnuHelpAbout")->trigger();
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    QCOMPARE(platform_->messages[0].title, QStringLiteral("About Tessimor"));
    QCOMPARE(platform_->messages[0].icon, MessageIcon::None);
    // The lines are separated by CR, five in all.
    const QStringList lines = platform_->messages[0].text.split(QLatin1Char('\r'));
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0], QStringLiteral("Tessimor Ver 1.9  Build(30)"));
    QCOMPARE(lines[1], QStringLiteral("For Microsoft\u00AE Windows 95/98/ME/NT/2000/XP"));
    QVERIFY(lines[4].startsWith(QStringLiteral("Get updates at ")));
}

void WindowCommandTest::exitClosesTheWindow_data() {
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("the Exit button") << false;
    QTest::newRow("the File menu's Exit") << true;
}

void WindowCommandTest::exitClosesTheWindow() {
    QFETCH(bool, fromMenu);
    if (fromMenu) {
        Find<QAction>("mnuFileExit")->trigger();
    } else {
        Find<QPushButton>("cmdExit")->click();
    }
    // Either way the window is hidden, and the fake's end-program call is not made.
    QVERIFY(!window_->isVisible());
    QCOMPARE(platform_->endProgramCalls, 0);
}

}  // namespace tessimor

QTEST_MAIN(tessimor::WindowCommandTest)
#include "WindowCommandTest.moc"
