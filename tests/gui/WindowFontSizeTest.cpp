// The window under a larger desktop font: every place, size and font grows by one factor, the
// captions still fit, nothing overlaps that did not overlap before, and the output list stays
// whole inside the client area. Also when the font or the theme's colours change while the
// window is open.
#include <memory>

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QPushButton>
#include <QTest>

#include "platform/CheckBox.h"
#include "platform/CounterBox.h"
#include "platform/DesktopFontZoom.h"
#include "platform/ListBox.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/FindControl.h"
#include "tests/support/LayoutChecks.h"
#include "window/frmTessimor.h"

namespace tessimor {

class WindowFontSizeTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanup();
    void zoomFollowsTheFontSize_data();
    void zoomFollowsTheFontSize();
    void layoutGrowsWithTheDesktopFont_data();
    void layoutGrowsWithTheDesktopFont();
    void layoutFollowsAFontChangeWhileShown();
    void coloursFollowANewDesktopTheme();

  private:
    // Sets the application's font as a desktop change does. The event loop of a running
    // program then tells every window; the test, running none, tells them itself.
    static void SetDesktopFont(const QFont& font);
    // A started, shown window under a desktop font of `points`, with the translation and
    // append controls shown, so every control is laid out.
    std::unique_ptr<frmTessimor> ShownWindow(double points);

    QFont desktopFont_;
    FakePlatform platform_;
};

void WindowFontSizeTest::initTestCase() {
    desktopFont_ = QApplication::font();
}

void WindowFontSizeTest::cleanup() {
    QApplication::setFont(desktopFont_);
}

void WindowFontSizeTest::SetDesktopFont(const QFont& font) {
    QApplication::setFont(font);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QEvent changed(QEvent::ApplicationFontChange);
        QApplication::sendEvent(window, &changed);
    }
}

std::unique_ptr<frmTessimor> WindowFontSizeTest::ShownWindow(double points) {
    QFont font = desktopFont_;
    font.setPointSizeF(points);
    QApplication::setFont(font);
    auto window = std::make_unique<frmTessimor>(platform_);
    window->Startup();
    FindControl<CheckBox>(window.get(), "chkTranTo")->SetValue(1);
    FindControl<CheckBox>(window.get(), "chkAppendFile")->SetValue(1);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        qFatal("the window was not shown");
    }
    return window;
}

void WindowFontSizeTest::zoomFollowsTheFontSize_data() {
    QTest::addColumn<double>("points");  // below 0: the font is sized in pixels
    QTest::addColumn<int>("pixels");
    QTest::addColumn<double>("zoom");
    QTest::newRow("the generic default, 9 points") << 9.0 << 0 << 1.0;
    QTest::newRow("the usual 10 points") << 10.0 << 0 << 1.0;
    QTest::newRow("GNOME's 11 points") << 11.0 << 0 << 1.0;
    QTest::newRow("just over an eighth larger") << 11.25 << 0 << 1.125;
    QTest::newRow("14 points") << 14.0 << 0 << 1.375;
    QTest::newRow("18 points") << 18.0 << 0 << 1.75;
    QTest::newRow("24 pixels at 96 dpi, 18 points") << -1.0 << 24 << 1.75;
    QTest::newRow("a font too large for any screen") << 72.0 << 0 << DesktopFontZoom::kLargest;
    QTest::newRow("a tiny font") << 4.0 << 0 << 1.0;
}

void WindowFontSizeTest::zoomFollowsTheFontSize() {
    QFETCH(double, points);
    QFETCH(int, pixels);
    QFETCH(double, zoom);
    QFont font;
    if (points > 0) {
        font.setPointSizeF(points);
    } else {
        font.setPixelSize(pixels);
    }
    QCOMPARE(DesktopFontZoom::ForFont(font, 96.0), zoom);
}

void WindowFontSizeTest::layoutGrowsWithTheDesktopFont_data() {
    QTest::addColumn<double>("points");
    QTest::addColumn<double>("zoom");
    QTest::newRow("the usual size") << 10.0 << 1.0;
    QTest::newRow("14 points") << 14.0 << 1.375;
    QTest::newRow("18 points") << 18.0 << 1.75;
}

