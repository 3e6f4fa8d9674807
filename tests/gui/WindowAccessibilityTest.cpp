// What a screen reader is told about the window: the names and descriptions of its controls,
// the counters with their figures, and which controls offer actions.
#include <QAccessible>
#include <QLineEdit>
#include <QTest>

#include "tests/support/WindowFixture.h"

namespace tessimor {

class WindowAccessibilityTest : public WindowFixture {
    Q_OBJECT

  private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void controlsHaveSpokenNames_data();
    void controlsHaveSpokenNames();
    void countersSayTheirFigures();
    void rowNumbersAreNoControls();

  private:
    QAccessibleInterface* Accessible(const char* name) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(Find<QWidget>(name));
        if (face == nullptr) {
            qFatal("no accessible interface for %s", name);
        }
        return face;
    }
};

void WindowAccessibilityTest::controlsHaveSpokenNames_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<QString>("description");  // empty: not checked
    QTest::newRow("the line count") << "txtQuorvalens"
                                    << "Lines joined into one output line"
                                    << "Number of Quorvalens from input file to merge into 1 "
                                       "line of output file";
    QTest::newRow("the width") << "txtMinWidth"
                               << "Minimum line width"
                               << "";
    QTest::newRow("the replacement") << "txtTranChar"
                                     << "Replacement character"
                                     << "";
    QTest::newRow("the output name") << "txtOutputFileName"
                                     << "Output file name"
                                     << "Edit the path and filename for the Output File";
    QTest::newRow("the input list") << "lstInputText"
                                    << "Input lines"
                                    << "";
    QTest::newRow("the output list") << "lstOutputText"
                                     << "Output lines preview"
                                     << "";
    QTest::newRow("the progress bar") << "pbTranSpace"
                                      << "Translation progress"
                                      << "";
    QTest::newRow("a button by its caption") << "cmdInputFile"
                                             << "InputFile"
                                             << "File selection dialog for Input File";
    QTest::newRow("a check box by its caption") << "chkSpacePad"
                                                << "Space Pad"
                                                << "";
}

void WindowAccessibilityTest::controlsHaveSpokenNames() {
    QFETCH(QString, control);
    QFETCH(QString, spoken);
    QFETCH(QString, description);
    QAccessibleInterface* face = Accessible(control.toLatin1().constData());
    QCOMPARE(face->text(QAccessible::Name), spoken);
    if (!description.isEmpty()) {
        QCOMPARE(face->text(QAccessible::Description), description);
    }
}

void WindowAccessibilityTest::countersSayTheirFigures() {
    Load(Write(QStringLiteral("list.txt"), "a\r\nb\r\nc\r\nd\r\n"));
    Start();
    QCOMPARE(Accessible("txtLinesIn")->text(QAccessible::Name), QStringLiteral("Lines In 4"));
    QCOMPARE(Accessible("txtLinesOut")->text(QAccessible::Name), QStringLiteral("Lines Out 2"));
    QVERIFY(Accessible("txtLinesIn")->state().readOnly);
    // Emptied by the next load: the name alone.
    Load(Write(QStringLiteral("other.txt"), "a\r\nb\r\n"));
    QCOMPARE(Accessible("txtLinesIn")->text(QAccessible::Name), QStringLiteral("Lines In"));
}

void WindowAccessibilityTest::rowNumbersAreNoControls() {
    for (const char* gutter : {"lblInputLineNum", "lblOutputLineNum"}) {
        QAccessibleInterface* face = Accessible(gutter);
        QCOMPARE(face->role(), QAccessible::StaticText);
        QVERIFY(!face->state().focusable);
        QVERIFY(face->actionInterface() == nullptr ||
                face->actionInterface()->actionNames().isEmpty());
    }
}

}  // namespace tessimor

QTEST_MAIN(tessimor::WindowAccessibilityTest)
#include "WindowAccessibilityTest.moc"
