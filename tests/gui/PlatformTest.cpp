// The platform layer's controls and dialogs: the behaviour the window relies on.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include "platform/BytesForDisplay.h"
#include "platform/CheckBox.h"
#include "platform/CommonDialog.h"
#include "platform/DeferredNumberBox.h"
#include "platform/ListBox.h"
#include "platform/QtPlatformServices.h"
#include "platform/RepaintThrottle.h"
#include "platform/TwipsScale.h"
#include "platform/UpDown.h"
#include "tests/support/FakePlatform.h"

namespace tessimor {

// Qt Test runs the private slots in the order declared here; each slot ending in _data only
// supplies rows to the slot of the same name without the suffix, which reads them with QFETCH by
// column name and type.
class PlatformTest : public QObject {
    Q_OBJECT

  private slots:
    void checkBoxValuesMapToQtStates_data();
    void checkBoxValuesMapToQtStates();
    void checkBoxRefusesOtherValues();
    void checkBoxRaisesClickOnlyWhenTheValueChanges();
    void userClickTogglesBetweenZeroAndOne_data();
    void userClickTogglesBetweenZeroAndOne();

    void upDownStepsFromTheNumberInTheBox_data();
    void upDownStepsFromTheNumberInTheBox();
    void upDownArrowsAndKeysStep();

    void filterBecomesQtForm_data();
    void filterBecomesQtForm();
    void confirmedDialogKeepsPathAndMovesCurrentFolder();
    void cancelledDialog_data();
    void cancelledDialog();
    void dialogAsksForWhatItsPropertiesSay();
    void fileDialogButtonSaysWhatItDoes_data();
    void fileDialogButtonSaysWhatItDoes();
    void messageBoxUsesProgramTitleWhenNoneGiven();
    void carriageReturnsBecomeLineBreaks();

    void bytesShowOneCharacterEach();
    void bytesAreCutAndPadded();
    void utf8RowsShowAsText_data();
    void utf8RowsShowAsText();
    void twipsFollowTheLogicalResolution();
    void throttleLetsThroughAtMostEveryInterval();
    void deferredBoxShowsOnlyChangedText();
    void listKeepsRowsInOrderAndScrollsSidewaysOnlyForWideRows();
};

// The control's values and Qt's states disagree on the numbers for checked and grayed, so CheckBox
// must map each value both ways rather than cast one into the other.
void PlatformTest::checkBoxValuesMapToQtStates_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<Qt::CheckState>("state");
    QTest::newRow("unchecked is 0") << 0 << Qt::Unchecked;
    QTest::newRow("checked is 1, which Qt calls 2") << 1 << Qt::Checked;
    QTest::newRow("grayed is 2, which Qt calls 1") << 2 << Qt::PartiallyChecked;
}

// The mapping is checked three ways: SetValue into the Qt state, Value back out, and the static
// FromQt from the state alone, so a mapping that only round-trips through the widget still fails.
void PlatformTest::checkBoxValuesMapToQtStates() {
    QFETCH(int, value);
    QFETCH(Qt::CheckState, state);
    CheckBox box(QStringLiteral("x"));
    QVERIFY(box.SetValue(value));
    QCOMPARE(box.checkState(), state);
    QCOMPARE(box.Value(), value);
    QCOMPARE(CheckBox::FromQt(state), value);
}

// Only 0, 1 and 2 are accepted; any other value makes SetValue return false and leaves the value
// set before, here 1, as it was.
void PlatformTest::checkBoxRefusesOtherValues() {
    CheckBox box(QStringLiteral("x"));
    QVERIFY(box.SetValue(1));
    QVERIFY(!box.SetValue(3));
    QVERIFY(!box.SetValue(-1));
    QCOMPARE(box.Value(), 1);
}

