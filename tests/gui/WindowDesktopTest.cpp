// The window on a Linux desktop: the line-end setting in the Options menu, files dropped on the
// window, and the command line that names a file to load.
#include <signal.h>

#include <memory>

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "platform/ListBox.h"
#include "settings/OptionSettings.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/WindowFixture.h"
#include "window/CommandLine.h"
#include "window/frmTessimor.h"

namespace tessimor {

// Every test slot runs against a fresh window: QtTest calls init before each slot, and before each
// data row of a data-driven slot, and calls cleanup after it. So no state carries over between
// rows except files on disk and the current directory.
class WindowDesktopTest : public WindowFixture {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void lineEndsMenuOffersThreeRadioItems();
    // QtTest pairs each `_data` slot with the slot of the same name without the suffix. It runs
    // that slot once per row, and QFETCH reads the row's columns by their names.
    void automaticItemShowsHowTheFileIsRead_data();
    void automaticItemShowsHowTheFileIsRead();
    void changingTheLineEndsRebuildsThePreview();
    void runWritesTheLineEndsOfTheSetting_data();
    void runWritesTheLineEndsOfTheSetting();
    void droppedFileIsLoadedAsAChosenOne_data();
    void droppedFileIsLoadedAsAChosenOne();
    void dropsOtherThanOneLocalFileAreRefused_data();
    void dropsOtherThanOneLocalFileAreRefused();
    void droppedFileThatCannotBeLoadedTakesTheInputErrorPath();
    void droppedEmptyFileIsReportedAsWithTheDialog();
    void noDropDuringARun();
    void commandLineIsRead_data();
    void commandLineIsRead();
    void fileOnTheCommandLineIsLoadedAfterStartup();
    void helpVersionAndUsageErrorsEndWithoutAWindow_data();
    void helpVersionAndUsageErrorsEndWithoutAWindow();
    void recentFilesListTheLastEightInputs();
    void sessionEndWhileIdleSavesTheSettings_data();
    void sessionEndWhileIdleSavesTheSettings();

  private:
    // Drags `urls` over the control `target` (then drops them when `drop`); returns whether
    // the drag was accepted. Queued work of the drop is done before returning.
    bool Drag(const QList<QUrl>& urls, const char* target, bool drop);
};

void WindowDesktopTest::init() {
    OpenWindow();
}

void WindowDesktopTest::cleanup() {
    CloseWindow();
}

// The enter event alone decides the answer. When `drop` is set, the drop is sent even after a
// refused enter. The refusal tests rely on this to check that a refused drop still changes
// nothing.
bool WindowDesktopTest::Drag(const QList<QUrl>& urls, const char* target, bool drop) {
    // A null target sends both events to the window itself rather than to one of its controls.
    QWidget* widget = target == nullptr ? window_.get() : Find<QWidget>(target);
    QMimeData data;
    data.setUrls(urls);
    // Because the data also carries text, a text box that takes plain-text drops would accept the
    // drag. The refusal test over txtOutputFileName rests on this.
    data.setText(QStringLiteral("dragged text"));  // file managers send the path as text too
    // Events are sent at the centre of the widget, in its own coordinates.
    const QPoint at = widget->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    const bool accepted = enter.isAccepted();
    if (drop) {
        QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                           Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &dropped);
        // A mismatch between the drag and the drop only logs a warning. The test's verdict still
        // rests on the returned enter result.
        if (dropped.isAccepted() != accepted) {
            qWarning("the drop was taken differently from the drag");
        }
        // Work the drop queued, such as loading the file, runs here. Without this step, callers
        // would check the window before the load had taken place.
        QCoreApplication::processEvents();
    }
    return accepted;
}

