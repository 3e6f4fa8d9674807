// The main window's controls, captions, fonts, menus, tab cycle and resize rules.
#include <memory>

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>

#include "platform/CheckBox.h"
#include "platform/ListBox.h"
#include "platform/PathLabel.h"
#include "platform/RowGutter.h"
#include "platform/UpDown.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/FindControl.h"
#include "tests/support/LanguageScope.h"
#include "tests/support/LayoutChecks.h"
#include "window/ControlTable.h"
#include "window/frmTessimor.h"

namespace tessimor {

// Checks the main window's layout and behaviour against the control table and fixed figures:
// controls' places, captions, fonts, menus, tab order, clock and resize rules. Before each slot,
// init builds a fresh FakePlatform and a started window on it, and cleanup destroys them in the
// reverse order. Data slots feed table rows, languages, sizes in twips or typed figures into one
// check each. Places are compared in pixels, with the table's twips turned to pixels at 15 a pixel
// by Px. Several checks grab the drawn widget and count as ink any pixel more than 60 grey levels
// darker than a sampled background, to see where text really landed. Checks that depend on
// painting, focus or the window manager show the window and wait for it to be exposed or active
// first.
class WindowLayoutTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before every slot, so no checked box, size or loaded list carries over from one slot to
    // the next. Startup runs before any check, because several slots test the state it leaves:
    // empty lists, hidden controls and the start position.
    void init();
    void cleanup();

    void controlsStandWhereTheirTwipsSay_data();
    void controlsStandWhereTheirTwipsSay();
    void controlsShowTheirCaptionsAndTooltips_data();
    void controlsShowTheirCaptionsAndTooltips();
    void everyCaptionFitsItsControl();
    void everyCaptionFitsInEachLanguage_data();
    void everyCaptionFitsInEachLanguage();
    void accessKeysAreUniqueInEachLanguage_data();
    void accessKeysAreUniqueInEachLanguage();
    void appendCheckBoxShowsItsWholeCaption();
    void clicksGoToTheControlSeenOnTop_data();
    void clicksGoToTheControlSeenOnTop();
    void countersShowEveryDigit_data();
    void countersShowEveryDigit();
    void numberBoxesShowTheirWholeNumberOnceLeft_data();
    void numberBoxesShowTheirWholeNumberOnceLeft();
    void guttersStandLevelWithTheRows_data();
    void guttersStandLevelWithTheRows();
    void guttersNumberEveryRowOfATallWindow();
    void longInputPathIsElidedInTheMiddle();
    void listsAndGuttersUseAFixedPitchFont();
    void menusHaveTheirItemsAndAccessKeys();
    void clockShowsTheTimeFromMinuteToMinute();
    void startsWithNothingLoaded();
    void tabCycleFollowsTheReadingOrder();
    void resizeRulesKeepTheLimitsAndFitTheLists_data();
    void resizeRulesKeepTheLimitsAndFitTheLists();
    void minimizingAndRestoringKeepsTheSizes();
    void maximizedWindowKeepsItsSizeAndFitsTheLists();

  private:
    // The top and bottom pixel rows of each run of rows of `image` that hold a pixel darker than
    // the background, top to bottom: where the text lines are drawn.
    static QList<QPair<int, int>> InkBands(const QImage& image);
    // `twips` in pixels at the test screen's resolution (15 twips a pixel at 96 dpi).
    static int Px(double twips) { return qRound(twips / 15.0); }
    // Looks a control up by object name inside this slot's shared window. The language slots build
    // their own window and call FindControl on it directly.
    template <class T>
    T* Find(const char* name) {
        return FindControl<T>(window_.get(), name);
    }

    // Built before the window in init and destroyed after it in cleanup, since the window is
    // constructed from a reference to it.
    std::unique_ptr<FakePlatform> platform_;
    std::unique_ptr<frmTessimor> window_;
};

void WindowLayoutTest::init() {
    platform_ = std::make_unique<FakePlatform>();
    window_ = std::make_unique<frmTessimor>(*platform_);
    window_->Startup();
}

void WindowLayoutTest::cleanup() {
    // The window goes first: it was built on the platform and may still reach it while it is being
    // destroyed.
    window_.reset();
    platform_.reset();
}

// One row per control-table entry, named after the control so a failure names it. The row carries
// only the index; the test reads the entry itself.
void WindowLayoutTest::controlsStandWhereTheirTwipsSay_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < static_cast<int>(kControlTable.size()); ++i) {
        QTest::newRow(kControlTable[i].name) << i;
    }
}

void WindowLayoutTest::controlsStandWhereTheirTwipsSay() {
    QFETCH(int, index);
    const ControlRow& row = kControlTable[index];
    const QWidget* control = Find<QWidget>(row.name);
    // The table's geometry in twips, adjusted below for the controls whose size the resize rules
    // change at a first start.
    QRect twips(row.left, row.top, row.width, row.height);
    // The resize rules fit the lists to the window (10000 x 6500 at a first start).
    if (row.kind == ControlKind::ListBox) {
        // Lists are 600 twips narrower than the 10000-twip window (10000 − 600 = 9400). The output
        // list is also 6500 − 4400 = 2100 high, the same formulas
        // resizeRulesKeepTheLimitsAndFitTheLists checks.
        twips.setWidth(9400);
        if (QLatin1String(row.name) == QLatin1String("lstOutputText")) {
            twips.setHeight(2100);
        }
    }
    // A gutter reaches down as far as its list.
    if (QLatin1String(row.name) == QLatin1String("lblOutputLineNum")) {
        // The output gutter takes the output list's height of 2100 twips.
        twips.setHeight(2100);
    }
    // Each value is rounded on its own, so a width of 9400 twips becomes qRound(626.67) = 627
    // pixels.
    const QRect expected(Px(twips.x()), Px(twips.y()), Px(twips.width()), Px(twips.height()));
    // Controls flagged to fit their caption keep the described top-left corner and width but may
    // grow taller when the font needs more than the described height.
    if ((row.flags & kFitCaptionHeight) != 0) {
        // As described, but as high as its caption needs.
        QCOMPARE(control->pos(), expected.topLeft());
        QCOMPARE(control->width(), expected.width());
        QVERIFY(control->height() >= expected.height());
    } else {
        QCOMPARE(control->geometry(), expected);
    }
    // The geometry above is relative to the parent, so the parent is checked too: frmTranslate for
    // the flagged controls, the central widget for all others.
    const QWidget* expectedParent = (row.flags & kInTranslateFrame) != 0
                                        ? Find<QWidget>("frmTranslate")
                                        : window_->centralWidget();
    QCOMPARE(control->parentWidget(), expectedParent);
    // Only flagged controls must be hidden; for the rest this check says nothing about visibility.
    if ((row.flags & kHidden) != 0) {
        QVERIFY(control->isHidden());
    }
}