// Click follows only real changes: 0 on a new box raises nothing, 0 to 2 and 2 to 1 raise one
// each, and the repeated 1 raises nothing, so two in all.
void PlatformTest::checkBoxRaisesClickOnlyWhenTheValueChanges() {
    CheckBox box(QStringLiteral("x"));
    QSignalSpy clicks(&box, &CheckBox::Click);
    QVERIFY(box.SetValue(0));
    QCOMPARE(clicks.count(), 0);
    QVERIFY(box.SetValue(2));
    QVERIFY(box.SetValue(1));
    QVERIFY(box.SetValue(1));
    QCOMPARE(clicks.count(), 2);
}

// A user click never leaves the box grayed: a grayed box becomes checked, just as an unchecked one
// does.
void PlatformTest::userClickTogglesBetweenZeroAndOne_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("unchecked becomes checked") << 0 << 1;
    QTest::newRow("checked becomes unchecked") << 1 << 0;
    QTest::newRow("grayed becomes checked") << 2 << 1;
}

void PlatformTest::userClickTogglesBetweenZeroAndOne() {
    QFETCH(int, before);
    QFETCH(int, after);
    CheckBox box(QStringLiteral("Space Pad"));
    // The box is given a size and shown so that the simulated mouse click reaches a laid-out
    // widget at the given point.
    box.resize(57, 29);
    box.show();
    QVERIFY(box.SetValue(before));
    // The spy is made after SetValue, so a Click raised by that call is not counted and only the
    // one from the mouse click is.
    QSignalSpy clicks(&box, &CheckBox::Click);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(40, 14));  // on the caption
    QCOMPARE(box.Value(), after);
    QCOMPARE(clicks.count(), 1);
}

// With the range 1 to 99, Step starts from the number read from the box's text and clamps the
// result: 150 + 1 gives 99 and 0 - 1 gives 1. Change is raised only when the text differs
// afterwards, so 1 - 1 and 99 + 1 raise nothing.
void PlatformTest::upDownStepsFromTheNumberInTheBox_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("changed");
    QTest::newRow("2 up gives 3") << "2" << 1 << "3" << true;
    QTest::newRow("2 down gives 1") << "2" << -1 << "1" << true;
    QTest::newRow("1 down stays 1 and raises nothing") << "1" << -1 << "1" << false;
    QTest::newRow("99 up stays 99 and raises nothing") << "99" << 1 << "99" << false;
    QTest::newRow("a number typed beyond the limit comes back to it") << "150" << 1 << "99" << true;
    QTest::newRow("0 down is raised to the lower limit") << "0" << -1 << "1" << true;
    QTest::newRow("text without a number steps from 0") << "abc" << 1 << "1" << true;
    QTest::newRow("12abc steps from 12") << "12abc" << 1 << "13" << true;
    QTest::newRow("2.5 rounds to 2 before the step") << "2.5" << 1 << "3" << true;
}

void PlatformTest::upDownStepsFromTheNumberInTheBox() {
    QFETCH(QString, text);
    QFETCH(int, delta);
    QFETCH(QString, expected);
    QFETCH(bool, changed);
    QLineEdit box(text);
    UpDown upDown;
    upDown.SetBuddy(&box);
    upDown.SetRange(1, 99);
    // The box's text is written before Change is raised.
    QString textAtChange;
    // The lambda reads the box at the moment Change is raised, so a signal sent before the text
    // was written would show the old text.
    connect(&upDown, &UpDown::Change, [&] { textAtChange = box.text(); });
    QSignalSpy changes(&upDown, &UpDown::Change);
    upDown.Step(delta);
    QCOMPARE(box.text(), expected);
    QCOMPARE(changes.count(), changed ? 1 : 0);
    // Without a Change the lambda never ran and textAtChange is still empty, so it is compared
    // only when a change was expected.
    if (changed) {
        QCOMPARE(textAtChange, expected);
    }
}