void WindowDesktopTest::lineEndsMenuOffersThreeRadioItems() {
    auto* menu = Find<QMenu>("mnuOptionsLineEnds");
    QCOMPARE(menu->title(), QStringLiteral("&Line Ends"));
    QStringList items;
    for (QAction* item : menu->actions()) {
        // Joining the object name and the caption lets one comparison pin the names, the captions
        // and their order together.
        items << item->objectName() + QLatin1Char('=') + item->text();
        QVERIFY(item->isCheckable());
        QVERIFY(item->actionGroup() != nullptr && item->actionGroup()->isExclusive());
    }
    QCOMPARE(items, QStringList({"mnuLineEndsAutomatic=&Automatic",
                                 "mnuLineEndsWindows=&Windows (CR, CR LF)",
                                 "mnuLineEndsUnix=&Unix (LF)"}));
    QVERIFY(Find<QAction>("mnuLineEndsAutomatic")->isChecked());
    // Triggering a checkable action in an exclusive group checks it and unchecks the other items.
    // The setting must follow the new check.
    Find<QAction>("mnuLineEndsUnix")->trigger();
    QVERIFY(Find<QAction>("mnuLineEndsUnix")->isChecked());
    QVERIFY(!Find<QAction>("mnuLineEndsAutomatic")->isChecked());
    QCOMPARE(window_->CurrentSettings().options.Get(options::kLineEnds), LineEnds::Unix);
}

// From these rows, the first line end seen decides the caption. An LF before any CR reads as Unix,
// and a CR first reads as Windows. For example, "a\nb\r\n" meets its LF first, so it reads as
// Unix. Text with no line end at all reads as Windows.
void WindowDesktopTest::automaticItemShowsHowTheFileIsRead_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("caption");
    QTest::newRow("LF") << QByteArray("a\nb\n") << "&Automatic (Unix, LF)";
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << "&Automatic (Windows, CR LF)";
    QTest::newRow("a lone CR") << QByteArray("a\rb\r") << "&Automatic (Windows, CR LF)";
    QTest::newRow("LF before the first CR") << QByteArray("a\nb\r\n") << "&Automatic (Unix, LF)";
    QTest::newRow("no line end at all") << QByteArray("abc") << "&Automatic (Windows, CR LF)";
}

void WindowDesktopTest::automaticItemShowsHowTheFileIsRead() {
    QFETCH(QByteArray, text);
    QFETCH(QString, caption);
    auto* automatic = Find<QAction>("mnuLineEndsAutomatic");
    QCOMPARE(automatic->text(), QStringLiteral("&Automatic"));
    // Write returns the path of the file it made, and that path goes straight to Load.
    Load(Write(QStringLiteral("list.txt"), text));
    QCOMPARE(automatic->text(), caption);
    // The caption tells what Automatic would read, whichever item is checked.
    Find<QAction>("mnuLineEndsWindows")->trigger();
    QCOMPARE(automatic->text(), caption);
    // An empty file loads nothing: the caption still tells of the text loaded before.
    Load(Write(QStringLiteral("empty.txt"), QByteArray()));
    QCOMPARE(automatic->text(), caption);
}

// The three lists below are worked through in the comment above, for the same bytes read both
// ways.
void WindowDesktopTest::changingTheLineEndsRebuildsThePreview() {
    // Unix: "a", "b" (its CR belongs to the line end), "c\rd"; Windows: "a\nb", "c"; the
    // last "d\n" has no CR, so Windows shows it in neither list.
    Load(Write(QStringLiteral("mixed.txt"), "a\nb\r\nc\rd\n"));
    QCOMPARE(Rows("lstInputText"), QStringList({"a", "b", "c\rd"}));
    QCOMPARE(Rows("lstOutputText"), QStringList({"a b"}));
    // The recorded pointer shapes are cleared so that only those set by the rebuild are compared.
    // The expected busy pointer, then the default one, shows a rebuild ran and restored the
    // pointer.
    platform_->pointers.clear();
    Find<QAction>("mnuLineEndsWindows")->trigger();
    QCOMPARE(Rows("lstInputText"), QStringList({"a\nb", "c"}));
    QCOMPARE(Rows("lstOutputText"), QStringList({"a\nb c"}));
    QCOMPARE(platform_->pointers,
             std::vector<PointerShape>({PointerShape::ArrowHourglass, PointerShape::Default}));
    // Once the rebuild returns, the window must no longer report itself busy.
    QVERIFY(!window_->Busy());
    Find<QAction>("mnuLineEndsUnix")->trigger();
    QCOMPARE(Rows("lstInputText"), QStringList({"a", "b", "c\rd"}));
    // Choosing the checked item again changes nothing and builds nothing.
    platform_->pointers.clear();
    Find<QAction>("mnuLineEndsUnix")->trigger();
    QVERIFY(platform_->pointers.empty());
}