void WindowLayoutTest::controlsShowTheirCaptionsAndTooltips_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < static_cast<int>(kControlTable.size()); ++i) {
        QTest::newRow(kControlTable[i].name) << i;
    }
}

void WindowLayoutTest::controlsShowTheirCaptionsAndTooltips() {
    QFETCH(int, index);
    const ControlRow& row = kControlTable[index];
    QWidget* control = Find<QWidget>(row.name);
    // The shown text is read by widget class. A control of none of these classes leaves it empty,
    // so its table caption must then be empty too.
    QString shown;
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        shown = button->text();
    } else if (auto* box = qobject_cast<QLineEdit*>(control)) {
        shown = box->text();
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        shown = label->text();
        // Labels must draw plain text, so a caption or path holding markup shows as it is written.
        QCOMPARE(label->textFormat(), Qt::PlainText);
    } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        shown = frame->title();
    }
    if (row.kind == ControlKind::ListBox) {
        // Lists are checked by item count, not by caption.
        QCOMPARE(qobject_cast<ListBox*>(control)->ListCount(), 0);  // start-up empties them
    } else {
        QCOMPARE(shown, QString::fromLatin1(row.caption));
    }
    // Every control's tooltip must equal the table's, and a control with no tooltip in the table
    // must have none.
    QCOMPARE(control->toolTip(), QString::fromLatin1(row.tooltip));
    const QFont font = control->font();
    // Each font class in the table has its own rule: window-font controls carry the central
    // widget's font exactly, the start button is bold at 9.75 points, and fixed-pitch controls are
    // at 8.25 points.
    switch (row.font) {
        case ControlFont::Window:
            QCOMPARE(font, window_->centralWidget()->font());
            break;
        case ControlFont::StartButton:
            QVERIFY(font.bold());
            QCOMPARE(font.pointSizeF(), 9.75);
            break;
        case ControlFont::FixedPitch:
            // QFontInfo reports the font actually matched, not just the one asked for, so this
            // fails when no fixed-pitch face answers the request.
            QVERIFY(QFontInfo(font).fixedPitch());
            QCOMPARE(font.pointSizeF(), 8.25);
            break;
    }
}

void WindowLayoutTest::everyCaptionFitsItsControl() {
    // The cut captions are joined into the failure message, so the failing controls are named.
    const QStringList cut = CaptionsThatDoNotFit(window_.get());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char(' '))));
}

void WindowLayoutTest::everyCaptionFitsInEachLanguage_data() {
    QTest::addColumn<QString>("language");
    // The File menu's caption proves that the language really took hold in the window under test.
    QTest::addColumn<QString>("fileMenu");  // the File menu's caption in that language
    QTest::newRow("English") << "en"
                             << "&File";
    QTest::newRow("German") << "de"
                            << "&Datei";
    QTest::newRow("French") << "fr"
                            << "&Fichier";
}

void WindowLayoutTest::everyCaptionFitsInEachLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, fileMenu);
    // LanguageScope sets the language for this slot only. A new window is built under it because
    // the shared window_ was started in init, before the scope existed.
    const LanguageScope scope(language);
    FakePlatform platform;
    frmTessimor window(platform);
    window.Startup();
    // Without this check, a translation that never loaded would make the fit checks below test
    // English a second time.
    QCOMPARE(window.menuBar()->actions().value(0)->text(), fileMenu);
    QStringList cut = CaptionsThatDoNotFit(&window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char(' '))));
    // The start button's other captions, each in the button's own place and font.
    auto* start = FindControl<QPushButton>(&window, "cmdStartTessimor");
    // The start button's other captions are translated in the window's context and set one at a
    // time; after each, the whole window is checked again.
    for (const char* caption : {"Start Merge", "Stop", "Merge Again"}) {
        start->setText(QCoreApplication::translate("tessimor::frmTessimor", caption));
        cut = CaptionsThatDoNotFit(&window);
        QVERIFY2(cut.isEmpty(),
                 qPrintable(start->text() + QLatin1String(": ") + cut.join(QLatin1Char(' '))));
    }
    // The controls keep their places and sizes: only their texts change.
    for (const ControlRow& row : kControlTable) {
        // Each control in the translated window must have exactly the geometry of the same control
        // in the English window_, so a longer caption never moves or resizes anything.
        QCOMPARE(FindControl<QWidget>(&window, row.name)->geometry(),
                 Find<QWidget>(row.name)->geometry());
    }
}

void WindowLayoutTest::accessKeysAreUniqueInEachLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("German") << "de";
    QTest::newRow("French") << "fr";
}

