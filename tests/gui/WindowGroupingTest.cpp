// Options > Group Lines: records joined at a pattern or at blank lines, through the "Group
// Pattern" dialog (answered by the fake platform), with the preview, the run, the line count
// box, the proposed output name and the stored keys following the grouping.
#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "platform/GroupPatternDialog.h"
#include "platform/PathLabel.h"
#include "platform/UpDown.h"
#include "settings/MemorySettingsStore.h"
#include "settings/StoredSettings.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/WindowFixture.h"
#include "window/frmTessimor.h"

namespace tessimor {

class WindowGroupingTest : public WindowFixture {
    Q_OBJECT

  private slots:
    // Each test opens a fresh window here and closes it in cleanup, so the checked menu item, the
    // count box and the queued fake answers never carry from one test into the next; a fresh
    // window starts on Every N Lines with the count box enabled.
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void groupLinesMenuOffersFiveRadioItems();
    void aPatternChosenInTheDialogGroupsThePreviewAndTheRun();
    void cancellingTheDialogKeepsTheGrouping();
    void paragraphsNeedNoPattern();
    void theDialogRefusesAnInvalidPattern();
    void storedGroupingIsReadBack_data();
    void storedGroupingIsReadBack();
    void aStoredGroupingIsShownAtStartUp();
    void theGroupingIsShownInPlaceOfTheCount();