// Lines are merged in pairs joined by a space, and an odd last line gets a trailing space. Each
// output line ends as the setting says. Five LF lines a to e give "a b", "c d" and "e ". Under
// Windows, "a\nb\n" holds no CR, so it is one line that keeps its LFs. Its merged form is that
// line, a space and CR LF.
void WindowDesktopTest::runWritesTheLineEndsOfTheSetting_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");
    QTest::newRow("Automatic reads LF as Unix")
        << "mnuLineEndsAutomatic" << QByteArray("a\nb\nc\nd\ne\n") << QByteArray("a b\nc d\ne \n");
    QTest::newRow("Unix on CR LF keeps the lines, writes LF")
        << "mnuLineEndsUnix" << QByteArray("a\r\nb\r\nc\r\n") << QByteArray("a b\nc \n");
    QTest::newRow("Windows on LF: one line without an end")
        << "mnuLineEndsWindows" << QByteArray("a\nb\n") << QByteArray("a\nb\n \r\n");
    QTest::newRow("Automatic reads CR LF as Windows")
        << "mnuLineEndsAutomatic" << QByteArray("a\r\nb\r\n") << QByteArray("a b\r\n");
}

void WindowDesktopTest::runWritesTheLineEndsOfTheSetting() {
    QFETCH(QString, item);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    // qPrintable yields a pointer into a temporary. That temporary lives until the end of the full
    // expression, so it stays valid throughout Find.
    Find<QAction>(qPrintable(item))->trigger();
    Load(Write(QStringLiteral("list.txt"), input));
    Start();
    QVERIFY(platform_->messages.empty());
    // The merged output lands in listMerge2.txt in the test folder, next to the input.
    QCOMPARE(Read(folder_->filePath(QStringLiteral("listMerge2.txt"))), output);
}

// An empty target means the drop lands on the window itself rather than on a control.
void WindowDesktopTest::droppedFileIsLoadedAsAChosenOne_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("on the window") << QString();
    QTest::newRow("on a text box, which keeps its text") << "txtQuorvalens";
    QTest::newRow("on the input list") << "lstInputText";
}

void WindowDesktopTest::droppedFileIsLoadedAsAChosenOne() {
    QFETCH(QString, target);
    // The file sits in a subfolder so the move of the current directory to the file's folder can
    // be seen.
    const QString path = Write(QStringLiteral("sub/list.txt"), "a\r\nb\r\nc\r\n");
    QVERIFY(
        Drag({QUrl::fromLocalFile(path)}, target.isEmpty() ? nullptr : qPrintable(target), true));
    QCOMPARE(Text("txtQuorvalens"), QStringLiteral("2"));
    // After a drop, the title, the file label, the output name and the preview must all match a
    // load of the same file.
    QCOMPARE(window_->windowTitle(), QStringLiteral("Tessimor - ") + path);
    QCOMPARE(Find<QLabel>("lblInputFileName")->text(), path);
    QCOMPARE(Text("txtOutputFileName"), folder_->filePath(QStringLiteral("sub/listMerge2.txt")));
    QCOMPARE(Rows("lstOutputText"), QStringList({"a b"}));
    QVERIFY(Find<QPushButton>("cmdStartTessimor")->isEnabled());
    QCOMPARE(Find<QPushButton>("cmdStartTessimor")->text(), QStringLiteral("Start Merge"));
    // As after a confirmed dialog: the folder moved, the next dialog starts there and holds
    // the file's name.
    QCOMPARE(QDir::currentPath(), QFileInfo(path).canonicalPath());
    QCOMPARE(window_->Dialog().InitDir(), QDir::currentPath());
    QCOMPARE(window_->Dialog().FileName(), path);
    // The fake platform records no requests, so the drop opened no dialog.
    QVERIFY(platform_->requests.empty());
    QVERIFY(platform_->messages.empty());
    QCOMPARE(platform_->pointer, PointerShape::Default);
}

