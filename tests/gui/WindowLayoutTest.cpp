// The main window's controls, captions, fonts, menus, tab cycle and resize rules.
#include <memory>

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include "platform/CheckBox.h"
#include "platform/ListBox.h"
#include "platform/UpDown.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/FindControl.h"
#include "window/frmTessimor.h"

namespace tessimor {

class WindowLayoutTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void controlsStandWhereTheirTwipsSay_data();
    void controlsStandWhereTheirTwipsSay();
    void controlsShowTheirCaptionsAndTooltips_data();
    void controlsShowTheirCaptionsAndTooltips();
    void everyCaptionFitsItsControl();
    void listsAndGuttersUseAFixedPitchFont();
    void menusHaveTheirItemsAndAccessKeys();
    void startsWithNothingLoaded();
    void tabCycleVisitsOnlyTheFourStops();
    void resizeRulesKeepTheLimitsAndFitTheLists_data();
    void resizeRulesKeepTheLimitsAndFitTheLists();
    void minimizingAndRestoringKeepsTheSizes();
    void maximizedWindowKeepsItsSizeAndFitsTheLists();

  private:
    // `twips` in pixels at the test screen's resolution (15 twips a pixel at 96 dpi).
    static int Px(double twips) { return qRound(twips / 15.0); }
    template <class T>
    T* Find(const char* name) {
        return FindControl<T>(window_.get(), name);
    }

    std::unique_ptr<FakePlatform> platform_;
    std::unique_ptr<frmTessimor> window_;
};

void WindowLayoutTest::init() {
    platform_ = std::make_unique<FakePlatform>();
    window_ = std::make_unique<frmTessimor>(*platform_);
    window_->Startup();
}

void WindowLayoutTest::cleanup() {
    window_.reset();
    platform_.reset();
}

void WindowLayoutTest::controlsStandWhereTheirTwipsSay_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    auto row = [](const char* name, int left, int top, int width, int height) {
        QTest::newRow(name) << QString::fromLatin1(name) << QRect(left, top, width, height);
    };
    row("txtTranChar", 4680, 360, 255, 285);
    row("chkTranSpace", 4680, 120, 855, 255);
    row("cmdExit", 9120, 240, 615, 375);
    row("cmdHelp", 8400, 240, 615, 375);
    row("cmdStartTessimor", 5880, 240, 2415, 375);
    row("chkSpacePad", 960, 210, 855, 435);
    row("chkMinWidth", 2160, 240, 735, 315);
    row("txtMinWidth", 2880, 240, 495, 285);
    row("chkTranTo", 3720, 240, 1095, 315);
    row("lstInputText", 360, 1200, 9400, 1920);   // width fitted by the resize rules
    row("lstOutputText", 360, 3720, 9400, 2100);  // width and height fitted
    row("txtTotalLinesOut", 9240, 3360, 495, 195);
    row("cmdOutputFile", 240, 3360, 975, 375);
    row("txtLinesIn", 7800, 840, 495, 195);
    row("txtLinesOut", 7800, 3360, 495, 195);
    row("chkAppendFile", 5880, 3360, 855, 195);
    row("txtOutputFileName", 1320, 3360, 4455, 285);
    row("txtQuorvalens", 480, 300, 375, 315);
    row("cmdInputFile", 240, 840, 975, 375);
    row("updUpDownLines", 240, 240, 240, 375);
    row("frmTranslate", 3600, 0, 2055, 735);
    row("lblTranChar", 1320, 360, 375, 255);  // within frmTranslate
    row("frmMinWidth", 2040, 0, 1455, 735);
    row("pbTranSpace", 5880, 0, 3855, 135);
    row("frmQuorvalen", 120, 0, 1815, 735);
    row("lblTotalLinesOut", 8520, 3360, 735, 255);
    row("lblLinesOut", 6960, 3360, 735, 255);
    row("lblLinesIn", 7080, 840, 615, 255);
    row("lblOutputLineNum", 0, 3720, 255, 1935);
    row("lblInputLineNum", 0, 1200, 255, 1935);
    row("lblInputFileName", 1320, 840, 4455, 375);
}

void WindowLayoutTest::controlsStandWhereTheirTwipsSay() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    const QWidget* control = window_->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(),
             QRect(Px(twips.x()), Px(twips.y()), Px(twips.width()), Px(twips.height())));
    const QWidget* expectedParent =
        name == QLatin1String("lblTranChar")
            ? window_->findChild<QWidget*>(QStringLiteral("frmTranslate"))
            : window_->centralWidget();
    QCOMPARE(control->parentWidget(), expectedParent);
}