void WindowLayoutTest::accessKeysAreUniqueInEachLanguage() {
    QFETCH(QString, language);
    // Run in each language, since every translation has its own '&' access letters.
    const LanguageScope scope(language);
    FakePlatform platform;
    frmTessimor window(platform);
    window.Startup();
    // The faults found are joined with semicolons into the failure message.
    const QStringList faults = AccessKeyFaults(&window);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
}

void WindowLayoutTest::appendCheckBoxShowsItsWholeCaption() {
    // The stand-in font is larger than the described one: the box is as high as the caption
    // with its descenders and the check mark need, and as wide as the caption.
    auto* append = Find<CheckBox>("chkAppendFile");
    // The indicator's rectangle comes from the style, with the option taken from the box itself so
    // it matches the box's current size and state.
    QStyleOptionButton option;
    option.initFrom(append);
    const QRect indicator =
        append->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, append);
    const QFontMetrics metrics(append->font());
    // At least one full line of the box's font, descenders included.
    QVERIFY2(append->height() >= metrics.height(), qPrintable(QString::number(append->height())));
    QVERIFY(append->height() >= indicator.height());
    // The check mark lies wholly inside the box from top to bottom.
    QVERIFY(indicator.top() >= 0 && indicator.bottom() < append->height());
    // The caption, measured from the indicator's right edge, must end inside the box's width.
    QVERIFY(indicator.right() + metrics.horizontalAdvance(append->text()) < append->width());
    // It covers nothing it did not cover before: the output list starts below it.
    QVERIFY(append->geometry().bottom() < Find<QWidget>("lstOutputText")->geometry().top());
}

void WindowLayoutTest::clicksGoToTheControlSeenOnTop_data() {
    // Points where controls overlap. Each row names the control that must take the click and which
    // of the two check boxes that click toggles.
    QTest::addColumn<QPoint>("twips");  // in the client area
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("toggled");  // the check box a click there toggles, if any
    QTest::newRow("the replacement box") << QPoint(4800, 500) << "txtTranChar"
                                         << "";
    QTest::newRow("its lower edge, over Tran to") << QPoint(4760, 560) << "txtTranChar"
                                                  << "";
    QTest::newRow("the lower half of Space") << QPoint(4900, 320) << "chkTranSpace"
                                             << "chkTranSpace";
    QTest::newRow("the caption of Tran to") << QPoint(3950, 400) << "chkTranTo"
                                            << "chkTranTo";
}

void WindowLayoutTest::clicksGoToTheControlSeenOnTop() {
    QFETCH(QPoint, twips);
    QFETCH(QString, control);
    QFETCH(QString, toggled);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // Tran to then starts at 1 and Space at 0; the expectations below rely on these start values.
    Find<CheckBox>("chkTranTo")->SetValue(1);  // shows Space and the replacement box
    QWidget* client = window_->centralWidget();
    const QPoint at(Px(twips.x()), Px(twips.y()));
    // childAt returns the topmost child at the point, so overlapping controls are decided by
    // stacking order, as on screen.
    QWidget* hit = client->childAt(at);
    QVERIFY(hit != nullptr);
    QCOMPARE(hit->objectName(), control);
    // The click goes to the hit control, at the client-area point mapped into that control's own
    // coordinates.
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(client, at));
    for (const char* box : {"chkTranTo", "chkTranSpace"}) {
        // A box named in toggled flips from its start value (To from 1 to 0, Space from 0 to 1);
        // the other box keeps its start value. For example, a click on the replacement box toggles
        // neither, so To stays 1 and Space stays 0.
        const int expected = QLatin1String(box) == toggled
                                 ? (QLatin1String(box) == "chkTranTo" ? 0 : 1)
                                 : (QLatin1String(box) == "chkTranTo" ? 1 : 0);
        QCOMPARE(Find<CheckBox>(box)->Value(), expected);
    }
}

void WindowLayoutTest::countersShowEveryDigit_data() {
    // append decides whether the total box shows beside lines out, which changes how far lines out
    // may grow. 2147483647 is the largest value a 32-bit int holds.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("append");
    QTest::addColumn<bool>("grows");  // beyond the described width
    QTest::newRow("lines in: 4028672") << "txtLinesIn"
                                       << "4028672" << true << true;
    QTest::newRow("lines in: the largest count") << "txtLinesIn"
                                                 << "2147483647" << true << true;
    QTest::newRow("lines out: 99999") << "txtLinesOut"
                                      << "99999" << true << false;
    QTest::newRow("lines out beside a hidden total") << "txtLinesOut"
                                                     << "4028672" << false << true;
    QTest::newRow("the total: 4028672") << "txtTotalLinesOut"
                                        << "4028672" << true << true;
    QTest::newRow("a short figure keeps its place") << "txtLinesIn"
                                                    << "7" << true << false;
}