// Each row must be refused. The rows cover more than one URL, a folder, a non-file scheme, a
// missing file, a device node and no URL at all. The placeholder %1 becomes the test folder's
// path.
void WindowDesktopTest::dropsOtherThanOneLocalFileAreRefused_data() {
    QTest::addColumn<QStringList>("urls");
    QTest::newRow("two files") << QStringList({"file:%1/a.txt", "file:%1/b.txt"});
    QTest::newRow("a folder") << QStringList({"file:%1/folder"});
    QTest::newRow("a web address") << QStringList({"https://example.org/a.txt"});
    QTest::newRow("a file that is not there") << QStringList({"file:%1/gone.txt"});
    QTest::newRow("a device") << QStringList({"file:/dev/null"});
    QTest::newRow("no URL at all") << QStringList();
}

void WindowDesktopTest::dropsOtherThanOneLocalFileAreRefused() {
    QFETCH(QStringList, urls);
    Write(QStringLiteral("a.txt"), "a\r\n");
    Write(QStringLiteral("b.txt"), "b\r\n");
    QVERIFY(QDir().mkpath(folder_->filePath(QStringLiteral("folder"))));
    QList<QUrl> dragged;
    for (const QString& url : urls) {
        // The URL string is copied because replace works in place and the loop variable is const.
        // "file:" followed by an absolute path forms a local file URL.
        dragged << QUrl(QString(url).replace(QStringLiteral("%1"), folder_->path()));
    }
    const QString caption = window_->windowTitle();
    const QString folder = QDir::currentPath();
    QVERIFY(!Drag(dragged, nullptr, true));
    if (!dragged.isEmpty()) {
        // Over a text box the refused files are not taken as text either.
        QVERIFY(!Drag(dragged, "txtOutputFileName", true));
        // The box must still hold the text it had before the drag, so nothing of the refused URLs
        // was inserted.
        QCOMPARE(Text("txtOutputFileName"), QStringLiteral("OutputFileName"));
    }
    QCOMPARE(window_->windowTitle(), caption);
    // An input length of 0 means nothing was loaded.
    QCOMPARE(window_->InputLength(), 0);
    QCOMPARE(QDir::currentPath(), folder);
    QVERIFY(platform_->messages.empty());
}

void WindowDesktopTest::droppedFileThatCannotBeLoadedTakesTheInputErrorPath() {
    // A name without "." has no output name: the message, and nothing is loaded.
    const QString path = Write(QStringLiteral("nodot"), "a\r\n");
    // The drag itself is accepted, since the file exists. The failure shows only when loading
    // tries to derive an output name.
    QVERIFY(Drag({QUrl::fromLocalFile(path)}, nullptr, true));
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    QCOMPARE(platform_->messages[0].title, QStringLiteral("Input Error"));
    QVERIFY(platform_->messages[0].text.endsWith(QStringLiteral("\r\nError Inputting ") + path +
                                                 QStringLiteral("\r\n")));
    // The input error must not ask the program to end; it only reports.
    QCOMPARE(platform_->endProgramCalls, 0);
    QCOMPARE(window_->InputLength(), 0);
}

// A load that finds no data keeps the text loaded before. The input length stays at 6, the bytes
// a, CR, LF, b, CR, LF.
void WindowDesktopTest::droppedEmptyFileIsReportedAsWithTheDialog() {
    Load(Write(QStringLiteral("list.txt"), "a\r\nb\r\n"));
    const QString path = Write(QStringLiteral("empty.txt"), QByteArray());
    QVERIFY(Drag({QUrl::fromLocalFile(path)}, nullptr, true));
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    QCOMPARE(platform_->messages[0].text, path + QStringLiteral(" input file has no data"));
    // The text loaded before stays, ready for a run.
    QVERIFY(Find<QPushButton>("cmdStartTessimor")->isEnabled());
    QCOMPARE(window_->InputLength(), 6);
    QCOMPARE(platform_->endProgramCalls, 0);
}

