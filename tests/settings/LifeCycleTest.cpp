// Start-up and shut-down of the real window with its settings in an INI store below a
// temporary configuration folder, and the help and About commands through the fake platform.
#include <memory>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "platform/CheckBox.h"
#include "platform/IniSettingsStore.h"
#include "platform/ListBox.h"
#include "settings/LifeCycle.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/FindControl.h"
#include "tests/support/RecordingStore.h"
#include "window/frmTessimor.h"

namespace tessimor {

// Each test points HOME and XDG_CONFIG_HOME into its own temporary folder, so the INI store named
// Tessimor reads and writes <home>/config/Tessimor/Tessimor.ini, the same file that Store() writes
// and Stored() reads back.
class LifeCycleTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void firstStartWithAnEmptyStoreTakesEveryDefault();
    void firstStartUsesAnExistingDocumentsFolder();
    void optionsAndFolderAreRestoredAtTheNextStart();
    void storedFolderThatCannotBeEnteredLeavesTheRoot_data();
    void storedFolderThatCannotBeEnteredLeavesTheRoot();
    void badStoredValuesTakeTheirDefaults();
    void lineEndsAreStoredWithTheOptions_data();
    void lineEndsAreStoredWithTheOptions();
    void charactersAndSeparatorAreStored_data();
    void charactersAndSeparatorAreStored();
    void keysAreReadAndWrittenInTheirOrder();
    void exitWhileMinimizedKeepsTheStoredGeometry();
    void exitWhileMaximizedStoresTheNormalGeometry();
    void everyExitWritesTheSettings_data();
    void everyExitWritesTheSettings();
    void sessionEndWritesTheSettingsOnceAndEndsTheProgram();
    void storeThatCannotBeWrittenIsReportedAndTheWindowStillCloses();
    void storeThatIsNotTextGivesTheDefaults();
    void storeThatQtFindsMalformedIsReadAndReplacedWithoutAMessage_data();
    void storeThatQtFindsMalformedIsReadAndReplacedWithoutAMessage();
    void maximizedWindowOpensMaximizedAgain();
    void inputErrorKeepsTheProgramAndExitSavesAsUsual();
    void valuesTheWindowCannotUseReadAsTheirDefaults();
    void helpCommandsOpenTheProgramsHelpFileAtTheirTopics_data();
    void helpCommandsOpenTheProgramsHelpFileAtTheirTopics();

  private:
    // A window started from the store in the temporary configuration folder.
    void Start();
    // Closes the window as the title bar's close button does, and ends it.
    void Exit();
    // The store's file with `lines` in its section.
    void Store(const QStringList& lines);
    QString Stored(const QString& key);
    // Finds a control of type T by its object name inside the current window.
    template <class T>
    T* Find(const char* name) {
        return FindControl<T>(window_.get(), name);
    }

    // Working folder before the test; start-up changes the current folder, so cleanup puts this
    // one back.
    QString startFolder_;
    // Temporary home folder; it holds the configuration folder, and it may hold Documents or work
    // folders.
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<FakePlatform> platform_;
    std::unique_ptr<IniSettingsStore> store_;
    std::unique_ptr<frmTessimor> window_;
};

// The environment is set before any store is made, so no settings are read from or written to the
// real home folder.
void LifeCycleTest::init() {
    startFolder_ = QDir::currentPath();
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
    qputenv("HOME", QFile::encodeName(home_->path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_->path() + QStringLiteral("/config")));
    platform_ = std::make_unique<FakePlatform>();
}

// The window goes before the store and the platform it was built with; the working folder is
// restored before the temporary home is deleted, since it may point inside that home.
void LifeCycleTest::cleanup() {
    window_.reset();
    store_.reset();
    platform_.reset();
    QDir::setCurrent(startFolder_);
    home_.reset();
}