// Six steps give six Change signals: the up button gives 6, the down button twice gives 4, two Up
// keys give 6, one Down key gives 5. No range is set here, so none of these steps is clamped.
void PlatformTest::upDownArrowsAndKeysStep() {
    QWidget window;
    auto* box = new QLineEdit(QStringLiteral("5"), &window);
    auto* upDown = new UpDown(&window);
    upDown->setGeometry(0, 0, 16, 25);
    box->setGeometry(20, 0, 25, 21);
    upDown->SetBuddy(box);
    // The window is shown so that the mouse clicks and key presses are delivered to its children.
    window.show();
    QSignalSpy changes(upDown, &UpDown::Change);
    // The arrow buttons are found by their object names, up and down.
    QTest::mouseClick(upDown->findChild<QToolButton*>(QStringLiteral("up")), Qt::LeftButton);
    QCOMPARE(box->text(), QStringLiteral("6"));
    QTest::mouseClick(upDown->findChild<QToolButton*>(QStringLiteral("down")), Qt::LeftButton);
    QTest::mouseClick(upDown->findChild<QToolButton*>(QStringLiteral("down")), Qt::LeftButton);
    QCOMPARE(box->text(), QStringLiteral("4"));
    // The keys go to the line edit, not to the UpDown: after SetBuddy the box's Up and Down keys
    // step the number too.
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->text(), QStringLiteral("6"));
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->text(), QStringLiteral("5"));
    QCOMPARE(changes.count(), 6);
}

// A CommonDialog filter holds description and pattern pairs separated by bars. QtFilter makes each
// pair one Qt entry, joins the entries with two semicolons, adds the patterns in parentheses when
// the description lacks them, and puts spaces between patterns that were separated by semicolons.
void PlatformTest::filterBecomesQtForm_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qtFilter");
    QTest::newRow("descriptions that show their patterns keep them")
        << "Text Files (*.txt)|*.txt|All Files (*.*)|*.*"
        << "Text Files (*.txt);;All Files (*.*)";
    QTest::newRow("a description without its pattern gains it") << "Logs|*.log"
                                                                << "Logs (*.log)";
    QTest::newRow("patterns joined by semicolons are joined by spaces") << "Texts|*.txt;*.asc"
                                                                        << "Texts (*.txt *.asc)";
    QTest::newRow("a lone pattern stands for itself") << "*.*"
                                                      << "*.*";
}

void PlatformTest::filterBecomesQtForm() {
    QFETCH(QString, filter);
    QFETCH(QString, qtFilter);
    QCOMPARE(CommonDialog::QtFilter(filter), qtFilter);
}

// A confirmed dialog keeps the chosen path and makes that file's folder the process's current
// folder. The folder is compared with its canonical path, so a symbolic link in the temporary path
// does not make the same folder look different.
void PlatformTest::confirmedDialogKeepsPathAndMovesCurrentFolder() {
    // ShowOpen changes the current folder for the whole process, so it is saved here and set back
    // at the end, before the temporary folder is removed.
    const QString before = QDir::currentPath();
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    const QString chosen = folder.path() + QStringLiteral("/sub/list.txt");
    FakePlatform platform;
    platform.Choose(chosen);
    CommonDialog dialog(platform, nullptr);
    // With cancel error on, ShowOpen returns true for the confirmed choice and false for the
    // cancel that follows.
    dialog.SetCancelError(true);
    QVERIFY(dialog.ShowOpen());
    QCOMPARE(dialog.FileName(), chosen);
    QCOMPARE(QDir::currentPath(), QDir(folder.path() + QStringLiteral("/sub")).canonicalPath());
    // The next use starts with the name the last one left.
    platform.Cancel();
    QVERIFY(!dialog.ShowOpen());
    // The fake records each request it receives; the last request's file name is the path that the
    // confirmed use left.
    QCOMPARE(platform.requests.back().fileName, chosen);
    QDir::setCurrent(before);
}

// Cancel makes ShowOpen return false only when cancel error is on. In both rows the file name and
// the current folder stay as they were.
void PlatformTest::cancelledDialog_data() {
    QTest::addColumn<bool>("cancelError");
    QTest::newRow("with cancel error on, cancel is an error") << true;
    QTest::newRow("with cancel error off, cancel returns normally") << false;
}