void WindowDesktopTest::noDropDuringARun() {
    // Ten lines give the run enough work that txtLinesOut changes at least once while it is still
    // busy.
    Load(Write(QStringLiteral("list.txt"), QByteArray("line\r\n").repeated(10)));
    const QString other = Write(QStringLiteral("other.txt"), "x\r\n");
    QList<bool> acceptedDuringRun;
    connect(Find<QLineEdit>("txtLinesOut"), &QLineEdit::textChanged, this,
            [&] { acceptedDuringRun << Drag({QUrl::fromLocalFile(other)}, nullptr, false); });
    Start();
    QVERIFY(!acceptedDuringRun.isEmpty());
    QVERIFY(!acceptedDuringRun.contains(true));
    // After the run a drop is taken again.
    QVERIFY(Drag({QUrl::fromLocalFile(other)}, nullptr, false));
}

// The rows show the parsing rules. A relative file is resolved against the current directory. "--"
// ends the options, so "-reverse" is taken as a file. Help and version end at once with status 0,
// even when a file follows. An unknown option, a Qt option or a second file ends with status 2.
void WindowDesktopTest::commandLineIsRead_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("endsAtOnce");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("file");
    QTest::newRow("no arguments") << QStringList() << false << 0 << QString();
    QTest::newRow("a relative file")
        << QStringList({"dir/list.txt"}) << false << 0 << "%1/dir/list.txt";
    QTest::newRow("an absolute file") << QStringList({"/tmp/x.txt"}) << false << 0 << "/tmp/x.txt";
    QTest::newRow("a file named like an option, after --")
        << QStringList({"--", "-reverse"}) << false << 0 << "%1/-reverse";
    QTest::newRow("--help") << QStringList({"--help"}) << true << 0 << QString();
    QTest::newRow("-h with a file") << QStringList({"-h", "a.txt"}) << true << 0 << QString();
    QTest::newRow("--version") << QStringList({"--version"}) << true << 0 << QString();
    QTest::newRow("an unknown option") << QStringList({"--lines=2"}) << true << 2 << QString();
    QTest::newRow("a Qt option") << QStringList({"-platform", "xcb"}) << true << 2 << QString();
    QTest::newRow("two files") << QStringList({"a.txt", "b.txt"}) << true << 2 << QString();
}

void WindowDesktopTest::commandLineIsRead() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, endsAtOnce);
    QFETCH(int, status);
    QFETCH(QString, file);
    // The program name is put first, standing where argv[0] would.
    const CommandLine command =
        CommandLine::Parse(QStringList({QStringLiteral("tessimor")}) + arguments);
    QCOMPARE(command.EndsAtOnce(), endsAtOnce);
    // value_or maps "no file" to an empty string, which matches the rows whose file column is
    // empty. The replace fills %1 into the fetched copy.
    QCOMPARE(command.File().value_or(QString()),
             file.replace(QStringLiteral("%1"), QDir::currentPath()));
    if (endsAtOnce) {
        QCOMPARE(command.Finish(), status);
        // A status of 0 means text on standard output and nothing on standard error. Any other
        // status means the reverse.
        QCOMPARE(command.Output().isEmpty(), status != 0);
        QCOMPARE(command.Error().isEmpty(), status == 0);
    }
}