void WindowLayoutTest::countersShowEveryDigit() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, append);
    QFETCH(bool, grows);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // With append off the total stays hidden, as it is at a first start.
    Find<CheckBox>("chkAppendFile")->SetValue(append ? 1 : 0);
    auto* box = Find<QLineEdit>(qPrintable(name));
    // The described geometry, taken before any text is set, and compared against after each
    // change.
    const QRect home = box->geometry();
    box->setText(text);
    // Every digit is drawn within the box: the ink of the text is as wide as the font says
    // the text is, and touches neither edge.
    const QFontMetrics metrics(box->font());
    // The grabbed image's top-left pixel is taken as the background; every pixel more than 60 grey
    // levels darker counts as ink.
    const QImage image = box->grab().toImage();
    int left = image.width();
    int right = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) + 60 < qGray(image.pixel(0, 0))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    const QString where = QStringLiteral("ink %1..%2 in %3, text %4 wide")
                              .arg(left)
                              .arg(right)
                              .arg(box->width())
                              .arg(metrics.horizontalAdvance(text));
    // Ink in column 0 or in the last column would mean a digit is cut at the edge.
    QVERIFY2(left > 0 && right < box->width() - 1, qPrintable(where));
    // The ink may fall short of the font's advance by up to two average character widths, to allow
    // for the blank bearings the advance includes.
    QVERIFY2(right - left + 1 >= metrics.horizontalAdvance(text) - 2 * metrics.averageCharWidth(),
             qPrintable(where));
    // The box grew to the right only, over no visible control.
    QCOMPARE(box->pos(), home.topLeft());
    QCOMPARE(box->height(), home.height());
    // Only controls that did not already overlap the box at its described place are checked, so
    // overlaps that are part of the design are not blamed on the growth.
    for (QWidget* other :
         window_->centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other != box && other->isVisible() && !other->geometry().intersects(home)) {
            QVERIFY2(!other->geometry().intersects(box->geometry()),
                     qPrintable(other->objectName()));
        }
    }
    // The grown box still ends inside the client area.
    QVERIFY(box->geometry().right() < window_->centralWidget()->width());
    // A figure that needed more room than the described box is also in the tooltip.
    QCOMPARE(box->width() > home.width(), grows);
    if (grows) {
        QVERIFY2(box->toolTip().contains(text), qPrintable(box->toolTip()));
    }
    // Back to a short figure, the box has its described place again.
    box->setText(QStringLiteral("0"));
    // A one-digit text brings the box back to exactly its described geometry.
    QCOMPARE(box->geometry(), home);
}

QList<QPair<int, int>> WindowLayoutTest::InkBands(const QImage& image) {
    const QRgb background = image.pixel(0, 0);
    QList<QPair<int, int>> bands;
    int start = -1;
    // The loop runs one row past the last (y == height), where no pixel is tested, so a band still
    // open at the bottom edge is closed. Ink on rows 3–5 and 9 of a 10-row image gives {3,5} and
    // {9,9}.
    for (int y = 0; y <= image.height(); ++y) {
        bool ink = false;
        // Stops at the first ink pixel in a row, since one is enough to mark the row.
        for (int x = 0; y < image.height() && x < image.width() && !ink; ++x) {
            ink = qGray(image.pixel(x, y)) + 60 < qGray(background);
        }
        if (ink && start < 0) {
            start = y;
        } else if (!ink && start >= 0) {
            bands.append({start, y - 1});
            start = -1;
        }
    }
    return bands;
}

void WindowLayoutTest::numberBoxesShowTheirWholeNumberOnceLeft_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    // Typed figures go through focus and the keyboard; figures written by the program go through
    // setText without focus.
    QTest::addColumn<bool>("byProgram");  // written by the program (as from the settings)
    QTest::newRow("the line count")
        << QStringLiteral("txtQuorvalens") << QStringLiteral("30000") << false;
    QTest::newRow("the width") << QStringLiteral("txtMinWidth") << QStringLiteral("30000") << false;
    QTest::newRow("a short count")
        << QStringLiteral("txtQuorvalens") << QStringLiteral("7") << false;
    QTest::newRow("a count the program writes")
        << QStringLiteral("txtQuorvalens") << QStringLiteral("30000") << true;
}

void WindowLayoutTest::numberBoxesShowTheirWholeNumberOnceLeft() {
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(bool, byProgram);
    window_->show();
    // Typing needs keyboard focus, so this waits for the window to be active, not only exposed.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    // The width box is hidden at a first start; checking Min Width shows it.
    Find<CheckBox>("chkMinWidth")->SetValue(1);  // the width box shows
    auto* box = Find<QLineEdit>(qPrintable(name));
    const QFont own = box->font();
    if (byProgram) {
        box->setText(typed);
    } else {
        // Select all before typing, so the typed figure replaces the old value rather than being
        // added to it.
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        box->selectAll();
        QTest::keyClicks(box, typed);
        QCOMPARE(box->font(), own);  // typed in the box's own size
        // Focus moves to another control, so the ink check below sees the box as it is drawn once
        // left.
        Find<QWidget>("cmdInputFile")->setFocus();
        QTRY_VERIFY(!box->hasFocus());
    }
    QCOMPARE(box->text(), typed);
    // Inside the frame, the ink of the digits is as wide as the font says the whole number is,
    // and touches neither side: no digit is scrolled away or cut.
    QStyleOptionFrame option;
    option.initFrom(box);
    // The frame width from the style, so the scan can start inside the frame on any style.
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    const QImage image = box->grab().toImage();
    // One pixel inside the frame on each side, so frame lines are never taken for ink.
    const QRect inside = image.rect().adjusted(frame + 1, frame + 1, -frame - 1, -frame - 1);
    // The background is sampled on the inner area's top row, at its centre, not at the image's
    // corner, which lies on the frame.
    const QRgb background = image.pixel(inside.center().x(), inside.top());
    int left = image.width();
    int right = -1;
    for (int x = inside.left(); x <= inside.right(); ++x) {
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) + 60 < qGray(background)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    const int textWidth = QFontMetrics(box->font()).horizontalAdvance(typed);
    const QString where = QStringLiteral("ink %1..%2 inside %3..%4, text %5 wide")
                              .arg(left)
                              .arg(right)
                              .arg(inside.left())
                              .arg(inside.right())
                              .arg(textWidth);
    QVERIFY2(left > inside.left() && right < inside.right(), qPrintable(where));
    // Up to 3 pixels short of the font's advance is allowed for bearings; a whole digit more is
    // missing in any case.
    QVERIFY2(right - left + 1 >= textWidth - 3, qPrintable(where));
    // Back in the box, the number is typed at the box's own size again.
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(box->font(), own);
}