// Any earlier window is destroyed first, and a new store is made so it reads the file as it stands
// now; Startup runs before show, and the test waits until the window is on screen.
void LifeCycleTest::Start() {
    window_.reset();
    store_ = std::make_unique<IniSettingsStore>(QStringLiteral("Tessimor"));
    window_ = std::make_unique<frmTessimor>(*platform_);
    window_->Startup(*store_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

// close() must return true; releasing the window and the store then lets Stored() and the next
// Start() read the file afresh.
void LifeCycleTest::Exit() {
    QVERIFY(window_->close());
    window_.reset();
    store_.reset();
}

// Overwrites the store with a [Settings] header, one given line per line, and a trailing newline.
void LifeCycleTest::Store(const QStringList& lines) {
    QVERIFY(QDir().mkpath(home_->path() + QStringLiteral("/config/Tessimor")));
    QFile file(home_->path() + QStringLiteral("/config/Tessimor/Tessimor.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Settings]\n" + lines.join(QLatin1Char('\n')).toUtf8() + "\n");
}

QString LifeCycleTest::Stored(const QString& key) {
    IniSettingsStore store(QStringLiteral("Tessimor"));
    return store.Read(key, QStringLiteral("<none>"));
}

// Empty store: top and left are 105, the size is 10000 by 6500, and every option takes its
// default. The size is checked with QTRY because the resize is applied asynchronously.
void LifeCycleTest::firstStartWithAnEmptyStoreTakesEveryDefault() {
    Start();
    QCOMPARE(window_->WindowTop(), 105.0);
    QCOMPARE(window_->WindowLeft(), 105.0);
    // 10000 by 6500 twips are 666.7 by 433.3 pixels: the twips asked for are what is reported.
    QTRY_COMPARE(window_->WindowWidth(), 10000.0);
    QTRY_COMPARE(window_->WindowHeight(), 6500.0);
    QCOMPARE(Find<QLineEdit>("txtQuorvalens")->text(), QStringLiteral("2"));
    QCOMPARE(Find<CheckBox>("chkSpacePad")->Value(), 1);
    QCOMPARE(Find<CheckBox>("chkMinWidth")->Value(), 0);
    QCOMPARE(Find<QLineEdit>("txtMinWidth")->text(), QStringLiteral("128"));
    // The width box stays hidden while chkMinWidth is 0.
    QVERIFY(Find<QLineEdit>("txtMinWidth")->isHidden());
    QCOMPARE(Find<CheckBox>("chkAppendFile")->Value(), 0);
    QCOMPARE(Find<CheckBox>("chkTranTo")->Value(), 0);
    QCOMPARE(Find<CheckBox>("chkTranSpace")->Value(), 0);
    QCOMPARE(Find<QLineEdit>("txtTranChar")->text(), QStringLiteral("#"));
    QCOMPARE(Find<QLineEdit>("txtOutputFileName")->text(), QStringLiteral("OutputFileName"));
    // A missing documents folder is not made: the home folder is the working folder.
    QVERIFY(!QFileInfo::exists(home_->path() + QStringLiteral("/Documents")));
    QCOMPARE(QDir::currentPath(), home_->path());
    // The title is "Tessimor - " followed by the working folder.
    QCOMPARE(window_->windowTitle(), QStringLiteral("Tessimor - ") + home_->path());
    QCOMPARE(window_->Dialog().InitDir(), home_->path());
    QVERIFY(platform_->messages.empty());
}

// When <home>/Documents exists, it becomes the working folder, the title folder and the dialog's
// starting folder.
void LifeCycleTest::firstStartUsesAnExistingDocumentsFolder() {
    const QString documents = home_->path() + QStringLiteral("/Documents");
    QVERIFY(QDir().mkpath(documents));
    Start();
    QCOMPARE(QDir::currentPath(), documents);
    QCOMPARE(window_->windowTitle(), QStringLiteral("Tessimor - ") + documents);
    QCOMPARE(window_->Dialog().InitDir(), documents);
}

void LifeCycleTest::optionsAndFolderAreRestoredAtTheNextStart() {
    Start();
    const QString work = home_->path() + QStringLiteral("/work");
    QVERIFY(QDir().mkpath(work));
    // The working folder at exit is what is stored as Path.
    QVERIFY(QDir::setCurrent(work));  // as a confirmed file dialog leaves it
    Find<QLineEdit>("txtQuorvalens")->setText(QStringLiteral("7"));
    Find<CheckBox>("chkSpacePad")->SetValue(0);
    Find<CheckBox>("chkMinWidth")->SetValue(1);
    Find<QLineEdit>("txtMinWidth")->setText(QStringLiteral("40"));
    Find<CheckBox>("chkAppendFile")->SetValue(1);
    Find<CheckBox>("chkTranTo")->SetValue(1);
    Find<CheckBox>("chkTranSpace")->SetValue(1);
    Find<QLineEdit>("txtTranChar")->setText(QStringLiteral("~"));
    window_->SetWindowTop(1500);
    window_->SetWindowLeft(3000);
    window_->SetWindowWidth(12000);
    window_->SetWindowHeight(9000);
    // Waits until the new size has been applied, so the exit stores the geometry that was set.
    QTRY_COMPARE(window_->WindowHeight(), 9000.0);
    Exit();
    // Moves away from work, so the next start must reach work from the store rather than from the
    // current folder.
    QVERIFY(QDir::setCurrent(startFolder_));

    Start();
    QCOMPARE(QDir::currentPath(), work);
    QCOMPARE(window_->windowTitle(), QStringLiteral("Tessimor - ") + work);
    QCOMPARE(window_->WindowTop(), 1500.0);
    QCOMPARE(window_->WindowLeft(), 3000.0);
    QTRY_COMPARE(window_->WindowWidth(), 12000.0);
    QTRY_COMPARE(window_->WindowHeight(), 9000.0);
    QCOMPARE(Find<QLineEdit>("txtQuorvalens")->text(), QStringLiteral("7"));
    QCOMPARE(Find<CheckBox>("chkSpacePad")->Value(), 0);
    QCOMPARE(Find<CheckBox>("chkMinWidth")->Value(), 1);
    QVERIFY(Find<QLineEdit>("txtMinWidth")->isVisible());
    QCOMPARE(Find<QLineEdit>("txtMinWidth")->text(), QStringLiteral("40"));
    // Both boxes must be visible once chkMinWidth is 1 again.
    QVERIFY(Find<QLineEdit>("txtTotalLinesOut")->isVisible());
    // "Tran to" with "Space": "Space" shows, the character box and its label stay hidden.
    QCOMPARE(Find<CheckBox>("chkTranTo")->Value(), 1);
    QCOMPARE(Find<CheckBox>("chkTranSpace")->Value(), 1);
    QVERIFY(Find<CheckBox>("chkTranSpace")->isVisible());
    QVERIFY(Find<QLineEdit>("txtTranChar")->isHidden());
    QVERIFY(Find<QLabel>("lblTranChar")->isHidden());
    QCOMPARE(Find<QLineEdit>("txtTranChar")->text(), QStringLiteral("~"));
    // Neither the output name nor anything loaded is stored.
    QCOMPARE(Find<QLineEdit>("txtOutputFileName")->text(), QStringLiteral("OutputFileName"));
    QCOMPARE(Find<ListBox>("lstInputText")->ListCount(), 0);
}

// Three paths that cannot be entered: one that no longer exists, a drive path from another system,
// and an empty value.
void LifeCycleTest::storedFolderThatCannotBeEnteredLeavesTheRoot_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("a folder that was removed") << "/tmp/tessimor-removed-folder/gone";
    QTest::newRow("a folder on a drive of another system") << "Z:\\Data\\Lists";
    QTest::newRow("an empty path") << "";
}

void LifeCycleTest::storedFolderThatCannotBeEnteredLeavesTheRoot() {
    QFETCH(QString, path);
    Store({QStringLiteral("Path=") + path});
    Start();
    // Each of them leaves the root folder as the working folder.
    QCOMPARE(QDir::currentPath(), QStringLiteral("/"));
    QCOMPARE(window_->windowTitle(), QStringLiteral("Tessimor - /"));
    QCOMPARE(window_->Dialog().InitDir(), QStringLiteral("/"));
    // The rest of start-up still ran.
    QCOMPARE(Find<QLineEdit>("txtOutputFileName")->text(), QStringLiteral("OutputFileName"));
    QVERIFY(window_->Dialog().HelpFile().endsWith(QStringLiteral("/Tessimor.hlp")));
    // The placeholder text of the mnuDateTime label has been replaced, so start-up ran past the
    // folder step.
    QVERIFY(!Find<QLabel>("mnuDateTime")->text().startsWith(QStringLiteral("DateTime")));
}

// Non-numbers, an overflowing number, a lone sign, infinity and check box values outside the
// accepted ones each fall back to their own default on their own.
void LifeCycleTest::badStoredValuesTakeTheirDefaults() {
    Store({"Top=abc", "Left=1e999", "Height=-", "Width=inf", "chkSpacePad=3", "chkMinWidth=-1",
           "chkAppendFile=70000", "chkTranTo=on", "chkTranSpace=1.5"});
    Start();
    QCOMPARE(window_->WindowTop(), 105.0);
    QCOMPARE(window_->WindowLeft(), 105.0);
    QTRY_COMPARE(window_->WindowWidth(), 10000.0);
    QTRY_COMPARE(window_->WindowHeight(), 6500.0);
    QCOMPARE(Find<CheckBox>("chkSpacePad")->Value(), 1);
    QCOMPARE(Find<CheckBox>("chkMinWidth")->Value(), 0);
    QCOMPARE(Find<CheckBox>("chkAppendFile")->Value(), 0);
    QCOMPARE(Find<CheckBox>("chkTranTo")->Value(), 0);
    QCOMPARE(Find<CheckBox>("chkTranSpace")->Value(), 0);
}

void LifeCycleTest::lineEndsAreStoredWithTheOptions_data() {
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("checked");
    // Nothing stored, an unknown value or an empty value all leave Automatic checked.
    QTest::newRow("nothing stored") << QStringList() << "mnuLineEndsAutomatic";
    QTest::newRow("Unix") << QStringList({"LineEnds=Unix"}) << "mnuLineEndsUnix";
    QTest::newRow("Windows") << QStringList({"LineEnds=Windows"}) << "mnuLineEndsWindows";
    QTest::newRow("an unknown value") << QStringList({"LineEnds=Mac"}) << "mnuLineEndsAutomatic";
    QTest::newRow("an empty value") << QStringList({"LineEnds="}) << "mnuLineEndsAutomatic";
}

// The stored value picks the checked menu item; then Unix is chosen and stored, and at the next
// start Windows is chosen and stored, while the other keys are still written.
void LifeCycleTest::lineEndsAreStoredWithTheOptions() {
    QFETCH(QStringList, stored);
    QFETCH(QString, checked);
    Store(stored);
    Start();
    QVERIFY(Find<QAction>(qPrintable(checked))->isChecked());
    Find<QAction>("mnuLineEndsUnix")->trigger();
    Exit();
    QCOMPARE(Stored("LineEnds"), QStringLiteral("Unix"));
    Start();
    Find<QAction>("mnuLineEndsWindows")->trigger();
    Exit();
    QCOMPARE(Stored("LineEnds"), QStringLiteral("Windows"));
    // The thirteen keys are still there, with their values.
    QCOMPARE(Stored("txtQuorvalens"), QStringLiteral("2"));
    QCOMPARE(Stored("txtTranChar"), QStringLiteral("#"));
}

// Columns: the store's lines, the menu item that must be checked, and the separator text that must
// be read.
void LifeCycleTest::charactersAndSeparatorAreStored_data() {
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("separator");
    QTest::newRow("nothing stored") << QStringList() << "mnuCharactersUtf8"
                                    << " ";
    QTest::newRow("Bytes") << QStringList({"Encoding=Bytes"}) << "mnuCharactersBytes"
                           << " ";
    // The quoted value with spaces around it and in lower case still selects Bytes.
    QTest::newRow("any case, spaces around")
        << QStringList({"Encoding=\" bytes \""}) << "mnuCharactersBytes"
        << " ";
    QTest::newRow("an unknown value") << QStringList({"Encoding=Latin-1"}) << "mnuCharactersUtf8"
                                      << " ";
    // The file holds two backslashes before t; the value read has one backslash followed by t and
    // -, not a tab.
    QTest::newRow("a separator with escapes")
        << QStringList({"Separator=\\\\t-"}) << "mnuCharactersUtf8"
        << "\\t-";
    QTest::newRow("an empty separator") << QStringList({"Separator="}) << "mnuCharactersUtf8"
                                        << "";
}

void LifeCycleTest::charactersAndSeparatorAreStored() {
    QFETCH(QStringList, stored);
    QFETCH(QString, checked);
    QFETCH(QString, separator);
    Store(stored);
    Start();
    QVERIFY(Find<QAction>(qPrintable(checked))->isChecked());
    QCOMPARE(window_->CurrentSettings().options.Get(options::kSeparator).text, separator);
    Find<QAction>("mnuCharactersBytes")->trigger();
    // Queues the answer the fake platform gives to the separator prompt opened by the next action;
    // its leading and trailing spaces are kept when stored.
    platform_->separatorAnswers.push_back(QStringLiteral(" \\t "));
    Find<QAction>("mnuOptionsSeparator")->trigger();
    Exit();
    QCOMPARE(Stored("Encoding"), QStringLiteral("Bytes"));
    QCOMPARE(Stored("Separator"), QStringLiteral(" \\t "));
    Start();
    QVERIFY(Find<QAction>("mnuCharactersBytes")->isChecked());
    QCOMPARE(window_->CurrentSettings().options.Get(options::kSeparator).text,
             QStringLiteral(" \\t "));
    Find<QAction>("mnuCharactersUtf8")->trigger();
    Exit();
    // Choosing UTF-8 stores the text "UTF-8".
    QCOMPARE(Stored("Encoding"), QStringLiteral("UTF-8"));
}

// A RecordingStore logs every key it is asked for. Start-up reads the five geometry keys, then the
// options, then Path last; shut-down writes the geometry keys and Path first, then the options.
void LifeCycleTest::keysAreReadAndWrittenInTheirOrder() {
    Start();
    RecordingStore store;
    LifeCycle::Startup(*window_, store);
    const QStringList options = {"txtQuorvalens", "chkSpacePad", "chkMinWidth",  "txtMinWidth",
                                 "chkAppendFile", "chkTranTo",   "chkTranSpace", "txtTranChar",
                                 "LineEnds",      "Encoding",    "Separator",    "ClassicLimits",
                                 "RecentFile1",   "RecentFile2", "RecentFile3",  "RecentFile4",
                                 "RecentFile5",   "RecentFile6", "RecentFile7",  "RecentFile8",
                                 "GroupBy",       "GroupPattern", "AlignColumns", "FillDown"};
    QCOMPARE(store.reads, QStringList({"Top", "Left", "Height", "Width", "Maximized"}) + options +
                              QStringList({"Path"}));
    // Shut-down with this store must return an empty optional.
    QVERIFY(LifeCycle::Shutdown(*window_, store) == std::nullopt);
    QStringList written;
    for (const QString& write : store.writes) {
        // Each write is logged as "key=value"; the text before the first "=" is the key.
        written << write.section(QLatin1Char('='), 0, 0);
    }
    QCOMPARE(written,
             QStringList({"Top", "Left", "Height", "Width", "Maximized", "Path"}) + options);
}

// When the window is minimized at exit, the four geometry values read at start-up (the fraction in
// 2400.5 included) are written back, while the options and Path are still stored.
void LifeCycleTest::exitWhileMinimizedKeepsTheStoredGeometry() {
    Store({"Top=1200", "Left=2400.5", "Height=8000", "Width=11000"});
    Start();
    Find<QLineEdit>("txtQuorvalens")->setText(QStringLiteral("5"));
    Find<CheckBox>("chkAppendFile")->SetValue(1);
    window_->showMinimized();
    QTRY_VERIFY(window_->isMinimized());
    Exit();
    QCOMPARE(Stored("Top"), QStringLiteral("1200"));
    QCOMPARE(Stored("Left"), QStringLiteral("2400.5"));
    QCOMPARE(Stored("Height"), QStringLiteral("8000"));
    QCOMPARE(Stored("Width"), QStringLiteral("11000"));
    QCOMPARE(Stored("txtQuorvalens"), QStringLiteral("5"));
    QCOMPARE(Stored("chkAppendFile"), QStringLiteral("1"));
    QCOMPARE(Stored("Path"), home_->path());
}

// The window is maximized and fills the available screen before exit, yet the normal geometry read
// at start-up is stored together with Maximized=1.
void LifeCycleTest::exitWhileMaximizedStoresTheNormalGeometry() {
    Store({"Top=1500", "Left=3000", "Height=7500", "Width=12000"});
    Start();
    QTRY_COMPARE(window_->WindowHeight(), 7500.0);
    window_->showMaximized();
    QTRY_VERIFY(window_->isMaximized());
    const QRect screen = window_->screen()->availableGeometry();
    QTRY_COMPARE(window_->frameGeometry().size(), screen.size());
    Exit();
    // The place and size to return to once un-maximized after the next start.
    QCOMPARE(Stored("Width"), QStringLiteral("12000"));
    QCOMPARE(Stored("Height"), QStringLiteral("7500"));
    QCOMPARE(Stored("Top"), QStringLiteral("1500"));
    QCOMPARE(Stored("Left"), QStringLiteral("3000"));
    QCOMPARE(Stored("Maximized"), QStringLiteral("1"));
}

// Maximized at exit: the next start opens maximized; restored to normal before exit: Maximized
// becomes 0 and the next start opens normal.
void LifeCycleTest::maximizedWindowOpensMaximizedAgain() {
    Start();
    window_->showMaximized();
    QTRY_VERIFY(window_->isMaximized());
    Exit();
    Start();
    QTRY_VERIFY(window_->isMaximized());
    window_->showNormal();
    QTRY_VERIFY(!window_->isMaximized());
    Exit();
    // Not maximized at exit: the key says so, and the four geometry keys are as before.
    QCOMPARE(Stored("Maximized"), QStringLiteral("0"));
    Start();
    QVERIFY(!window_->isMaximized());
}

// Each row puts one defect ahead of the same three keys: a byte-order mark, a line without "=", or
// a section header that is never closed.
void LifeCycleTest::storeThatQtFindsMalformedIsReadAndReplacedWithoutAMessage_data() {
    QTest::addColumn<QByteArray>("content");
    const QByteArray keys = "Top=1200\ntxtQuorvalens=5\nchkAppendFile=1\n";
    QTest::newRow("a UTF-8 byte-order mark") << "\xEF\xBB\xBF[Settings]\n" + keys;
    QTest::newRow("a line without =") << "[Settings]\nthis line has no sign\n" + keys;
    QTest::newRow("an unclosed [Settings") << "[Settings\n" + keys;
}

void LifeCycleTest::storeThatQtFindsMalformedIsReadAndReplacedWithoutAMessage() {
    QFETCH(QByteArray, content);
    QVERIFY(QDir().mkpath(home_->path() + QStringLiteral("/config/Tessimor")));
    QFile file(home_->path() + QStringLiteral("/config/Tessimor/Tessimor.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    Start();
    // What Qt could read is used.
    QCOMPARE(Find<QLineEdit>("txtQuorvalens")->text(), QStringLiteral("5"));
    QCOMPARE(Find<CheckBox>("chkAppendFile")->Value(), 1);
    QCOMPARE(window_->WindowTop(), 1200.0);
    Find<QLineEdit>("txtQuorvalens")->setText(QStringLiteral("7"));
    QVERIFY(window_->close());
    // The write worked: no message, and the store is a clean file with every value.
    QVERIFY2(platform_->messages.empty(),
             qPrintable(platform_->messages.empty() ? QString() : platform_->messages[0].text));
    // Window and store are released before the file is read back.
    window_.reset();
    store_.reset();
    QCOMPARE(Stored("txtQuorvalens"), QStringLiteral("7"));
    QCOMPARE(Stored("chkAppendFile"), QStringLiteral("1"));
    QCOMPARE(Stored("Top"), QStringLiteral("1200"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QVERIFY2(written.startsWith("[Settings]\n"), written.constData());
    QVERIFY(!written.contains("no sign"));
    // Qt opens the rewritten file, adds a key and syncs it with no error, so the file it reads is
    // well formed.
    QSettings reread(file.fileName(), QSettings::IniFormat);
    reread.setValue(QStringLiteral("Settings/x"), 1);
    reread.sync();
    QCOMPARE(reread.status(), QSettings::NoError);
    // No stray file is left beside it.
    QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"Tessimor.ini"}));
}

// Three ways to leave the program: the Exit button, the File menu's Exit and closing the window.
void LifeCycleTest::everyExitWritesTheSettings_data() {
    QTest::addColumn<QString>("exit");
    QTest::newRow("the Exit button") << "cmdExit";
    QTest::newRow("the File menu's Exit") << "mnuFileExit";
    QTest::newRow("closing the window") << "close";
}

void LifeCycleTest::everyExitWritesTheSettings() {
    QFETCH(QString, exit);
    Start();
    Find<CheckBox>("chkMinWidth")->SetValue(1);
    const double width = window_->WindowWidth();
    if (exit == QLatin1String("cmdExit")) {
        Find<QPushButton>("cmdExit")->click();
    } else if (exit == QLatin1String("mnuFileExit")) {
        Find<QAction>("mnuFileExit")->trigger();
    } else {
        QVERIFY(window_->close());
    }
    QVERIFY(!window_->isVisible());
    QCOMPARE(Stored("chkMinWidth"), QStringLiteral("1"));
    // Width must be the value the window reported just before exit, written with QString::number,
    // for example 10000.0 becomes "10000".
    QCOMPARE(Stored("Width"), QString::number(width));
    QCOMPARE(Stored("Top"), QStringLiteral("105"));
    // An ordinary exit stores the settings without asking the platform to end the program.
    QCOMPARE(platform_->endProgramCalls, 0);
}

// Ending the session stores the settings and ends the program once. A change made afterwards is
// not written when the window closes, so chkMinWidth stays 1 and the end-program count stays 1.
void LifeCycleTest::sessionEndWritesTheSettingsOnceAndEndsTheProgram() {
    Start();
    Find<CheckBox>("chkMinWidth")->SetValue(1);
    window_->EndSession();
    QCOMPARE(Stored("chkMinWidth"), QStringLiteral("1"));
    QCOMPARE(platform_->endProgramCalls, 1);
    // The window closing on the way out does not run shut-down again.
    Find<CheckBox>("chkMinWidth")->SetValue(0);
    Exit();
    QCOMPARE(Stored("chkMinWidth"), QStringLiteral("1"));
    QCOMPARE(platform_->endProgramCalls, 1);
}

// A plain file named config stands where the configuration folder must be created, so writing the
// store fails at exit.
void LifeCycleTest::storeThatCannotBeWrittenIsReportedAndTheWindowStillCloses() {
    // A file stands where the store's folder should be made.
    QFile blocker(home_->path() + QStringLiteral("/config"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Start();
    QVERIFY(window_->close());
    QVERIFY(!window_->isVisible());
    // The failure produces one exclamation message titled Tessimor that names the store's path,
    // and the window still closes.
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    QCOMPARE(platform_->messages[0].icon, MessageIcon::Exclamation);
    QCOMPARE(platform_->messages[0].title, QStringLiteral("Tessimor"));
    QVERIFY2(platform_->messages[0].text.contains(home_->path() +
                                                  QStringLiteral("/config/Tessimor/Tessimor.ini")),
             qPrintable(platform_->messages[0].text));
}

// The file starts with NULs and control bytes, then has 4096 generated bytes, then a Settings
// section with a 5000-digit Height and an out-of-range Top; start-up must take the defaults.
void LifeCycleTest::storeThatIsNotTextGivesTheDefaults() {
    QVERIFY(QDir().mkpath(home_->path() + QStringLiteral("/config/Tessimor")));
    QFile file(home_->path() + QStringLiteral("/config/Tessimor/Tessimor.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray garbage("\x00\xff\xfe[Settings\x00]\n\x01\x02=\x03\r\n", 18);
    for (int i = 0; i < 4096; ++i) {
        garbage.append(static_cast<char>((i * 7919) % 256));
    }
    garbage.append("\n[Settings]\nHeight=" + QByteArray(5000, '9') + "\nTop=-99999999999\n");
    file.write(garbage);
    file.close();
    Start();
    QCOMPARE(window_->WindowTop(), 105.0);
    QTRY_COMPARE(window_->WindowHeight(), 6500.0);
    QCOMPARE(Find<QLineEdit>("txtQuorvalens")->text(), QStringLiteral("2"));
    QCOMPARE(Find<CheckBox>("chkSpacePad")->Value(), 1);
    Find<QLineEdit>("txtQuorvalens")->setText(QStringLiteral("7"));
    QVERIFY(window_->close());
    QVERIFY(!window_->isVisible());
    // Nothing in it was trusted; at exit it is replaced by a clean store, without a message.
    QVERIFY(platform_->messages.empty());
    QCOMPARE(Stored("txtQuorvalens"), QStringLiteral("7"));
    // The unusable Height is replaced by its default when the file is rewritten.
    QCOMPARE(Stored("Height"), QStringLiteral("6500"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The section name that held a NUL must not be written back in the escaped form Settings\0.
    QVERIFY(!file.readAll().contains("Settings\\0"));
}

// The fake dialog offers a file name without a dot; the input command reports one message and does
// not end the program, and exit still stores the settings.
void LifeCycleTest::inputErrorKeepsTheProgramAndExitSavesAsUsual() {
    Start();
    platform_->Choose(home_->path() + QStringLiteral("/no-dot-in-this-name"));
    Find<QPushButton>("cmdInputFile")->click();
    QCOMPARE(platform_->endProgramCalls, 0);
    QCOMPARE(platform_->messages.size(), std::size_t{1});
    Find<QLineEdit>("txtQuorvalens")->setText(QStringLiteral("6"));
    Exit();
    QCOMPARE(Stored("txtQuorvalens"), QStringLiteral("6"));
}

// Stored values of 40000 and 1e9 are read as their defaults 2 and 128, while the valid
// chkSpacePad=0 is kept.
void LifeCycleTest::valuesTheWindowCannotUseReadAsTheirDefaults() {
    Store({"txtQuorvalens=40000", "txtMinWidth=1e9", "chkSpacePad=0", "ClassicLimits=1"});
    Start();
    QCOMPARE(Find<QLineEdit>("txtQuorvalens")->text(), QStringLiteral("2"));
    QCOMPARE(Find<QLineEdit>("txtMinWidth")->text(), QStringLiteral("128"));
    QCOMPARE(Find<CheckBox>("chkSpacePad")->Value(), 0);
    // Typed values the run refuses are not stored: the ones start-up gave stay.
    Find<QLineEdit>("txtQuorvalens")->setText(QStringLiteral("32767"));
    Find<QLineEdit>("txtMinWidth")->setText(QStringLiteral("-40000"));
    Find<QLineEdit>("txtTranChar")->setText(QStringLiteral("*"));
    Exit();
    QCOMPARE(Stored("txtQuorvalens"), QStringLiteral("2"));
    QCOMPARE(Stored("txtMinWidth"), QStringLiteral("128"));
    // txtTranChar is not one of the refused values, so the typed "*" is stored.
    QCOMPARE(Stored("txtTranChar"), QStringLiteral("*"));
}

// Topics opens context 1; How to use, the Help button and F1 all open context 4.
void LifeCycleTest::helpCommandsOpenTheProgramsHelpFileAtTheirTopics_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("context");
    QTest::newRow("Topics opens the contents") << "mnuHelpTopics" << 1;
    QTest::newRow("How to use opens how to use") << "mnuHelpUse" << 4;
    QTest::newRow("the Help button opens how to use") << "cmdHelp" << 4;
    QTest::newRow("F1 opens how to use") << "F1" << 4;
}

void LifeCycleTest::helpCommandsOpenTheProgramsHelpFileAtTheirTopics() {
    QFETCH(QString, command);
    QFETCH(int, context);
    Start();
    if (command == QLatin1String("cmdHelp")) {
        Find<QPushButton>("cmdHelp")->click();
    } else if (command == QLatin1String("F1")) {
        // F1 only reaches an active window.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QTest::keyClick(window_.get(), Qt::Key_F1);
    } else {
        window_->findChild<QAction*>(command)->trigger();
    }
    // Every command makes one help call with command value 1 and the path of Tessimor.hlp in the
    // program's own folder.
    QCOMPARE(platform_->helpCalls.size(), std::size_t{1});
    QCOMPARE(platform_->helpCalls[0].context, context);
    QCOMPARE(platform_->helpCalls[0].command, 1);
    QCOMPARE(platform_->helpCalls[0].helpFile,
             QCoreApplication::applicationDirPath() + QStringLiteral("/Tessimor.hlp"));
    // The dialog's help context is left at the topic that was opened.
    QCOMPARE(window_->Dialog().HelpContext(), context);
}

}  // namespace tessimor

// QTEST_MAIN creates the application the window needs and runs the private slots in the order they
// are declared.
QTEST_MAIN(tessimor::LifeCycleTest)
#include "LifeCycleTest.moc"