void WindowLayoutTest::controlsShowTheirCaptionsAndTooltips_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    auto row = [](const char* name, const char* caption, const char* tooltip) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption)
                            << QString::fromLatin1(tooltip);
    };
    row("chkTranSpace", "Space", "Translate non-printing characters to spaces");
    row("cmdExit", "Exit", "Close all files - save environment -  then exit");
    row("cmdHelp", "Help", "How to use Quorvalen");
    row("cmdStartTessimor", "Tessimor",
        "Start the Quorvalen/Append operation - write output file.");
    row("chkSpacePad", "Space Pad",
        "Insert a Space between the Quorvalen segments of the output line");
    row("chkMinWidth", "Width", "Pad short lines with spaces");
    row("txtMinWidth", "128", "Lines shorter than this are padded with spaces");
    row("chkTranTo", "Tran to", "Translate non-printing characters to ...");
    row("txtTranChar", "#", "Translate non-printing characters to this Char");
    row("txtTotalLinesOut", "0", "Total number of lines output to an appended file");
    row("cmdOutputFile", "OutputFile", "File selection dialog for Output File");
    row("chkAppendFile", "Append",
        "Append the Output File to a previous Output File - Else write a new Output File");
    row("txtOutputFileName", "OutputFileName", "Edit the path and filename for the Output File");
    row("txtQuorvalens", "2",
        "Number of Quorvalens from input file to merge into 1 line of output file");
    row("cmdInputFile", "InputFile", "File selection dialog for Input File");
    row("frmTranslate", "Non-Printing", "");
    row("lblTranChar", " Char", "Translate non-printing characters to this Char");
    row("frmMinWidth", "Minimum Line", "");
    row("frmQuorvalen", "Quorvalens", "");
    row("lblTotalLinesOut", "Total Out ", "Total number of lines output to an appended file");
    row("lblLinesOut", "Lines Out ", "");
    row("lblLinesIn", "Lines In ", "");
    row("lblOutputLineNum", " 1 2 3 4 5 6 7 8 9", "");
    row("lblInputLineNum", " 1 2 3 4 5 6 7 8 9", "");
    row("lblInputFileName", "InputFileName", "");
}

void WindowLayoutTest::controlsShowTheirCaptionsAndTooltips() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    QWidget* control = window_->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QString shown;
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        shown = button->text();
    } else if (auto* box = qobject_cast<QLineEdit*>(control)) {
        shown = box->text();
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        shown = label->text();
        QCOMPARE(label->textFormat(), Qt::PlainText);
    } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        shown = frame->title();
    }
    QCOMPARE(shown, caption);
    QCOMPARE(control->toolTip(), tooltip);
}

void WindowLayoutTest::everyCaptionFitsItsControl() {
    for (QAbstractButton* button : window_->findChildren<QAbstractButton*>()) {
        if (qobject_cast<UpDown*>(button->parentWidget()) != nullptr) {
            continue;
        }
        const QFontMetrics metrics(button->font());
        QRect room = button->rect();
        if (qobject_cast<CheckBox*>(button) != nullptr) {
            QStyleOptionButton option;
            option.initFrom(button);
            const QRect indicator =
                button->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, button);
            room.setLeft(indicator.right() + 4);
        } else {
            room.adjust(4, 2, -4, -2);  // the button's own frame
        }
        const QRect needed =
            metrics.boundingRect(room, Qt::AlignLeft | Qt::TextWordWrap, button->text());
        QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height() + 2,
                 qPrintable(button->objectName()));
    }
    for (QLabel* label : window_->findChildren<QLabel*>()) {
        const QFontMetrics metrics(label->font());
        const QRect room = label->contentsRect();
        const QRect needed =
            metrics.boundingRect(room, Qt::AlignLeft | Qt::TextWordWrap, label->text());
        QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
                 qPrintable(label->objectName()));
    }
    for (QGroupBox* frame : window_->findChildren<QGroupBox*>()) {
        QVERIFY2(QFontMetrics(frame->font()).horizontalAdvance(frame->title()) < frame->width() - 8,
                 qPrintable(frame->objectName()));
    }
    for (QLineEdit* box : window_->findChildren<QLineEdit*>()) {
        QVERIFY2(QFontMetrics(box->font()).height() <= box->height(),
                 qPrintable(box->objectName()));
    }
}

void WindowLayoutTest::listsAndGuttersUseAFixedPitchFont() {
    for (const char* name :
         {"lstInputText", "lstOutputText", "lblInputLineNum", "lblOutputLineNum"}) {
        QVERIFY2(QFontInfo(Find<QWidget>(name)->font()).fixedPitch(), name);
    }
    QVERIFY(!QFontInfo(Find<QWidget>("cmdExit")->font()).fixedPitch());
    const QFont start = Find<QPushButton>("cmdStartTessimor")->font();
    QVERIFY(start.bold());
    QVERIFY(start.pointSizeF() > Find<QPushButton>("cmdExit")->font().pointSizeF());
}