void WindowDesktopTest::fileOnTheCommandLineIsLoadedAfterStartup() {
    const QString path = Write(QStringLiteral("list.txt"), "a\nb\n");
    QVERIFY(QDir::setCurrent(folder_->path()));
    const CommandLine command =
        CommandLine::Parse({QStringLiteral("tessimor"), QStringLiteral("list.txt")});
    // Start-up moves to the stored folder before the file is loaded.
    QVERIFY(QDir::setCurrent(QDir::rootPath()));
    command.OpenFileIn(*window_);
    // OpenFileIn only queues the load. Nothing is read until events are processed.
    QCOMPARE(window_->InputLength(), 0);  // not before the event loop runs
    QCoreApplication::processEvents();
    // The input length is 4, the bytes a, LF, b, LF.
    QCOMPARE(window_->InputLength(), 4);
    QCOMPARE(window_->windowTitle(), QStringLiteral("Tessimor - ") + path);
    QCOMPARE(QDir::currentPath(), QDir(folder_->path()).canonicalPath());
    QCOMPARE(Find<QAction>("mnuLineEndsAutomatic")->text(),
             QStringLiteral("&Automatic (Unix, LF)"));
    QVERIFY(platform_->requests.empty());
}

// Only the beginning of each stream is pinned. An empty expected value means that stream must stay
// empty.
void WindowDesktopTest::helpVersionAndUsageErrorsEndWithoutAWindow_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    QTest::newRow("--help") << QStringList({"--help"}) << 0
                            << "Usage: tessimor [OPTION]... [FILE]\n"
                            << QString();
    QTest::newRow("--version") << QStringList({"--version"}) << 0 << "tessimor 1.9.0.30\n"
                               << QString();
    QTest::newRow("an unknown option")
        << QStringList({"--bogus"}) << 2 << QString() << "tessimor: Unknown option 'bogus'.\n";
    QTest::newRow("two files") << QStringList({"a.txt", "b.txt"}) << 2 << QString()
                               << "tessimor: extra operand 'b.txt'\n";
}

void WindowDesktopTest::helpVersionAndUsageErrorsEndWithoutAWindow() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, output);
    QFETCH(QString, error);
    QProcess program;
    // No display at all: these must not need one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With no platform, X or Wayland display in its environment, the program could not open a
    // window. It must still answer help, version and usage errors.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    program.setProcessEnvironment(environment);
    // TESSIMOR_WINDOW names the program to run as a separate process, not the window inside this
    // test.
    program.start(QStringLiteral(TESSIMOR_WINDOW), arguments);
    // The program has 10 seconds to finish; a hang fails the test instead of blocking it.
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    // On failure, the program's actual output is printed to help diagnose the mismatch.
    QVERIFY2(output.isEmpty() ? out.isEmpty() : out.startsWith(output), qPrintable(out));
    QVERIFY2(error.isEmpty() ? err.isEmpty() : err.startsWith(error), qPrintable(err));
}

void WindowDesktopTest::recentFilesListTheLastEightInputs() {
    QStringList paths;
    // Nine loads against a list of eight should push out the oldest file, in1.txt.
    for (int i = 1; i <= 9; ++i) {
        paths << Write(QStringLiteral("in%1.txt").arg(i), "a\r\nb\r\n");
        Load(paths.back());
    }
    auto listed = [this] {
        QStringList items;
        for (QAction* item : Find<QMenu>("mnuFileRecent")->actions()) {
            // Separators are skipped, so only files, the placeholder and the clear item are
            // compared.
            if (!item->isSeparator()) {
                items << item->text();
            }
        }
        return items;
    };
    QStringList expected;
    for (int i = 9; i >= 2; --i) {
        // Entry n holds the file loaded n-th from last. For i = 9 this gives "&1" and paths[8];
        // for i = 2 it gives "&8" and paths[1].
        expected << QStringLiteral("&%1 %2").arg(10 - i).arg(paths[i - 1]);
    }
    QCOMPARE(listed(), expected + QStringList({"&Clear Recent Files"}));
    // Stored with the options, the most recent first.
    const WindowSettings settings = window_->CurrentSettings();
    QCOMPARE(settings.options.Get(options::kRecentFiles[0]).path, paths[8]);
    QCOMPARE(settings.options.Get(options::kRecentFiles[7]).path, paths[1]);
    // Choosing one loads it as Input File does, and puts it first.
    Find<QAction>("mnuFileRecent3")->trigger();
    QCOMPARE(window_->windowTitle(), QStringLiteral("Tessimor - ") + paths[6]);
    QVERIFY(Find<QPushButton>("cmdStartTessimor")->isEnabled());
    QCOMPARE(Find<QAction>("mnuFileRecent1")->text(), QStringLiteral("&1 ") + paths[6]);
    // One that is gone is removed, with a message; the window keeps its file.
    QVERIFY(QFile::remove(paths[8]));
    Find<QAction>("mnuFileRecent2")->trigger();
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    QCOMPARE(platform_->messages[0].text, QStringLiteral("The file ") + paths[8] +
                                              QStringLiteral(" no longer exists. It was removed "
                                                             "from the recent files."));
    QCOMPARE(listed().size(), 8);  // seven files and the clear item
    QCOMPARE(window_->windowTitle(), QStringLiteral("Tessimor - ") + paths[6]);
    QVERIFY(Find<QAction>("mnuFileRecent")->isEnabled());
    Find<QAction>("mnuFileRecentClear")->trigger();
    // A cleared list shows a placeholder item, and the clear item is disabled.
    QCOMPARE(listed(), QStringList({"No recent files", "&Clear Recent Files"}));
    QVERIFY(!Find<QAction>("mnuFileRecentClear")->isEnabled());
    QCOMPARE(window_->CurrentSettings().options.Get(options::kRecentFiles[0]).path, QString());
}