  private:
    // Both the line count text box and its up-down arrows must be enabled; the pattern and
    // paragraph groupings turn off the pair together, so checking only one could miss a half-done
    // switch.
    bool CountBoxEnabled() {
        return Find<QLineEdit>("txtQuorvalens")->isEnabled() &&
               Find<UpDown>("updUpDownLines")->isEnabled();
    }
    // Keeps only the file name from the output box, so the tests compare names such as
    // logMerge2.txt whatever temporary folder the fixture uses.
    QString ProposedName() { return QFileInfo(Text("txtOutputFileName")).fileName(); }
};

// Each action must be checkable and sit in an exclusive action group, which makes the five behave
// as radio items; the lowercased character after each '&' goes into a set, and a set size of five
// proves no two items share an access key.
void WindowGroupingTest::groupLinesMenuOffersFiveRadioItems() {
    QStringList items;
    QSet<QChar> keys;
    for (QAction* item : Find<QMenu>("mnuOptionsGroupLines")->actions()) {
        items << item->objectName() + QLatin1Char('=') + item->text();
        QVERIFY(item->isCheckable());
        QVERIFY(item->actionGroup() != nullptr && item->actionGroup()->isExclusive());
        // A text with no '&' fails the next check before at(amp + 1) is reached.
        const qsizetype amp = item->text().indexOf(QLatin1Char('&'));
        QVERIFY(amp >= 0);
        keys.insert(item->text().at(amp + 1).toLower());
    }
    QCOMPARE(items, QStringList({"mnuGroupLinesCount=Every &N Lines",
                                 "mnuGroupLinesStart=&Starting at a Pattern...",
                                 "mnuGroupLinesEnd=&Ending at a Pattern...",
                                 "mnuGroupLinesParagraphs=&Paragraphs",
                                 "mnuGroupLinesAll=&All Lines"}));
    QCOMPARE(keys.size(), 5);
    QVERIFY(Find<QAction>("mnuGroupLinesCount")->isChecked());
    QCOMPARE(window_->CurrentSettings().options.Get(options::kGroupBy), GroupBy::Lines);
    QVERIFY(CountBoxEnabled());
}

// With the default count of 2 the six lines pair up as "2024 a x", "2025 b y", "z w". Starting at
// ^\d{4} opens a record only at a line that begins with four digits and a space, so z and w join
// the second record and the name loses its count: logMerge2.txt becomes logMerged.txt.
void WindowGroupingTest::aPatternChosenInTheDialogGroupsThePreviewAndTheRun() {
    Load(Write(QStringLiteral("log.txt"), "2024 a\nx\n2025 b\ny\nz\nw\n"));
    QCOMPARE(Rows("lstOutputText"), QStringList({"2024 a x", "2025 b y", "z w"}));
    QCOMPARE(ProposedName(), QStringLiteral("logMerge2.txt"));

    // The answer is queued before the trigger because the dialog is asked for during it;
    // patternsShown records the pattern the dialog opened with, an empty string while none has
    // been chosen.
    platform_->patternAnswers.push_back(QStringLiteral("^\\d{4} "));
    Find<QAction>("mnuGroupLinesStart")->trigger();
    QCOMPARE(platform_->patternsShown, std::vector<QString>({QString()}));
    QVERIFY(Find<QAction>("mnuGroupLinesStart")->isChecked());
    QCOMPARE(Rows("lstOutputText"), QStringList({"2024 a x", "2025 b y z w"}));
    QVERIFY(!CountBoxEnabled());
    QCOMPARE(ProposedName(), QStringLiteral("logMerged.txt"));
    const OptionValues stored = window_->CurrentSettings().options;
    QCOMPARE(stored.Get(options::kGroupBy), GroupBy::Start);
    QCOMPARE(stored.Get(options::kGroupPattern).text, QStringLiteral("^\\d{4} "));

    // The run writes the same records the preview showed, one per line.
    Start();
    QVERIFY(platform_->messages.empty());
    QCOMPARE(Read(folder_->filePath(QStringLiteral("logMerged.txt"))),
             QByteArray("2024 a x\n2025 b y z w\n"));

    // Ending at a pattern: the dialog opens with the pattern as it stands.
    platform_->patternAnswers.push_back(QStringLiteral("^[xw]$"));
    // Ending at ^[xw]$ closes a record at a line that is exactly x or w: "2024 a" ends at x, and
    // "2025 b", y, z end at w, so the rows match the start grouping's.
    Find<QAction>("mnuGroupLinesEnd")->trigger();
    QCOMPARE(platform_->patternsShown.back(), QStringLiteral("^\\d{4} "));
    QCOMPARE(Rows("lstOutputText"), QStringList({"2024 a x", "2025 b y z w"}));
    QVERIFY(Find<QAction>("mnuGroupLinesEnd")->isChecked());

    // Back to a count: the box, its arrows and the name by count return.
    Find<QAction>("mnuGroupLinesCount")->trigger();
    // Leaving the pattern groupings brings back the box, the count-based name and the pairs of
    // two.
    QVERIFY(CountBoxEnabled());
    QCOMPARE(ProposedName(), QStringLiteral("logMerge2.txt"));
    QCOMPARE(Rows("lstOutputText"), QStringList({"2024 a x", "2025 b y", "z w"}));
}

// No answer is queued in this test after the first, so every later dialog is cancelled.
void WindowGroupingTest::cancellingTheDialogKeepsTheGrouping() {
    Load(Write(QStringLiteral("log.txt"), "#1\na\n#2\nb\nc\n"));
    platform_->patternAnswers.push_back(QStringLiteral("^#"));
    Find<QAction>("mnuGroupLinesStart")->trigger();
    const QStringList grouped = Rows("lstOutputText");
    QCOMPARE(grouped, QStringList({"#1 a", "#2 b c"}));
    // Cancelled (no answer queued), from either pattern item: nothing changes.
    for (const char* item : {"mnuGroupLinesEnd", "mnuGroupLinesStart"}) {
        // Cleared on each pass so an empty pointer list afterwards speaks for that pass alone.
        platform_->pointers.clear();
        Find<QAction>(item)->trigger();
        QCOMPARE(platform_->patternsShown.back(), QStringLiteral("^#"));
        QVERIFY(Find<QAction>("mnuGroupLinesStart")->isChecked());
        QVERIFY(!Find<QAction>("mnuGroupLinesEnd")->isChecked());
        QCOMPARE(Rows("lstOutputText"), grouped);
        QVERIFY(platform_->pointers.empty());  // no preview was built again
    }
    // Cancelled while grouping by count: the count stays.
    Find<QAction>("mnuGroupLinesCount")->trigger();
    // With the count checked, this cancelled dialog must not move the grouping to End or disable
    // the box.
    Find<QAction>("mnuGroupLinesEnd")->trigger();
    QVERIFY(Find<QAction>("mnuGroupLinesCount")->isChecked());
    QVERIFY(CountBoxEnabled());
    QCOMPARE(window_->CurrentSettings().options.Get(options::kGroupBy), GroupBy::Lines);
}

// Lines "a", "b", "", " ", "c": the empty line and the line of one space both end a paragraph, and
// together they make one break, giving "a b" and "c". No dialog is shown because this grouping has
// no pattern.
void WindowGroupingTest::paragraphsNeedNoPattern() {
    Load(Write(QStringLiteral("notes.txt"), "a\nb\n\n \nc\n"));
    Find<QAction>("mnuGroupLinesParagraphs")->trigger();
    QVERIFY(platform_->patternsShown.empty());
    QVERIFY(!CountBoxEnabled());
    QCOMPARE(ProposedName(), QStringLiteral("notesMerged.txt"));
    QCOMPARE(Rows("lstOutputText"), QStringList({"a b", "c"}));
    Start();
    QVERIFY(platform_->messages.empty());
    QCOMPARE(Read(folder_->filePath(QStringLiteral("notesMerged.txt"))), QByteArray("a b\nc\n"));
}

void WindowGroupingTest::theDialogRefusesAnInvalidPattern() {
    // Built directly, without the fake platform, so the dialog's own checks are seen; "(a" is
    // invalid from the start.
    GroupPatternDialog dialog(QStringLiteral("(a"), Encoding::Utf8);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Group Pattern"));
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("txtGroupPattern"));
    auto* problem = dialog.findChild<QLabel*>(QStringLiteral("lblGroupPatternProblem"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(box != nullptr && problem != nullptr && buttons != nullptr);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    QCOMPARE(box->accessibleName(), QStringLiteral("Pattern"));
    QCOMPARE(box->text(), QStringLiteral("(a"));
    // The whole starting pattern is selected, so typing replaces it.
    QCOMPARE(box->selectedText(), QStringLiteral("(a"));
    QCOMPARE(problem->textFormat(), Qt::PlainText);
    // The engine's reason with its offset, for the eye and for a screen reader.
    QVERIFY2(problem->text().contains(QStringLiteral("missing closing parenthesis at offset 2")),
             qPrintable(problem->text()));
    QCOMPARE(box->accessibleDescription(), problem->text());
    QVERIFY(!ok->isEnabled());
    // Valid: to the engine the angle brackets are plain characters, and the problem label empties
    // as OK turns on.
    box->setText(QStringLiteral("(a)<b>"));
    QVERIFY(ok->isEnabled());
    QVERIFY(problem->text().isEmpty());
    // A range whose ends are out of order is refused again.
    box->setText(QStringLiteral("[z-a]"));
    QVERIFY(!ok->isEnabled());
    QVERIFY(!problem->text().isEmpty());
    box->setText(QStringLiteral("^#"));
    ok->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Pattern(), QStringLiteral("^#"));
}

void WindowGroupingTest::storedGroupingIsReadBack_data() {
    // The stored GroupBy name is read without regard to case or surrounding spaces, as " end "
    // shows. An unknown or empty name, or Start or End with a pattern that does not compile, falls
    // back to Lines; Paragraphs keeps the invalid "(" because it needs no pattern. The pattern
    // text is kept as stored in every row.
    QTest::addColumn<QString>("groupBy");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<GroupBy>("read");
    QTest::newRow("start") << "Start"
                           << "^\\d{4}-" << GroupBy::Start;
    QTest::newRow("end, any case and spaces") << " end "
                                              << "\\\\$" << GroupBy::End;
    QTest::newRow("paragraphs, pattern unused") << "Paragraphs"
                                                << "(" << GroupBy::Paragraphs;
    QTest::newRow("all lines") << "All"
                               << "" << GroupBy::All;
    QTest::newRow("lines") << "Lines"
                           << "x" << GroupBy::Lines;
    QTest::newRow("unknown") << "Sideways"
                             << "^a" << GroupBy::Lines;
    QTest::newRow("empty") << ""
                           << "^a" << GroupBy::Lines;
    QTest::newRow("start, invalid pattern") << "Start"
                                            << "(" << GroupBy::Lines;
    QTest::newRow("end, invalid pattern") << "End"
                                          << "[z-a]" << GroupBy::Lines;
}

void WindowGroupingTest::storedGroupingIsReadBack() {
    QFETCH(QString, groupBy);
    QFETCH(QString, pattern);
    QFETCH(GroupBy, read);
    MemorySettingsStore store;
    store.Write(QStringLiteral("GroupBy"), groupBy);
    store.Write(QStringLiteral("GroupPattern"), pattern);
    const OptionValues values = StoredSettings::Read(store).options;
    QCOMPARE(values.Get(options::kGroupBy), read);
    QCOMPARE(values.Get(options::kGroupPattern).text, pattern);
    // Written back as read, and read again the same.
    MemorySettingsStore again;
    StoredSettings::WriteOptions(again, values);
    // The pattern is written verbatim even when the grouping fell back to Lines, so a round trip
    // loses nothing.
    QCOMPARE(again.Values().value(QStringLiteral("GroupPattern")), pattern);
    // Reading the written keys again gives equal values, so the fallback is stable and does not
    // drift on later start-ups.
    QCOMPARE(StoredSettings::Read(again).options, values);
}

void WindowGroupingTest::aStoredGroupingIsShownAtStartUp() {
    MemorySettingsStore store;
    store.Write(QStringLiteral("GroupBy"), QStringLiteral("End"));
    store.Write(QStringLiteral("GroupPattern"), QStringLiteral(";$"));
    CloseWindow();
    // A restart gives a window with default options; ApplyOptions then sets the stored ones, as
    // start-up does.
    OpenWindow();
    window_->ApplyOptions(StoredSettings::Read(store));
    QVERIFY(Find<QAction>("mnuGroupLinesEnd")->isChecked());
    QVERIFY(!CountBoxEnabled());
    Load(Write(QStringLiteral("code.txt"), "a\nb;\nc;\nd\n"));
    QCOMPARE(ProposedName(), QStringLiteral("codeMerged.txt"));
    // Ending at ;$ closes a record at each line ending in a semicolon: "a" and "b;" join, "c;"
    // stands alone, "d" is left at the end.
    QCOMPARE(Rows("lstOutputText"), QStringList({"a b;", "c;", "d"}));
    // The dialog opens with the stored pattern.
    Find<QAction>("mnuGroupLinesStart")->trigger();
    QCOMPARE(platform_->patternsShown.back(), QStringLiteral(";$"));
    // Shut-down stores what the menu holds.
    const OptionValues now = window_->CurrentSettings().options;
    QCOMPARE(now.Get(options::kGroupBy), GroupBy::End);
    QCOMPARE(now.Get(options::kGroupPattern).text, QStringLiteral(";$"));
}

// Under a pattern or paragraph grouping the line count's frame says which one decides, cut
// with an ellipsis when long and whole in its tooltip and for a screen reader; under Every N
// Lines the count box and its arrows are there as before.
void WindowGroupingTest::theGroupingIsShownInPlaceOfTheCount() {
    auto* shown = Find<PathLabel>("lblGrouping");
    QVERIFY(shown->isHidden());
    QVERIFY(Find<QWidget>("txtQuorvalens")->isVisible());
    const QString longPattern =
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d [A-Z]+ ");
    platform_->patternAnswers.push_back(longPattern);
    Find<QAction>("mnuGroupLinesStart")->trigger();
    QVERIFY(shown->isVisible());
    QVERIFY(Find<QWidget>("txtQuorvalens")->isHidden());
    QVERIFY(Find<QWidget>("updUpDownLines")->isHidden());
    // text() holds the whole description while ShownText() holds what fits, so the two differ only
    // when the label is too narrow.
    QCOMPARE(shown->text(), QStringLiteral("Start: ") + longPattern);
    QVERIFY(shown->ShownText().endsWith(QChar(0x2026)));  // cut with an ellipsis
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(shown);
    // The screen reader gets the whole text, not the cut one.
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Start: ") + longPattern);
    platform_->patternAnswers.push_back(QStringLiteral(";$"));
    Find<QAction>("mnuGroupLinesEnd")->trigger();
    QCOMPARE(shown->text(), QStringLiteral("End: ;$"));
    // A short description fits, so it is shown whole, with no ellipsis.
    QCOMPARE(shown->ShownText(), QStringLiteral("End: ;$"));
    Find<QAction>("mnuGroupLinesParagraphs")->trigger();
    // Paragraphs has no pattern, so the label shows the grouping's name alone.
    QCOMPARE(shown->text(), QStringLiteral("Paragraphs"));
    Find<QAction>("mnuGroupLinesCount")->trigger();
    // Back on a count, the label hides and the box and arrows show again.
    QVERIFY(shown->isHidden());
    QVERIFY(Find<QWidget>("txtQuorvalens")->isVisible());
    QVERIFY(Find<QWidget>("updUpDownLines")->isVisible());
}

}  // namespace tessimor

// QTEST_MAIN builds the application and runs every private slot in turn, with init before each
// test and cleanup after it.
QTEST_MAIN(tessimor::WindowGroupingTest)
#include "WindowGroupingTest.moc"