void WindowFontSizeTest::layoutGrowsWithTheDesktopFont() {
    QFETCH(double, points);
    QFETCH(double, zoom);
    const QSet<QString> usualOverlaps = OverlappingControls(ShownWindow(10)->centralWidget());

    const std::unique_ptr<frmTessimor> window = ShownWindow(points);
    // The start button: 2415 by 375 twips at 15 a pixel, in 9.75 points, grown by the zoom.
    const auto* start = FindControl<QPushButton>(window.get(), "cmdStartTessimor");
    QVERIFY(qAbs(start->width() - qRound(2415 / 15.0 * zoom)) <= 1);
    QVERIFY(qAbs(start->height() - qRound(375 / 15.0 * zoom)) <= 1);
    QCOMPARE(start->font().pointSizeF(), 9.75 * zoom);
    QCOMPARE(window->centralWidget()->font().pointSizeF(), 8.25 * zoom);

    const QStringList cut = CaptionsThatDoNotFit(window.get());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char(' '))));
    const QSet<QString> overlaps = OverlappingControls(window->centralWidget());
    QVERIFY2(overlaps == usualOverlaps,
             qPrintable(QStringList((overlaps - usualOverlaps).values()).join(QLatin1Char(' '))));

    // The output list and its scroll bar stay whole inside the client area, with rows to show.
    const auto* output = FindControl<ListBox>(window.get(), "lstOutputText");
    QVERIFY(output->geometry().bottom() < window->centralWidget()->height());
    QVERIFY2(output->height() >= 3 * output->fontMetrics().height(),
             qPrintable(QString::number(output->height())));
    // The window manager cannot make the window narrower than its controls.
    QVERIFY(window->minimumWidth() > start->geometry().right());
}

void WindowFontSizeTest::layoutFollowsAFontChangeWhileShown() {
    const std::unique_ptr<frmTessimor> window = ShownWindow(10);
    const auto* start = FindControl<QPushButton>(window.get(), "cmdStartTessimor");
    const QRect usualStart = start->geometry();
    const QSize usualSize = window->size();
    const int usualOuterWidth = window->frameGeometry().width();
    const QPoint place = window->pos();
    const QSet<QString> usualOverlaps = OverlappingControls(window->centralWidget());

    QFont font = desktopFont_;
    font.setPointSizeF(18);
    SetDesktopFont(font);  // the desktop's font changes while the window is open
    QVERIFY(qAbs(start->width() - qRound(usualStart.width() * 1.75)) <= 1);
    QCOMPARE(start->font().pointSizeF(), 9.75 * 1.75);
    const QStringList cut = CaptionsThatDoNotFit(window.get());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char(' '))));
    QCOMPARE(OverlappingControls(window->centralWidget()), usualOverlaps);
    // The window keeps its size in twips, so it grows; it stays where it was.
    QCOMPARE(window->WindowWidth(), 10000.0);
    QVERIFY(qAbs(window->frameGeometry().width() - qRound(usualOuterWidth * 1.75)) <= 1);
    QCOMPARE(window->pos(), place);
    const auto* output = FindControl<ListBox>(window.get(), "lstOutputText");
    QVERIFY(output->geometry().bottom() < window->centralWidget()->height());

    // Back to the usual font: the usual layout, to the pixel.
    font.setPointSizeF(10);
    SetDesktopFont(font);
    QCOMPARE(start->geometry(), usualStart);
    QCOMPARE(window->size(), usualSize);
}

void WindowFontSizeTest::coloursFollowANewDesktopTheme() {
    const std::unique_ptr<frmTessimor> window = ShownWindow(10);
    const QPalette usual = QApplication::palette();
    QPalette dark = usual;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::ToolTipBase, QColor(0x30, 0x30, 0x10));
    dark.setColor(QPalette::ToolTipText, QColor(0xee, 0xee, 0xcc));
    QApplication::setPalette(dark);
    // As the event loop of a running program passes the change on to every control.
    for (QWidget* widget : QApplication::allWidgets()) {
        QEvent changed(QEvent::ApplicationPaletteChange);
        QApplication::sendEvent(widget, &changed);
    }
    QCoreApplication::processEvents();
    const auto* output = FindControl<ListBox>(window.get(), "lstOutputText");
    QCOMPARE(output->viewport()->palette().color(QPalette::Base),
             dark.color(QPalette::ToolTipBase));
    QCOMPARE(output->palette().color(QPalette::Text), dark.color(QPalette::ToolTipText));
    const auto* counter = FindControl<CounterBox>(window.get(), "txtLinesIn");
    QCOMPARE(counter->palette().color(QPalette::Base), dark.color(QPalette::Window));
    QApplication::setPalette(usual);
}

}  // namespace tessimor

QTEST_MAIN(tessimor::WindowFontSizeTest)
#include "WindowFontSizeTest.moc"
