// What a screen reader is told about the window: the names and descriptions of its controls,
// the counters with their figures, and which controls offer actions.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

#include "platform/ListBox.h"
#include "tests/support/WindowFixture.h"

namespace tessimor {

// Each test gets a window of its own: Qt Test calls init before each test function and cleanup
// after it.
class WindowAccessibilityTest : public WindowFixture {
    Q_OBJECT

  private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void controlsHaveSpokenNames_data();
    void controlsHaveSpokenNames();
    void countersSayTheirFigures();
    void rowNumbersAreNoControls();
    void lineCountIsOneSpinButton();
    void clockAndCaptionsAreText();
    void inputFileIsHeardWithItsPath();

  private:
    // A control without an accessible interface stops the whole run through qFatal, so the tests
    // never have to check for null themselves.
    QAccessibleInterface* Accessible(const char* name) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(Find<QWidget>(name));
        if (face == nullptr) {
            qFatal("no accessible interface for %s", name);
        }
        return face;
    }
};

// The description column is checked only where a row fills it; an empty cell skips the check.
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
    QTest::newRow("the input file before a load") << "lblInputFileName"
                                                  << "Input file"
                                                  << "No file loaded";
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

// A counter's spoken name is its caption followed by a space and its figure. After the four lines
// are loaded and Start is run, the names read 4 in and 2 out.
void WindowAccessibilityTest::countersSayTheirFigures() {
    Load(Write(QStringLiteral("list.txt"), "a\r\nb\r\nc\r\nd\r\n"));
    Start();
    QCOMPARE(Accessible("txtLinesIn")->text(QAccessible::Name), QStringLiteral("Lines In 4"));
    QCOMPARE(Accessible("txtLinesOut")->text(QAccessible::Name), QStringLiteral("Lines Out 2"));
    // The counter is marked read-only: it shows a figure and is not for editing.
    QVERIFY(Accessible("txtLinesIn")->state().readOnly);
    // Emptied by the next load: the name alone.
    Load(Write(QStringLiteral("other.txt"), "a\r\nb\r\n"));
    QCOMPARE(Accessible("txtLinesIn")->text(QAccessible::Name), QStringLiteral("Lines In"));
}

// The line-number gutters are static text that takes no focus and offers no actions. An action
// interface that is missing passes, and so does one that lists no actions.
void WindowAccessibilityTest::rowNumbersAreNoControls() {
    for (const char* gutter : {"lblInputLineNum", "lblOutputLineNum"}) {
        QAccessibleInterface* face = Accessible(gutter);
        QCOMPARE(face->role(), QAccessible::StaticText);
        QVERIFY(!face->state().focusable);
        QVERIFY(face->actionInterface() == nullptr ||
                face->actionInterface()->actionNames().isEmpty());
    }
}

// The line count is exposed as one spin box with a value from 1 to 99 in steps of 1, so it can be
// read and set as a number rather than only as text.
void WindowAccessibilityTest::lineCountIsOneSpinButton() {
    Load(Write(QStringLiteral("list.txt"), "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n"));
    SetText("txtQuorvalens", QStringLiteral("2"));
    QAccessibleInterface* face = Accessible("txtQuorvalens");
    QCOMPARE(face->role(), QAccessible::SpinBox);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Lines joined into one output line"));
    QVERIFY(face->state().focusable && face->state().editable);
    QAccessibleValueInterface* value = face->valueInterface();
    QVERIFY(value != nullptr);
    QCOMPARE(value->currentValue(), QVariant(2));
    QCOMPARE(value->minimumValue(), QVariant(1));
    QCOMPARE(value->maximumValue(), QVariant(99));
    QCOMPARE(value->minimumStepSize(), QVariant(1));

    // Set by the screen reader: the box steps there as with the arrows, and the preview and
    // the proposed name follow it.
    value->setCurrentValue(3);
    QCOMPARE(Text("txtQuorvalens"), QStringLiteral("3"));
    QCOMPARE(Find<ListBox>("lstOutputText")->ListCount(), 2);
    QVERIFY(Text("txtOutputFileName").endsWith(QStringLiteral("listMerge3.txt")));
    value->setCurrentValue(500);  // kept within the arrows' limits
    QCOMPARE(Text("txtQuorvalens"), QStringLiteral("99"));
    QAccessibleActionInterface* actions = face->actionInterface();
    QVERIFY(actions != nullptr);
    // The decrease action steps down by one from 99 to 98, the same step as the down arrow.
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    QCOMPARE(Text("txtQuorvalens"), QStringLiteral("98"));

    // Its text reads as the box's, with the cursor and selection.
    QAccessibleTextInterface* text = face->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->characterCount(), 2);
    QCOMPARE(text->text(0, 2), QStringLiteral("98"));
    QCOMPARE(face->text(QAccessible::Value), QStringLiteral("98"));
    // Selection 0 is set to characters 1 to 2 of "98", which must select the 8 in the line edit
    // itself.
    text->setSelection(0, 1, 2);
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    QCOMPARE(Find<QLineEdit>("txtQuorvalens")->selectedText(), QStringLiteral("8"));
    QCOMPARE(QPair(start, end), QPair(1, 2));
    // A box holding no number has no value.
    SetText("txtQuorvalens", QString());
    QVERIFY(!value->currentValue().isValid());
}

// The clock is static text that takes no focus and offers no actions. Each counter's caption is
// tied to its counter by a Labelled relation.
void WindowAccessibilityTest::clockAndCaptionsAreText() {
    QAccessibleInterface* clock = Accessible("mnuDateTime");
    QCOMPARE(clock->role(), QAccessible::StaticText);
    QVERIFY(!clock->state().focusable);
    QVERIFY(clock->actionInterface() == nullptr ||
            clock->actionInterface()->actionNames().isEmpty());
    // The caption beside each counter is its label.
    const auto labelled = Accessible("lblLinesIn")->relations(QAccessible::Labelled);
    // Exactly one control is labelled by the caption, and it must be the Lines In counter.
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled.front().first->object(), Find<QObject>("txtLinesIn"));
}

// The path label's name says what it is; its description is the whole path, following every
// load that succeeds (and only those).
void WindowAccessibilityTest::inputFileIsHeardWithItsPath() {
    QAccessibleInterface* label = Accessible("lblInputFileName");
    // A folder name with spaces shows that the description gives the whole path unchanged.
    const QString first = Write(QStringLiteral("a very long folder name/first.txt"), "a\nb\n");
    Load(first);
    QCOMPARE(label->text(QAccessible::Name), QStringLiteral("Input file"));
    QCOMPARE(label->text(QAccessible::Description), first);
    const QString second = Write(QStringLiteral("second.txt"), "c\nd\n");
    Load(second);
    QCOMPARE(label->text(QAccessible::Description), second);
    // Loading the empty file leaves the description at the second path.
    Load(Write(QStringLiteral("empty.txt"), ""));
    QCOMPARE(label->text(QAccessible::Description), second);
}

}  // namespace tessimor

// QTEST_MAIN runs each test between init and cleanup, and the moc include provides the meta-object
// for the Q_OBJECT class declared in this file.
QTEST_MAIN(tessimor::WindowAccessibilityTest)
#include "WindowAccessibilityTest.moc"