void WindowLayoutTest::guttersStandLevelWithTheRows_data() {
    QTest::addColumn<double>("points");
    QTest::newRow("the described 8.25 points") << 8.25;
    QTest::newRow("10 points") << 10.0;
    QTest::newRow("13.5 points") << 13.5;
    QTest::newRow("18 points (a screen at twice the resolution)") << 16.5;
}

void WindowLayoutTest::guttersStandLevelWithTheRows() {
    QFETCH(double, points);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // Gutter and list get the same point size, so the gutter's number rows can match the list's
    // rows at each size.
    for (const char* name : {"lblInputLineNum", "lstInputText"}) {
        QFont font = Find<QWidget>(name)->font();
        font.setPointSizeF(points);
        Find<QWidget>(name)->setFont(font);
    }
    auto* list = Find<ListBox>("lstInputText");
    auto* gutter = Find<QLabel>("lblInputLineNum");
    // Twelve short items, each a number, give the gutter rows to number.
    for (int row = 1; row <= 12; ++row) {
        list->AddItem(QByteArray::number(row).toStdString());
    }
    // Handles pending events so the gutter and list take in the new rows and font before they are
    // grabbed.
    QCoreApplication::processEvents();
    QPalette plain = list->palette();
    plain.setColor(QPalette::Base, Qt::white);
    // A white base gives the list a known, even background, so the ink scan sees only the rows'
    // text.
    list->setPalette(plain);
    const QList<QPair<int, int>> numbers = InkBands(gutter->grab().toImage());
    const QList<QPair<int, int>> rows = InkBands(list->viewport()->grab().toImage());
    // At least two numbered rows, so that more than one row's alignment is checked.
    QVERIFY2(numbers.size() >= 2, qPrintable(QString::number(numbers.size())));
    // Two lists that differ in size are compared by index only as far as the shorter one goes.
    QVERIFY(numbers.size() <= rows.size());  // one for each row seen whole, no more
    // The vertical distance from the gutter's top to the list viewport's top, in window
    // coordinates. Adding it turns viewport y into gutter y: a viewport at y = 100 and a gutter at
    // y = 98 give an offset of 2.
    const int offset = list->viewport()->mapTo(window_.get(), QPoint(0, 0)).y() -
                       gutter->mapTo(window_.get(), QPoint(0, 0)).y();
    for (int i = 0; i < numbers.size(); ++i) {
        // The i-th row's rectangle, moved into the gutter's coordinates.
        const QRect rowRect = list->visualRect(list->model()->index(i, 0)).translated(0, offset);
        const QString where = QStringLiteral("number %1 at %2..%3, row %4..%5, its text %6..%7")
                                  .arg(i + 1)
                                  .arg(numbers[i].first)
                                  .arg(numbers[i].second)
                                  .arg(rowRect.top())
                                  .arg(rowRect.bottom())
                                  .arg(rows[i].first + offset)
                                  .arg(rows[i].second + offset);
        // Each number's ink lies inside its own row's rectangle.
        QVERIFY2(numbers[i].first >= rowRect.top() && numbers[i].second <= rowRect.bottom(),
                 qPrintable(where));
        // Its ink's top and bottom are also within one pixel of the row text's own ink, so the
        // numbers line up with the text, not just somewhere inside the row.
        QVERIFY2(std::abs(numbers[i].first - (rows[i].first + offset)) <= 1 &&
                     std::abs(numbers[i].second - (rows[i].second + offset)) <= 1,
                 qPrintable(where));
    }
}

void WindowLayoutTest::guttersNumberEveryRowOfATallWindow() {
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    auto* list = Find<ListBox>("lstOutputText");
    auto* gutter = Find<RowGutter>("lblOutputLineNum");
    // Twenty rows, so that both heights below have rows to number.
    for (int row = 1; row <= 20; ++row) {
        list->AddItem("row " + std::to_string(row));
    }
    // As tall as the screen lets it be, then back to the first size: at each, every row seen
    // whole in the list has its number, and the last one seen is numbered.
    const int screen = window_->screen()->availableGeometry().height();
    // Heights in twips: the tallest the screen allows, then 6500, the height at a first start.
    for (const double height : {screen * 15.0, 6500.0}) {
        window_->SetWindowHeight(height);
        // Waits for the window manager to apply the new frame height before rows are counted.
        QTRY_COMPARE(window_->frameGeometry().height(), Px(height));
        QCoreApplication::processEvents();
        int seen = 0;
        // Only rows whose rectangle lies wholly inside the viewport are counted; a partly shown
        // row is not.
        for (int row = 0; row < list->ListCount(); ++row) {
            const QRect place = list->visualRect(list->model()->index(row, 0));
            if (place.top() >= 0 && place.bottom() < list->viewport()->height()) {
                ++seen;
            }
        }
        const std::vector<RowGutter::Number> numbers = gutter->Numbers();
        const QString where = QStringLiteral("height %1 px: %2 rows seen, %3 numbers")
                                  .arg(window_->height())
                                  .arg(seen)
                                  .arg(numbers.size());
        // The gutter holds exactly one number for each row seen whole.
        QVERIFY2(static_cast<int>(numbers.size()) == seen, qPrintable(where));
        // The tall window must show more than ten whole rows, which proves the gutter grew with
        // it; the 6500-high window is exempt.
        QVERIFY2(seen > 10 || height == 6500.0, qPrintable(where));
        // The last number is the count of whole rows, so numbering starts at 1 with the top row.
        QCOMPARE(numbers.back().text, QString::number(seen));
        // The last number's bottom edge lies no lower than the bottom of the list's viewport.
        QVERIFY(gutter->mapTo(window_.get(), numbers.back().place.bottomLeft()).y() <=
                list->viewport()->mapTo(window_.get(), QPoint(0, list->viewport()->height())).y());
    }
}

