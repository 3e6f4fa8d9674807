// The window's outer place and size in twips: exact twips through whole pixels, a stale size
// from the window system, a place off every screen, and the maximized state.
#include <memory>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "tests/support/FakePlatform.h"
#include "window/WindowGeometry.h"
#include "window/frmTessimor.h"

namespace tessimor {

class WindowGeometryTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void givenTwipsAreReportedWhileThePixelsMatch_data();
    void givenTwipsAreReportedWhileThePixelsMatch();
    void aStaleSizeFromTheWindowSystemDoesNotShiftTheTwips();
    void placeOffEveryScreenMovesOntoTheNearest_data();
    void placeOffEveryScreenMovesOntoTheNearest();
    void storedPlaceOffTheScreenOpensOnIt();
    void maximizedBeforeShowingOpensMaximized();

  private:
    std::unique_ptr<FakePlatform> platform_;
    std::unique_ptr<frmTessimor> window_;
};

void WindowGeometryTest::init() {
    platform_ = std::make_unique<FakePlatform>();
    window_ = std::make_unique<frmTessimor>(*platform_);
    window_->Startup();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void WindowGeometryTest::cleanup() {
    window_.reset();
    platform_.reset();
}

void WindowGeometryTest::givenTwipsAreReportedWhileThePixelsMatch_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    // 10000 twips are 666.67 pixels: the window is 667 wide, which is 10005 twips.
    QTest::newRow("the defaults") << 10000.0 << 6500.0;
    QTest::newRow("fractions") << 10007.5 << 7012.25;
    QTest::newRow("whole pixels") << 12000.0 << 9000.0;
}

void WindowGeometryTest::givenTwipsAreReportedWhileThePixelsMatch() {
    QFETCH(double, width);
    QFETCH(double, height);
    window_->SetWindowWidth(width);
    window_->SetWindowHeight(height);
    QTRY_COMPARE(window_->WindowWidth(), width);
    QTRY_COMPARE(window_->WindowHeight(), height);
}

// The race behind an occasional stored width of 10005: the window manager confirms a size the
// window had before the program's last request (the pixel width before the frame was known)
// after that request, and then the requested one. The resize rules, run on the stale size,
// must not take it for the size asked for, or every later reading of the requested pixels
// comes out as 10005 twips.
void WindowGeometryTest::aStaleSizeFromTheWindowSystemDoesNotShiftTheTwips() {
    window_->SetWindowHeight(6500);
    window_->SetWindowWidth(10000);
    QTRY_COMPARE(window_->frameGeometry().width(), 667);
    const QSize asked = window_->size();
    window_->resize(asked.width() + 2, asked.height());  // the stale size arrives
    QTRY_COMPARE(window_->frameGeometry().width(), 669);
    QCOMPARE(window_->WindowWidth(), 669 * 15.0);
    window_->resize(asked);  // then the size the program asked for
    QTRY_COMPARE(window_->frameGeometry().width(), 667);
    QCOMPARE(window_->WindowWidth(), 10000.0);
    QCOMPARE(window_->WindowHeight(), 6500.0);
}

void WindowGeometryTest::placeOffEveryScreenMovesOntoTheNearest_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("place");
    const QRect window(0, 0, 667, 433);
    auto row = [&](const char* name, QPoint at, QPoint place) {
        QTest::newRow(name) << window.translated(at) << place;
    };
    // Two screens side by side: 1280 x 1024 at the left, 1024 x 768 at the right.
    row("on the first screen: stays", {100, 100}, {100, 100});
    row("on the second screen: stays", {1500, 200}, {1500, 200});
    row("across both screens: stays", {1000, 50}, {1000, 50});
    row("title bar just above the first screen", {100, -30}, {100, 0});
    row("stored Top -3000, Left 100000 (twips)", {6667, -200}, {2304 - 667, 0});
    row("far left of the first screen", {-5000, 300}, {0, 300});
    row("just below the second screen", {1400, 800}, {1400, 768 - 433});
    row("only 20 pixels of title bar on the first screen", {-647, 100}, {0, 100});
    row("48 pixels of title bar on the first screen: can be grabbed", {-619, 100}, {-619, 100});
}

void WindowGeometryTest::placeOffEveryScreenMovesOntoTheNearest() {
    QFETCH(QRect, frame);
    QFETCH(QPoint, place);
    const QList<QRect> screens{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1024, 768)};
    QCOMPARE(WindowGeometry::PlaceOnScreens(frame, screens), place);
}

void WindowGeometryTest::storedPlaceOffTheScreenOpensOnIt() {
    window_.reset();
    WindowSettings stored;
    stored.top = -3000;
    stored.left = 100000;
    window_ = std::make_unique<frmTessimor>(*platform_);
    window_->Startup(stored);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QTRY_VERIFY2(screen.contains(window_->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2")
                                .arg(window_->frameGeometry().x())
                                .arg(window_->frameGeometry().y())));
    // The size is kept; the window stands at the screen's right edge, level with its top.
    QCOMPARE(window_->WindowWidth(), 10000.0);
    QCOMPARE(window_->frameGeometry().right(), screen.right());
    QCOMPARE(window_->frameGeometry().top(), screen.top());
}

void WindowGeometryTest::maximizedBeforeShowingOpensMaximized() {
    window_.reset();
    WindowSettings stored;
    stored.maximized = true;
    window_ = std::make_unique<frmTessimor>(*platform_);
    window_->Startup(stored);
    window_->show();
    QTRY_VERIFY(window_->isMaximized());
    QVERIFY(window_->WindowMaximized());
    window_->SetWindowMaximized(false);
    QTRY_VERIFY(!window_->isMaximized());
}

}  // namespace tessimor

QTEST_MAIN(tessimor::WindowGeometryTest)
#include "WindowGeometryTest.moc"
