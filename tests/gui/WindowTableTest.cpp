// Options > Group Lines > All Lines and Options > Align Columns: the preview, the run, the line
// count box, the proposed name and the stored keys.
#include <QAction>
#include <QLineEdit>
#include <QTest>

#include "platform/UpDown.h"
#include "settings/MemorySettingsStore.h"
#include "settings/StoredSettings.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/WindowFixture.h"
#include "window/frmTessimor.h"

namespace tessimor {

// Each slot drives the window through its named widgets and actions with the fixture's helpers,
// then checks the preview lists, the file written by Start and the settings the window reports.
class WindowTableTest : public WindowFixture {
    Q_OBJECT

  private slots:
    // Qt Test calls init before every test slot and cleanup after it, so each test runs between
    // its own OpenWindow and CloseWindow.
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void allLinesMakeOneRowAndOneLine();
    void alignedColumnsAreMeasuredOverTheWholeFile();
    void alignedColumnsWithAWidthAndAGrouping();
    void columnsFilledDownAreThoseOfTheWholeFile();
    void theStoredKeysAreReadBack();

  private:
    // Only the file name part of the output box is compared, so whatever folder precedes it does
    // not matter: a full path ending in listMerged.txt gives "listMerged.txt".
    QString ProposedName() { return QFileInfo(Text("txtOutputFileName")).fileName(); }
};

void WindowTableTest::allLinesMakeOneRowAndOneLine() {
    Load(Write(QStringLiteral("list.txt"), "a\nb\nc\n"));
    // Grouping all lines needs no count, so both the count box and its up-down control are
    // expected disabled, and the proposed name gains "Merged" rather than a number.
    Find<QAction>("mnuGroupLinesAll")->trigger();
    QVERIFY(!Find<QLineEdit>("txtQuorvalens")->isEnabled());
    QVERIFY(!Find<UpDown>("updUpDownLines")->isEnabled());
    QCOMPARE(ProposedName(), QStringLiteral("listMerged.txt"));
    // The three lines join with single spaces into one row, while the input list still shows them
    // one per line.
    QCOMPARE(Rows("lstOutputText"), QStringList({"a b c"}));
    QCOMPARE(Rows("lstInputText"), QStringList({"a", "b", "c"}));
    Start();
    QVERIFY(platform_->messages.empty());
    QCOMPARE(Read(folder_->filePath(QStringLiteral("listMerged.txt"))), QByteArray("a b c\n"));
    QCOMPARE(Text("txtLinesOut"), QStringLiteral("1"));
    QCOMPARE(window_->CurrentSettings().options.Get(options::kGroupBy), GroupBy::All);
}

void WindowTableTest::alignedColumnsAreMeasuredOverTheWholeFile() {
    // 60 lines in pairs: the preview shows 20 rows, and the widest pieces come after them.
    QByteArray text;
    // Each pass puts "w" plus the last digit of i above i, and the final pair adds the widest
    // pieces: 11 characters for the first column and 6 for the second, both past the 20 rows the
    // preview shows.
    for (int i = 1; i <= 58; ++i) {
        text += "w" + QByteArray::number(i % 10) + "\n" + QByteArray::number(i) + "\n";
    }
    text += "a-long-word\n123456\n";
    Load(Write(QStringLiteral("table.txt"), text));
    QCOMPARE(Rows("lstOutputText").first(), QStringLiteral("w1 1"));
    QVERIFY(!Find<QAction>("mnuOptionsAlignColumns")->isChecked());
    Find<QAction>("mnuOptionsAlignColumns")->trigger();
    const QStringList rows = Rows("lstOutputText");
    QCOMPARE(rows.size(), 20);
    // The widths come from the whole file: "w1" is padded to 11, one space separates the columns,
    // and "1" is right-aligned in 6, giving 15 spaces between them; the row "w0"/"20" gets 14.
    QCOMPARE(rows.first(), QStringLiteral("w1               1"));
    QCOMPARE(rows.last(), QStringLiteral("w0              20"));
    QCOMPARE(window_->CurrentSettings().options.Get(options::kAlignColumns).checked, true);
    Start();
    QVERIFY(platform_->messages.empty());
    const QByteArray written = Read(folder_->filePath(QStringLiteral("tableMerge2.txt")));
    QVERIFY(written.startsWith("w1               1\nw2               2\n"));
    QVERIFY(written.endsWith("w8              58\na-long-word 123456\n"));
    // 59 rows in all: the 58 pairs and the last one, written with the same widths.
    QCOMPARE(Text("txtLinesOut"), QStringLiteral("59"));
    // Unchecked: the plain rows again.
    Find<QAction>("mnuOptionsAlignColumns")->trigger();
    QCOMPARE(Rows("lstOutputText").first(), QStringLiteral("w1 1"));
}

void WindowTableTest::alignedColumnsWithAWidthAndAGrouping() {
    // Paragraph grouping splits at the blank lines into the rows [a, bb], [ccc] and [d, e, f].
    Load(Write(QStringLiteral("notes.txt"), "a\nbb\n\nccc\n\nd\ne\nf\n"));
    Find<QAction>("mnuOptionsAlignColumns")->trigger();
    Find<QAction>("mnuGroupLinesParagraphs")->trigger();
    // Column widths are 3 (ccc), 2 (bb) and 1 (f): "a" gets two spaces of padding, then the
    // separating space, then "bb".
    QCOMPARE(Rows("lstOutputText"), QStringList({"a   bb", "ccc", "d   e  f"}));
    Start();
    QCOMPARE(Read(folder_->filePath(QStringLiteral("notesMerged.txt"))),
             QByteArray("a   bb\nccc\nd   e  f\n"));
    // The width is entered before the box is ticked; ticking it pads every cell to at least 4, the
    // last of each row too, so "ccc" becomes "ccc " and "f" gains three spaces.
    SetText("txtMinWidth", QStringLiteral("4"));
    Find<QAbstractButton>("chkMinWidth")->click();
    QCOMPARE(Rows("lstOutputText"), QStringList({"a    bb  ", "ccc ", "d    e    f   "}));
}

void WindowTableTest::columnsFilledDownAreThoseOfTheWholeFile() {
    QByteArray text;
    // 100 numbered lines in groups of 3, filled down, give 34 rows: the first column holds 1..34,
    // the second 35..67 and the third 68..100, so the last row has only 34.
    for (int i = 1; i <= 100; ++i) {
        text += QByteArray::number(i) + "\n";
    }
    Load(Write(QStringLiteral("seq.txt"), text));
    SetText("txtQuorvalens", QStringLiteral("3"));
    // The output name is set to a full path in the test folder, which Start then writes and the
    // test reads back.
    SetText("txtOutputFileName", folder_->filePath(QStringLiteral("seqMerge3.txt")));
    QVERIFY(Find<QAction>("mnuOptionsFillDown")->isEnabled());
    Find<QAction>("mnuOptionsFillDown")->trigger();
    QStringList rows = Rows("lstOutputText");
    QCOMPARE(rows.size(), 20);
    // The preview shows 20 of the 34 rows, yet its columns already start at 35 and 68, so the
    // split is worked out over the whole file.
    QCOMPARE(rows.first(), QStringLiteral("1 35 68"));
    QCOMPARE(rows.last(), QStringLiteral("20 54 87"));
    QCOMPARE(Rows("lstInputText").first(), QStringLiteral("1"));  // the file's first lines
    Find<QAction>("mnuOptionsAlignColumns")->trigger();
    // Aligned, the widths are those of "34", "67" and "100", and the numbers are right-aligned: "
    // 1", "35", " 68".
    QCOMPARE(Rows("lstOutputText").first(), QStringLiteral(" 1 35  68"));
    Start();
    QVERIFY(platform_->messages.empty());
    const QByteArray written = Read(folder_->filePath(QStringLiteral("seqMerge3.txt")));
    QVERIFY(written.startsWith(" 1 35  68\n 2 36  69\n"));
    QVERIFY(written.endsWith("33 67 100\n34\n"));
    QCOMPARE(Text("txtLinesOut"), QStringLiteral("34"));
    const OptionValues stored = window_->CurrentSettings().options;
    QCOMPARE(stored.Get(options::kFillDown).checked, true);
    // A grouping other than by count: the item is disabled and the rows go across.
    Find<QAction>("mnuGroupLinesParagraphs")->trigger();
    QVERIFY(!Find<QAction>("mnuOptionsFillDown")->isEnabled());
    // The file has no blank lines, so paragraph grouping makes a single row.
    QCOMPARE(Rows("lstOutputText").size(), 1);
    Find<QAction>("mnuGroupLinesCount")->trigger();
    QVERIFY(Find<QAction>("mnuOptionsFillDown")->isEnabled());
    // Going back to grouping by count enables the item again with its check kept, so the rows go
    // down and stay aligned.
    QCOMPARE(Rows("lstOutputText").first(), QStringLiteral(" 1 35  68"));
}

void WindowTableTest::theStoredKeysAreReadBack() {
    // Only the stored text "1" turns the options on; every other value tried here reads as off.
    for (const auto& [stored, checked] :
         {std::pair{"1", true}, {"0", false}, {"", false}, {"yes", false}}) {
        // A new store on each pass, so no key carries over from the previous value.
        MemorySettingsStore store;
        store.Write(QStringLiteral("AlignColumns"), QString::fromLatin1(stored));
        store.Write(QStringLiteral("GroupBy"), QStringLiteral("All"));
        store.Write(QStringLiteral("FillDown"), QString::fromLatin1(stored));
        const WindowSettings read = StoredSettings::Read(store);
        QCOMPARE(read.options.Get(options::kAlignColumns).checked, checked);
        // With GroupBy read as All, the fill-down item shows its stored check but stays disabled,
        // and the count box is disabled as well.
        window_->ApplyOptions(read);
        QCOMPARE(Find<QAction>("mnuOptionsAlignColumns")->isChecked(), checked);
        QCOMPARE(Find<QAction>("mnuOptionsFillDown")->isChecked(), checked);
        QVERIFY(!Find<QAction>("mnuOptionsFillDown")->isEnabled());
        QVERIFY(Find<QAction>("mnuGroupLinesAll")->isChecked());
        QVERIFY(!Find<QLineEdit>("txtQuorvalens")->isEnabled());
    }
}

}  // namespace tessimor

// QTEST_MAIN creates the application object the window needs and runs every private slot as a
// test.
QTEST_MAIN(tessimor::WindowTableTest)
#include "WindowTableTest.moc"