void PlatformTest::cancelledDialog() {
    QFETCH(bool, cancelError);
    const QString before = QDir::currentPath();
    FakePlatform platform;
    platform.Cancel();
    CommonDialog dialog(platform, nullptr);
    // A name set beforehand shows that a cancel neither clears nor replaces it.
    dialog.SetFileName(QStringLiteral("/somewhere/kept.txt"));
    dialog.SetCancelError(cancelError);
    QCOMPARE(dialog.ShowOpen(), !cancelError);
    QCOMPARE(dialog.FileName(), QStringLiteral("/somewhere/kept.txt"));
    QCOMPARE(QDir::currentPath(), before);
}

// FakePlatform records each request instead of showing a dialog, so the test reads back what the
// properties became: the title, the start folder, the filter in Qt form and whether the file must
// exist.
void PlatformTest::dialogAsksForWhatItsPropertiesSay() {
    FakePlatform platform;
    CommonDialog dialog(platform, nullptr);
    dialog.SetDialogTitle(QStringLiteral("Quorvalen File Dialog"));
    dialog.SetInitDir(QStringLiteral("/start"));
    dialog.SetFilter(QStringLiteral("Text Files (*.txt)|*.txt"));
    // kFileMustExist decides both mustExist and the accept label: with it the button reads Open,
    // without it Select.
    dialog.SetFlags(CommonDialog::kFileMustExist | CommonDialog::kHideReadOnly);
    (void)dialog.ShowOpen();
    dialog.SetFlags(CommonDialog::kHideReadOnly);
    (void)dialog.ShowOpen();
    QCOMPARE(platform.requests.size(), std::size_t{2});
    QCOMPARE(platform.requests[0].title, QStringLiteral("Quorvalen File Dialog"));
    QCOMPARE(platform.requests[0].startFolder, QStringLiteral("/start"));
    QCOMPARE(platform.requests[0].qtFilter, QStringLiteral("Text Files (*.txt)"));
    QVERIFY(platform.requests[0].mustExist);
    QVERIFY(!platform.requests[1].mustExist);
    QCOMPARE(platform.requests[0].acceptLabel, QStringLiteral("Open"));
    QCOMPARE(platform.requests[1].acceptLabel, QStringLiteral("Select"));
    // The filter stays as the last use left it.
    QCOMPARE(platform.requests[1].qtFilter, QStringLiteral("Text Files (*.txt)"));
}

// The accept label in the request must appear on the buttons of Qt's real file dialog.
void PlatformTest::fileDialogButtonSaysWhatItDoes_data() {
    QTest::addColumn<bool>("mustExist");
    QTest::addColumn<QString>("label");
    QTest::newRow("the input file: an existing file to open") << true << "Open";
    QTest::newRow("the output file: a file to write") << false << "Select";
}

// GetOpenFileName blocks in the dialog's own event loop. The zero-delay timer fires inside that
// loop, collects the button texts of the visible QFileDialog and rejects it, so the call returns
// an empty optional.
void PlatformTest::fileDialogButtonSaysWhatItDoes() {
    QFETCH(bool, mustExist);
    QFETCH(QString, label);
    QtPlatformServices platform;
    OpenFileRequest request;
    request.mustExist = mustExist;
    request.acceptLabel = label;
    QStringList buttons;
    // The real dialog: read its buttons once it is shown, then cancel it.
    QTimer::singleShot(0, [&buttons] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible()) {
                for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons()) {
                    buttons << button->text();
                }
                // reject counts as a cancel, which is why no value is expected back.
                dialog->reject();
            }
        }
    });
    QVERIFY(!platform.GetOpenFileName(nullptr, request).has_value());
    // When the label is missing, the failure message lists the buttons that were found, separated
    // by commas.
    QVERIFY2(buttons.contains(label), qPrintable(buttons.join(QLatin1Char(','))));
}