void WindowDesktopTest::sessionEndWhileIdleSavesTheSettings_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("waiting for the user") << QStringList();
    // A file that cannot be read: the program shows "Input Error" and stays; the session's
    // end leaves the message box.
    QTest::newRow("showing an input error") << QStringList({"missing.txt"});
}

// The program runs offscreen with HOME and XDG_CONFIG_HOME inside the test folder, so the settings
// it saves can be read back from there. Because the working directory is the test folder,
// "missing.txt" is resolved there and does not exist.
void WindowDesktopTest::sessionEndWhileIdleSavesTheSettings() {
    QFETCH(QStringList, arguments);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), folder_->path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder_->filePath("config"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder_->path());
    program.start(QStringLiteral(TESSIMOR_WINDOW), arguments);
    QVERIFY(program.waitForStarted(10000));
    // Once the program catches SIGTERM (its status lists it), the signal is its to handle.
    QFile status(QStringLiteral("/proc/%1/status").arg(program.processId()));
    const auto catchesTerm = [&status] {
        if (!status.open(QIODevice::ReadOnly)) {
            return false;
        }
        const QByteArray text = status.readAll();
        status.close();
        // indexOf returns -1 when the line is missing. The check at >= 0 below then rejects
        // whatever mid produced.
        const qsizetype at = text.indexOf("SigCgt:");
        bool ok = false;
        const qulonglong mask =
            text.mid(at + 7, text.indexOf('\n', at) - at - 7).trimmed().toULongLong(&ok, 16);
        return at >= 0 && ok && (mask & (1ull << (SIGTERM - 1))) != 0;
    };
    // The signal is sent only after the handler appears. Before that, SIGTERM's default action
    // would kill the program, which would show as a crash exit.
    QTRY_VERIFY_WITH_TIMEOUT(catchesTerm(), 10000);
    QTest::qWait(300);
    // kill returns 0 when the signal was sent.
    QVERIFY(::kill(static_cast<pid_t>(program.processId()), SIGTERM) == 0);
    QVERIFY(program.waitForFinished(10000));
    // A normal exit with status 0 shows the program handled the signal and closed itself.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QFile store(folder_->filePath("config/Tessimor/Tessimor.ini"));
    QVERIFY(store.open(QIODevice::ReadOnly));
    const QByteArray stored = store.readAll();
    // On failure, the whole stored file is printed to show what was saved.
    QVERIFY2(stored.contains("txtQuorvalens=2") && stored.contains("Width=10000"),
             stored.constData());
}

}  // namespace tessimor

// QTEST_MAIN creates the application object and runs the slots in declaration order. The moc file
// is included because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tessimor::WindowDesktopTest)
#include "WindowDesktopTest.moc"