void WindowLayoutTest::menusHaveTheirItemsAndAccessKeys() {
    const QList<QAction*> bar = window_->menuBar()->actions();
    QCOMPARE(bar.size(), 3);
    QCOMPARE(bar[0]->text(), QStringLiteral("&File"));
    QCOMPARE(bar[1]->text(), QStringLiteral("&Help"));
    QCOMPARE(bar[2]->objectName(), QStringLiteral("mnuDateTime"));
    QVERIFY(bar[2]->menu() == nullptr);
    // Start-up writes the date and time in the pattern mm/dd/yyyy hh:mm.
    QCOMPARE(bar[2]->text().size(), 16);
    QStringList file;
    for (QAction* item : Find<QMenu>("mnuFile")->actions()) {
        file << item->objectName() + QLatin1Char('=') + item->text();
    }
    QCOMPARE(file, QStringList({"mnuFileInput=&Input File...", "mnuFileOutput=&Output File...",
                                "mnuFileLineEnds=Line Ends", "mnuFileExit=E&xit"}));
    QStringList help;
    for (QAction* item : Find<QMenu>("mnuHelp")->actions()) {
        help << item->objectName() + QLatin1Char('=') + item->text();
    }
    QCOMPARE(help,
             QStringList({"mnuHelpTopics=Topics", "mnuHelpUse=How to use", "mnuHelpAbout=&About"}));
    QCOMPARE(Find<QAction>("mnuHelpUse")->shortcut(), QKeySequence(Qt::Key_F1));
}

void WindowLayoutTest::startsWithNothingLoaded() {
    QVERIFY(!Find<QPushButton>("cmdStartTessimor")->isEnabled());
    QCOMPARE(Find<ListBox>("lstInputText")->ListCount(), 0);
    QCOMPARE(Find<ListBox>("lstOutputText")->ListCount(), 0);
    QVERIFY(Find<QProgressBar>("pbTranSpace")->isHidden());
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
    QCOMPARE(window_->WindowLeft(), 105.0);
    QCOMPARE(window_->WindowTop(), 105.0);
}

void WindowLayoutTest::tabCycleVisitsOnlyTheFourStops() {
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QCOMPARE(QApplication::focusWidget(), Find<QWidget>("cmdInputFile"));
    auto tabs = [this](int count) {
        QStringList visited;
        for (int i = 0; i < count; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        return visited;
    };
    // The width box is hidden and the start button disabled: both are skipped.
    QCOMPARE(tabs(2), QStringList({"txtOutputFileName", "cmdInputFile"}));
    Find<CheckBox>("chkMinWidth")->SetValue(1);
    Find<QPushButton>("cmdStartTessimor")->setEnabled(true);
    QCOMPARE(tabs(4),
             QStringList({"txtOutputFileName", "txtMinWidth", "cmdStartTessimor", "cmdInputFile"}));
}

void WindowLayoutTest::resizeRulesKeepTheLimitsAndFitTheLists_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("finalWidth");
    QTest::addColumn<double>("finalHeight");
    const double screen = QGuiApplication::primaryScreen()->geometry().height() * 15.0;
    QTest::newRow("the stored defaults end 6500 high") << 10000.0 << 6000.0 << 10000.0 << 6500.0;
    QTest::newRow("a larger window keeps its size") << 12000.0 << 9000.0 << 12000.0 << 9000.0;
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
    window_->SetWindowHeight(height);
    window_->SetWindowWidth(width);
    QTRY_COMPARE(window_->frameGeometry().width(), Px(finalWidth));
    QTRY_COMPARE(window_->frameGeometry().height(), Px(finalHeight));
    const ListBox* input = Find<ListBox>("lstInputText");
    const ListBox* output = Find<ListBox>("lstOutputText");
    QCOMPARE(input->width(), Px(finalWidth - 600));
    QCOMPARE(output->width(), input->width());
    QCOMPARE(input->height(), Px(1920));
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
    QTRY_COMPARE(Find<ListBox>("lstInputText")->width(),
                 Px(window_->frameGeometry().width() * 15.0 - 600));
    const QSize maximized = window_->size();
    window_->ApplyResizeRules();
    QCOMPARE(window_->size(), maximized);
    QCOMPARE(Find<ListBox>("lstOutputText")->height(),
             Px(window_->frameGeometry().height() * 15.0 - 4400));
}

}  // namespace tessimor

QTEST_MAIN(tessimor::WindowLayoutTest)
#include "WindowLayoutTest.moc"