// With no title given, MsgBox uses the program's name, and with no icon given, None. Both are read
// back from the messages the fake recorded.
void PlatformTest::messageBoxUsesProgramTitleWhenNoneGiven() {
    FakePlatform platform;
    platform.MsgBox(nullptr, QStringLiteral("a"));
    platform.MsgBox(nullptr, QStringLiteral("b"), MessageIcon::Exclamation,
                    QStringLiteral("Input Error"));
    QCOMPARE(platform.messages[0].title, QStringLiteral("Tessimor"));
    QCOMPARE(platform.messages[0].icon, MessageIcon::None);
    QCOMPARE(platform.messages[1].title, QStringLiteral("Input Error"));
    QCOMPARE(platform.messages[1].icon, MessageIcon::Exclamation);
}

// Every line ending, whether CR LF, a lone CR or a lone LF, becomes one LF; CR LF counts as one
// break, not two.
void PlatformTest::carriageReturnsBecomeLineBreaks() {
    QCOMPARE(QtPlatformServices::WithLineFeeds(QStringLiteral("a\r\nb\rc\nd")),
             QStringLiteral("a\nb\nc\nd"));
}

// Each of the eleven bytes, including the controls and the bytes from 0x80 up, becomes exactly one
// printable character, so byte columns line up with screen columns.
void PlatformTest::bytesShowOneCharacterEach() {
    // The explicit length keeps the embedded NUL; without it the string would stop after the third
    // byte.
    const std::string bytes("a\tb\0c\x1b\x7f\x80\xe9\xad\xff", 11);
    const QString shown = BytesForDisplay(bytes);
    QCOMPARE(shown.size(), qsizetype{11});
    QCOMPARE(shown, QStringLiteral("a\u25CBb\u25E6c\u2190\u2302\u20AC\u00E9\u2010\u00FF"));
    for (const QChar c : shown) {
        // The failure message gives the code of the unprintable character in hex.
        QVERIFY2(c.isPrint(), qPrintable(QString::number(c.unicode(), 16)));
    }
}

// The second argument appends that many spaces and the third cuts the whole result: "ab" with 5
// spaces is 7 characters, and cut to 4 it is "ab" and two spaces.
void PlatformTest::bytesAreCutAndPadded() {
    QCOMPARE(BytesForDisplay("ab", 3), QStringLiteral("ab   "));
    QCOMPARE(BytesForDisplay("abcdef", 3, 4), QStringLiteral("abcd"));
    QCOMPARE(BytesForDisplay("ab", 5, 4), QStringLiteral("ab  "));
}