void WindowLayoutTest::longInputPathIsElidedInTheMiddle() {
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    auto* label = Find<PathLabel>("lblInputFileName");
    // 300 'd's make the path far wider than the label; the markup and '&' check that nothing is
    // read as rich text.
    const QString path = QStringLiteral("/home/someone/") + QString(300, QLatin1Char('d')) +
                         QStringLiteral("/<b>list</b> & more.txt");
    label->setText(path);
    // text() keeps the whole path; only ShownText is shortened.
    QCOMPARE(label->text(), path);
    const QString shown = label->ShownText();
    QVERIFY(shown.startsWith(QStringLiteral("/home/")));
    QVERIFY(shown.endsWith(QStringLiteral("/<b>list</b> & more.txt")));
    // U+2026 is the ellipsis that marks where the middle was cut.
    QVERIFY(shown.contains(QChar(0x2026)));
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(shown) <= label->contentsRect().width());
    // One line only, and the whole path, as plain text, in the tooltip.
    QCOMPARE(label->height(), Px(375));
    // The tooltip event is sent straight to the label at a point inside it, so no hover or delay
    // is needed.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(label, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    // The tooltip's text is read as rich text and turned back to plain text; an equal result means
    // the '<b>' tags and '&' came through as characters.
    QCOMPARE(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(), path);
    QToolTip::hideText();
}

void WindowLayoutTest::listsAndGuttersUseAFixedPitchFont() {
    for (const char* name :
         {"lstInputText", "lstOutputText", "lblInputLineNum", "lblOutputLineNum"}) {
        QVERIFY2(QFontInfo(Find<QWidget>(name)->font()).fixedPitch(), name);
    }
    // cmdExit is checked too, so the fixed-pitch check cannot pass merely because every font on
    // the system is fixed-pitch.
    QVERIFY(!QFontInfo(Find<QWidget>("cmdExit")->font()).fixedPitch());
    const QFont start = Find<QPushButton>("cmdStartTessimor")->font();
    QVERIFY(start.bold());
    QVERIFY(start.pointSizeF() > Find<QPushButton>("cmdExit")->font().pointSizeF());
}

