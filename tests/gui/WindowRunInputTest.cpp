// What the window does with the user's input around a merge run: clicks and keys queued while
// the run went on are dropped, a double click on the start button runs once, and the focus
// comes back to where it was.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "platform/CheckBox.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/WindowFixture.h"

namespace tessimor {

class WindowRunInputTest : public WindowFixture {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void inputQueuedDuringARunIsDropped_data();
    void inputQueuedDuringARunIsDropped();
    void inputMadeAfterTheRunIsCarriedOut();
    void doubleClickOnStartRunsOnce();
    void focusComesBackToTheStartButton();

  private:
    // A press and release of the left button at the middle of `widget`, stamped `stamp` (the
    // window system's milliseconds), sent as the window system delivers them.
    static void Click(QWidget* widget, unsigned long stamp);
    // Loads a text of 200 lines with Append on, so every run adds 100 lines to the total.
    void LoadWithAppend();
    int Total() { return Text("txtTotalLinesOut").toInt(); }
};

void WindowRunInputTest::init() {
    OpenWindow();
}

void WindowRunInputTest::cleanup() {
    CloseWindow();
}

void WindowRunInputTest::Click(QWidget* widget, unsigned long stamp) {
    const QPointF middle = QRectF(widget->rect()).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, middle, widget->mapToGlobal(middle), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        event.setTimestamp(stamp);
        QApplication::sendEvent(widget, &event);
    }
}

void WindowRunInputTest::LoadWithAppend() {
    Load(Write(QStringLiteral("list.txt"), QByteArray("line\r\n").repeated(200)));
    Find<CheckBox>("chkAppendFile")->SetValue(1);
    QFile::remove(Text("txtOutputFileName"));
}

void WindowRunInputTest::inputQueuedDuringARunIsDropped_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("the second click of a double click on Start") << "cmdStartTessimor";
    QTest::newRow("a click on InputFile, disabled during the run") << "cmdInputFile";
    QTest::newRow("a click on OutputFile, disabled during the run") << "cmdOutputFile";
}

void WindowRunInputTest::inputQueuedDuringARunIsDropped() {
    QFETCH(QString, target);
    LoadWithAppend();
    const std::size_t dialogs = platform_->requests.size();
    const unsigned long started = 7'000'000;
    Click(Find<QPushButton>("cmdStartTessimor"), started);
    WaitForRun();
    QCOMPARE(Total(), 100);
    // Delivered only now, though made while the run went on (no later than the click that
    // started it): the buttons are enabled again, yet nothing happens.
    Click(Find<QWidget>(qPrintable(target)), started);
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        key.setTimestamp(started);
        QApplication::sendEvent(Find<QPushButton>("cmdStartTessimor"), &key);
    }
    QVERIFY(!window_->Running());
    QCOMPARE(Total(), 100);
    QCOMPARE(Read(Text("txtOutputFileName")), QByteArray("line line\r\n").repeated(100));
    QCOMPARE(platform_->requests.size(), dialogs);
}

void WindowRunInputTest::inputMadeAfterTheRunIsCarriedOut() {
    LoadWithAppend();
    const unsigned long started = 7'000'000;
    Click(Find<QPushButton>("cmdStartTessimor"), started);
    WaitForRun();
    // Long after the run (the run lasts far less than an hour): a new click, carried out.
    const unsigned long later = started + 3'600'000;
    Click(Find<QPushButton>("cmdStartTessimor"), later);
    WaitForRun();
    QCOMPARE(Total(), 200);
    const std::size_t dialogs = platform_->requests.size();
    platform_->Cancel();
    Click(Find<QPushButton>("cmdInputFile"), later + 3'600'000);
    QCOMPARE(platform_->requests.size(), dialogs + 1);
    // Events the program makes itself carry no stamp, and are never dropped.
    Find<QPushButton>("cmdOutputFile")->click();
    QCOMPARE(platform_->requests.size(), dialogs + 2);
}

void WindowRunInputTest::doubleClickOnStartRunsOnce() {
    LoadWithAppend();
    auto* start = Find<QPushButton>("cmdStartTessimor");
    // As the window system gives a double click: press, release, double-click press, release.
    QTest::mouseClick(start, Qt::LeftButton);
    QTest::mouseDClick(start, Qt::LeftButton);
    QTest::mouseRelease(start, Qt::LeftButton);
    WaitForRun();
    QCOMPARE(Total(), 100);
    QCOMPARE(Read(Text("txtOutputFileName")), QByteArray("line line\r\n").repeated(100));
    // A later single click is a new run.
    QTest::mouseClick(start, Qt::LeftButton);
    WaitForRun();
    QCOMPARE(Total(), 200);
}

void WindowRunInputTest::focusComesBackToTheStartButton() {
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    LoadWithAppend();
    auto* start = Find<QPushButton>("cmdStartTessimor");
    start->setFocus(Qt::TabFocusReason);
    QTest::keyClick(start, Qt::Key_Space);
    WaitForRun();
    QCOMPARE(Total(), 100);
    QCOMPARE(QApplication::focusWidget(), start);
    // The output name did not take the focus on the way: its text is not selected, so the next
    // key does not overwrite it.
    QCOMPARE(Find<QLineEdit>("txtOutputFileName")->selectedText(), QString());
    QTest::keyClick(start, Qt::Key_Space);
    WaitForRun();
    QCOMPARE(Total(), 200);
}

}  // namespace tessimor

QTEST_MAIN(tessimor::WindowRunInputTest)
#include "WindowRunInputTest.moc"