// A row is shown as UTF-8 only when all of it decodes; a bad byte, an overlong form, a surrogate
// or a character left unfinished at the end makes the whole row one glyph per byte. When cutShort
// is set, the row was cut by a limit, so a character unfinished at the very end is dropped, while
// a bad byte before the end still makes the row bytes.
void PlatformTest::utf8RowsShowAsText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("padding");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<bool>("cutShort");
    QTest::addColumn<QString>("shown");
    // A limit of -1 means no limit; the test turns it into the largest size_t.
    const int all = -1;
    QTest::newRow("an accented letter")
        << QByteArray("caf\xC3\xA9") << 0 << all << false << QStringLiteral("caf\u00E9");
    QTest::newRow("controls keep their pictures")
        << QByteArray("a\tb\x1b\x7f\xC3\xA9", 7) << 0 << all << false
        << QStringLiteral("a\u25CBb\u2190\u2302\u00E9");
    QTest::newRow("a character beyond 16 bits")
        << QByteArray("\xF0\x9F\x98\x80!") << 0 << all << false << QStringLiteral("\U0001F600!");
    QTest::newRow("a byte-order mark and a direction override show as dots")
        << QByteArray(
               "\xEF\xBB\xBF"
               "a\xE2\x80\xAE"
               "b\xE2\x80\xA8")
        << 0 << all << false << QStringLiteral("\u00B7a\u00B7b\u00B7");
    QTest::newRow("a C1 control shows as a dot, a soft hyphen as a hyphen")
        << QByteArray("\xC2\x85\xC2\xAD") << 0 << all << false << QStringLiteral("\u00B7\u2010");
    QTest::newRow("Latin-1 is not UTF-8: one glyph per byte")
        << QByteArray("caf\xE9") << 0 << all << false << QStringLiteral("caf\u00E9");
    QTest::newRow("one bad byte makes the whole row bytes")
        << QByteArray("\xC3\xA9\xFF") << 0 << all << false << QStringLiteral("\u00C3\u00A9\u00FF");
    QTest::newRow("an overlong form is not UTF-8")
        << QByteArray("\xC0\xAF") << 0 << all << false << QStringLiteral("\u00C0\u00AF");
    QTest::newRow("a surrogate is not UTF-8")
        << QByteArray("\xED\xA0\x80") << 0 << all << false << QStringLiteral("\u00ED\u00A0\u20AC");
    QTest::newRow("a row ending inside a character is bytes")
        << QByteArray("caf\xC3") << 0 << all << false << QStringLiteral("caf\u00C3");
    QTest::newRow("a row cut short inside a character is UTF-8")
        << QByteArray("\xC3\xA9t\xE2\x82") << 0 << all << true << QStringLiteral("\u00E9t");
    QTest::newRow("a row cut short on a bad byte is bytes")
        << QByteArray(
               "\xC3\xA9t\xE2"
               "A")
        << 0 << all << true << QStringLiteral("\u00C3\u00A9t\u00E2A");
    QTest::newRow("padding follows the characters")
        << QByteArray("\xC3\xA9") << 2 << all << false << QStringLiteral("\u00E9  ");
    // Six bytes give three é, and the padding adds three spaces, six characters in all. The limit
    // of 2 keeps two é; a limit counted in bytes would keep only one.
    QTest::newRow("cut after characters, not bytes")
        << QByteArray("\xC3\xA9\xC3\xA9\xC3\xA9") << 3 << 2 << false
        << QStringLiteral("\u00E9\u00E9");
}

void PlatformTest::utf8RowsShowAsText() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, padding);
    QFETCH(int, maxLength);
    QFETCH(bool, cutShort);
    QFETCH(QString, shown);
    // Casting -1 to size_t gives its largest value, so that row is never cut.
    const std::size_t limit =
        maxLength < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(maxLength);
    QCOMPARE(BytesForDisplay(std::string_view(bytes.constData(), bytes.size()),
                             static_cast<std::size_t>(padding), limit, cutShort),
             shown);
}

// TwipsScale takes the logical resolution for x and y, with 1440 twips to an inch. At 96 it is 15
// twips per pixel, so 4680, 360, 255 and 285 become 312, 24, 17 and 19 pixels, and 433 pixels are
// 6495 twips. At 120 by 144, 1440 twips are 120 pixels across and 144 down.
void PlatformTest::twipsFollowTheLogicalResolution() {
    const TwipsScale normal(96, 96);
    QCOMPARE(normal.TwipsPerPixelX(), 15.0);
    QCOMPARE(normal.ToPixels(4680, 360, 255, 285), QRect(312, 24, 17, 19));
    QCOMPARE(normal.ToTwipsY(433), 6495.0);
    const TwipsScale large(120, 144);
    QCOMPARE(large.ToPixelsX(1440), 120);
    QCOMPARE(large.ToPixelsY(1440), 144);
}

// Due is true at the first call and then false until 50 ms have passed. The 60 ms sleep leaves a
// margin so that coarse timers do not make the test fail.
void PlatformTest::throttleLetsThroughAtMostEveryInterval() {
    RepaintThrottle throttle(50, 1);
    QVERIFY(throttle.Due());
    QVERIFY(!throttle.Due());
    QThread::msleep(60);
    QVERIFY(throttle.Due());
    QVERIFY(!throttle.Due());
}