void WindowLayoutTest::menusHaveTheirItemsAndAccessKeys() {
    const QList<QAction*> bar = window_->menuBar()->actions();
    // Four menus in the bar; the clock is not one of them.
    QCOMPARE(bar.size(), 4);
    QCOMPARE(bar[0]->text(), QStringLiteral("&File"));
    QCOMPARE(bar[1]->text(), QStringLiteral("&Edit"));
    QCOMPARE(bar[1]->objectName(), QStringLiteral("mnuEdit"));
    QCOMPARE(bar[2]->text(), QStringLiteral("&Options"));
    QCOMPARE(bar[2]->objectName(), QStringLiteral("mnuOptions"));
    QCOMPARE(bar[3]->text(), QStringLiteral("&Help"));
    // The clock is plain text at the bar's end: no item to open, press or arrow onto. Start-up
    // writes the date and time in the pattern mm/dd/yyyy hh:mm.
    auto* clock = qobject_cast<QLabel*>(window_->menuBar()->cornerWidget(Qt::TopRightCorner));
    QVERIFY(clock != nullptr);
    QCOMPARE(clock->objectName(), QStringLiteral("mnuDateTime"));
    // 16 characters is the length of mm/dd/yyyy hh:mm: 10 + 1 + 5.
    QCOMPARE(clock->text().size(), 16);
    // The clock never takes focus, so neither Tab nor the arrow keys can reach it.
    QCOMPARE(clock->focusPolicy(), Qt::NoFocus);
    QStringList file;
    // Each item is recorded as objectName=text, so a renamed object fails as surely as a changed
    // caption.
    for (QAction* item : Find<QMenu>("mnuFile")->actions()) {
        file << item->objectName() + QLatin1Char('=') + item->text();
    }
    QCOMPARE(file, QStringList({"mnuFileInput=&Input File...", "mnuFileOutput=&Output File...",
                                "mnuFileStart=&Start Merge", "mnuFileRecent=&Recent Files",
                                "mnuFileExit=E&xit"}));
    QStringList edit;
    for (QAction* item : Find<QMenu>("mnuEdit")->actions()) {
        edit << item->objectName() + QLatin1Char('=') + item->text();
    }
    // "=" is a separator, which has neither object name nor text.
    QCOMPARE(edit,
             QStringList({"mnuEditPasteInput=&Paste as Input", "mnuEditCopyOutput=Copy &Output",
                          "=", "mnuEditCopy=&Copy", "mnuEditSelectAll=Select &All"}));
    QStringList options;
    for (QAction* item : Find<QMenu>("mnuOptions")->actions()) {
        options << item->objectName() + QLatin1Char('=') + item->text();
    }
    QCOMPARE(options,
             QStringList({"mnuOptionsLineEnds=&Line Ends", "mnuOptionsCharacters=&Characters",
                          "mnuOptionsGroupLines=&Group Lines", "mnuOptionsSeparator=&Separator...",
                          "mnuOptionsAlignColumns=&Align Columns",
                          "mnuOptionsFillDown=Fill Columns &Down", "=",
                          "mnuOptionsClassicLimits=Classic Li&mits"}));
    // Classic Limits is the one checkable item among the options.
    QVERIFY(Find<QAction>("mnuOptionsClassicLimits")->isCheckable());
    QStringList help;
    for (QAction* item : Find<QMenu>("mnuHelp")->actions()) {
        help << item->objectName() + QLatin1Char('=') + item->text();
    }
    QCOMPARE(help, QStringList(
                       {"mnuHelpTopics=&Topics", "mnuHelpUse=How to &use", "mnuHelpAbout=&About"}));
    // The shortcuts, shown in the menus.
    QCOMPARE(Find<QAction>("mnuHelpUse")->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(Find<QAction>("mnuFileInput")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(Find<QAction>("mnuFileOutput")->shortcut(),
             QKeySequence(QStringLiteral("Ctrl+Shift+O")));
    QCOMPARE(Find<QAction>("mnuFileStart")->shortcut(),
             QKeySequence(QStringLiteral("Ctrl+Return")));
    QCOMPARE(Find<QAction>("mnuFileExit")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    QCOMPARE(Find<QAction>("mnuEditPasteInput")->shortcut(),
             QKeySequence(QStringLiteral("Ctrl+V")));
    QCOMPARE(Find<QAction>("mnuEditCopyOutput")->shortcut(),
             QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    QCOMPARE(Find<QAction>("mnuEditCopy")->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    QCOMPARE(Find<QAction>("mnuEditSelectAll")->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
}

void WindowLayoutTest::clockShowsTheTimeFromMinuteToMinute() {
    // A window started a moment before a minute turns.
    window_.reset();
    const QDate day(2026, 3, 14);
    // 100 milliseconds before 09:06.
    platform_->now = QDateTime(day, QTime(9, 5, 59, 900));
    window_ = std::make_unique<frmTessimor>(*platform_);
    window_->Startup();
    window_->show();
    auto* clock = qobject_cast<QLabel*>(window_->menuBar()->cornerWidget(Qt::TopRightCorner));
    QVERIFY(clock != nullptr);
    const QString first = clock->text();
    QCOMPARE(first.size(), 16);
    QVERIFY2(first.endsWith(QStringLiteral("09:05")), qPrintable(first));
    // The minute turns: the clock shows it, and waits for the next turn, a minute on.
    platform_->now = QDateTime(day, QTime(9, 6, 0, 10));
    // QTRY polls until the timer has fired and the clock has read the new minute.
    QTRY_VERIFY2(clock->text().endsWith(QStringLiteral("09:06")), qPrintable(clock->text()));
    auto* timer = window_->findChild<QTimer*>(QStringLiteral("tmrClock"));
    QVERIFY(timer != nullptr);
    // Updated at 09:06:00.010, the clock is 59.99 s from the next minute. The timer's remaining
    // time must lie above 59000 ms and at most 59990 ms, so it aims at the next turn of the minute
    // rather than at a fixed 60000 ms from when it fired.
    QVERIFY2(timer->remainingTime() > 59000 && timer->remainingTime() <= 59990,
             qPrintable(QString::number(timer->remainingTime())));
    // A day later at 23:59, the next turn brings the next date too.
    platform_->now = QDateTime(day, QTime(23, 59, 59, 950));
    // Firing the timer at once makes the clock read 23:59:59.950 without waiting a real minute.
    timer->start(0);
    QTRY_VERIFY(clock->text().endsWith(QStringLiteral("23:59")));
    platform_->now = QDateTime(day.addDays(1), QTime(0, 0, 0, 5));
    QTRY_VERIFY2(clock->text().endsWith(QStringLiteral("00:00")), qPrintable(clock->text()));
    // The date moves from the 14th to the 15th; "03/15/2026 00:00" holds no "14" anywhere.
    QVERIFY(clock->text().contains(QStringLiteral("15")));
    QVERIFY(!clock->text().contains(QStringLiteral("14")));
}

void WindowLayoutTest::startsWithNothingLoaded() {
    QVERIFY(!Find<QPushButton>("cmdStartTessimor")->isEnabled());
    QCOMPARE(Find<ListBox>("lstInputText")->ListCount(), 0);
    QCOMPARE(Find<ListBox>("lstOutputText")->ListCount(), 0);
    QVERIFY(Find<QProgressBar>("pbTranSpace")->isHidden());
    // The title joins "Tessimor - " and the current directory, which is also the dialog's starting
    // folder.
    QCOMPARE(window_->windowTitle(), QStringLiteral("Tessimor - ") + QDir::currentPath());
    QCOMPARE(window_->Dialog().InitDir(), QDir::currentPath());
    QCOMPARE(window_->Dialog().DialogTitle(), QStringLiteral("Quorvalen File Dialog"));
    QVERIFY(window_->Dialog().HelpFile().endsWith(QStringLiteral("/Tessimor.hlp")));
    QCOMPARE(window_->InputLength(), 0);
    QVERIFY(!window_->Busy());
    // A first start: "Space Pad" checked, everything else unchecked, so the width box, the
    // total and the translation controls are hidden.
    QCOMPARE(Find<CheckBox>("chkSpacePad")->Value(), 1);
    for (const char* hidden : {"txtMinWidth", "txtTotalLinesOut", "lblTotalLinesOut",
                               "chkTranSpace", "txtTranChar", "lblTranChar"}) {
        QVERIFY2(Find<QWidget>(hidden)->isHidden(), hidden);
    }
    // 105 twips, which Px turns into 7 pixels.
    QCOMPARE(window_->WindowLeft(), 105.0);
    QCOMPARE(window_->WindowTop(), 105.0);
}

void WindowLayoutTest::tabCycleFollowsTheReadingOrder() {
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    // Focus starts on the input file button.
    QCOMPARE(QApplication::focusWidget(), Find<QWidget>("cmdInputFile"));
    // Presses the key on whichever control has focus and records where focus lands each time.
    auto tabs = [](int count, Qt::Key key) {
        QStringList visited;
        for (int i = 0; i < count; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key);
            visited << QApplication::focusWidget()->objectName();
        }
        return visited;
    };
    // The width box, "Space", the character box and the start button are hidden or disabled:
    // they are skipped.
    const QStringList first = {"lstInputText",  "cmdOutputFile", "txtOutputFileName",
                               "chkAppendFile", "lstOutputText", "txtQuorvalens",
                               "chkSpacePad",   "chkMinWidth",   "chkTranTo",
                               "cmdHelp",       "cmdExit",       "cmdInputFile"};
    // The twelfth stop wraps back to cmdInputFile, so the cycle covers every reachable control.
    QCOMPARE(tabs(first.size(), Qt::Key_Tab), first);
    (void)Find<CheckBox>("chkMinWidth")->SetValue(1);
    (void)Find<CheckBox>("chkTranTo")->SetValue(1);
    // Checking Min Width and Tran to shows the width box, Space and the character box; enabling
    // the start button adds it as a stop too.
    Find<QPushButton>("cmdStartTessimor")->setEnabled(true);
    // Starting from txtQuorvalens, the cycle's first stop is chkSpacePad and its last is
    // txtQuorvalens again, 16 stops in all.
    Find<QWidget>("txtQuorvalens")->setFocus();
    const QStringList all = {
        "chkSpacePad",       "chkMinWidth",   "txtMinWidth",      "chkTranTo",
        "chkTranSpace",      "txtTranChar",   "cmdStartTessimor", "cmdHelp",
        "cmdExit",           "cmdInputFile",  "lstInputText",     "cmdOutputFile",
        "txtOutputFileName", "chkAppendFile", "lstOutputText",    "txtQuorvalens"};
    QCOMPARE(tabs(all.size(), Qt::Key_Tab), all);
    // Shift+Tab goes back.
    QCOMPARE(tabs(2, Qt::Key_Backtab), QStringList({"lstOutputText", "chkAppendFile"}));
    // The counters and the arrows are no stops.
    for (const char* name : {"txtLinesIn", "txtLinesOut", "txtTotalLinesOut"}) {
        // ClickFocus: these controls take focus from a click but are never a Tab stop.
        QCOMPARE(Find<QWidget>(name)->focusPolicy(), Qt::ClickFocus);
    }
}

void WindowLayoutTest::resizeRulesKeepTheLimitsAndFitTheLists_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("finalWidth");
    QTest::addColumn<double>("finalHeight");
    // The primary screen's height in pixels, times 15 for twips.
    const double screen = QGuiApplication::primaryScreen()->geometry().height() * 15.0;
    // 6000 is below the minimum height, so the window ends 6500 high.
    QTest::newRow("the stored defaults end 6500 high") << 10000.0 << 6000.0 << 10000.0 << 6500.0;
    QTest::newRow("a larger window keeps its size") << 12000.0 << 9000.0 << 12000.0 << 9000.0;
    // Both sizes are below the limits, so both are raised: to 10000 wide and 6500 high.
    QTest::newRow("a narrow low window is raised to the limits")
        << 3000.0 << 2000.0 << 10000.0 << 6500.0;
    QTest::newRow("a height above the screen's is cut to it")
        << 11000.0 << screen + 3000 << 11000.0 << screen;
}

void WindowLayoutTest::resizeRulesKeepTheLimitsAndFitTheLists() {
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, finalWidth);
    QFETCH(double, finalHeight);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // The height is set before the width, and the final frame is compared in both directions.
    window_->SetWindowHeight(height);
    window_->SetWindowWidth(width);
    // frameGeometry includes the window's frame, as the set sizes do.
    QTRY_COMPARE(window_->frameGeometry().width(), Px(finalWidth));
    QTRY_COMPARE(window_->frameGeometry().height(), Px(finalHeight));
    const ListBox* input = Find<ListBox>("lstInputText");
    const ListBox* output = Find<ListBox>("lstOutputText");
    // Lists are 600 twips narrower than the window: at 12000 wide, Px(11400) = 760 pixels.
    QCOMPARE(input->width(), Px(finalWidth - 600));
    QCOMPARE(output->width(), input->width());
    // The input list has a fixed 1920 twips, 128 pixels, whatever the height.
    QCOMPARE(input->height(), Px(1920));
    // The output list takes the rest: at 9000 high, 9000 − 4400 = 4600 twips, qRound(306.67) = 307
    // pixels.
    QCOMPARE(output->height(), Px(finalHeight - 4400));
}

void WindowLayoutTest::minimizingAndRestoringKeepsTheSizes() {
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->SetWindowWidth(12000);
    window_->SetWindowHeight(9000);
    QTRY_COMPARE(window_->frameGeometry().height(), Px(9000));
    const QSize before = window_->size();
    const QSize outputBefore = Find<ListBox>("lstOutputText")->size();
    window_->showMinimized();
    // Applying the resize rules while minimized must not touch the normal size, so restoring
    // brings back the same window and list sizes.
    window_->ApplyResizeRules();
    window_->showNormal();
    QTRY_COMPARE(window_->size(), before);
    QCOMPARE(Find<ListBox>("lstOutputText")->size(), outputBefore);
}

void WindowLayoutTest::maximizedWindowKeepsItsSizeAndFitsTheLists() {
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->showMaximized();
    QTRY_VERIFY(window_->isMaximized());
    // The maximized frame's pixels are turned back into twips (times 15) before 600 is taken off,
    // the same rule as for a normal window.
    QTRY_COMPARE(Find<ListBox>("lstInputText")->width(),
                 Px(window_->frameGeometry().width() * 15.0 - 600));
    const QSize maximized = window_->size();
    // The resize rules must neither shrink nor move a maximized window back to the limits.
    window_->ApplyResizeRules();
    QCOMPARE(window_->size(), maximized);
    QCOMPARE(Find<ListBox>("lstOutputText")->height(),
             Px(window_->frameGeometry().height() * 15.0 - 4400));
}

}  // namespace tessimor

// Creates the application and runs each private slot in turn, with init before and cleanup after
// every one.
QTEST_MAIN(tessimor::WindowLayoutTest)
#include "WindowLayoutTest.moc"