// Set only keeps the value, and Flush writes it to the box when the text would differ. The 7 is
// replaced by 40000 before any flush, the repeated 40000 writes nothing, and SetEmpty clears the
// box, so textChanged is raised twice.
void PlatformTest::deferredBoxShowsOnlyChangedText() {
    QLineEdit box(QStringLiteral("0"));
    QSignalSpy changes(&box, &QLineEdit::textChanged);
    DeferredNumberBox deferred(&box);
    deferred.Set(7);
    deferred.Set(40000);
    QCOMPARE(box.text(), QStringLiteral("0"));
    deferred.Flush();
    QCOMPARE(box.text(), QStringLiteral("40000"));
    deferred.Set(40000);
    deferred.Flush();
    deferred.SetEmpty();
    deferred.Flush();
    QCOMPARE(box.text(), QString());
    QCOMPARE(changes.count(), 2);
}

// The list keeps rows as bytes, cut to kMaxRowLength, with padding added as spaces. The horizontal
// scroll bar appears only while some row is wider than the view.
void PlatformTest::listKeepsRowsInOrderAndScrollsSidewaysOnlyForWideRows() {
    ListBox list;
    list.resize(100, 100);
    list.show();
    list.AddItem("first");
    // processEvents lets the view lay itself out and update the scroll bar before its visibility
    // is read.
    QCoreApplication::processEvents();
    QVERIFY(!list.horizontalScrollBar()->isVisible());  // every row fits: no scroll bar
    // The 20000-character row is cut to kMaxRowLength bytes, and "pad" with a padding of 2 is
    // stored as "pad" and two spaces.
    list.AddItems({ListRow{std::string(20000, 'x'), 0}, ListRow{"pad", 2}});
    QCOMPARE(list.ListCount(), 3);
    QCOMPARE(list.Row(0), std::string("first"));
    QCOMPARE(list.Row(1).size(), ListBoxModel::kMaxRowLength);
    // A UTF-8 row cut inside a character still shows as UTF-8 text: "a" and the accented
    // letters that fit, the cut one left out.
    std::string accents("a");
    // The string grows past the limit by two-byte é, so the stored row is "a" and (kMaxRowLength -
    // 1) / 2 whole é, with integer division; any half é left at the cut is dropped.
    while (accents.size() <= ListBoxModel::kMaxRowLength) {
        accents += "\xC3\xA9";
    }
    list.AddItem(accents);
    // The shown text is read from the model's display data, because Row gives the stored bytes,
    // not the text.
    const QString shown = list.model()->index(3, 0).data().toString();
    QCOMPARE(shown,
             QLatin1Char('a') + QString(static_cast<qsizetype>(ListBoxModel::kMaxRowLength - 1) / 2,
                                        QChar(u'\u00E9')));
    QCOMPARE(list.Row(2), std::string("pad  "));
    // The widest row decides how far the list scrolls: to its last cell, from any row.
    QCoreApplication::processEvents();
    QVERIFY(list.horizontalScrollBar()->isVisible());
    // One cell is as wide as an M. The scroll range plus the visible width must cover
    // kMaxRowLength cells, so the last cell of the widest row can be scrolled into view.
    const int cell = list.fontMetrics().horizontalAdvance(QLatin1Char('M'));
    QVERIFY(list.horizontalScrollBar()->maximum() + list.viewport()->width() >=
            static_cast<int>(ListBoxModel::kMaxRowLength) * cell);
    // After Clear no row is wide, so the scroll bar must go away again.
    list.Clear();
    QCoreApplication::processEvents();
    QCOMPARE(list.ListCount(), 0);
    QVERIFY(!list.horizontalScrollBar()->isVisible());
}

}  // namespace tessimor

// QTEST_MAIN supplies main, which makes the application object and runs the slots. The moc include
// is needed because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(tessimor::PlatformTest)
#include "PlatformTest.moc"
