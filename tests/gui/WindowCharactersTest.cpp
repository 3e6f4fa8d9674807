// The window's character setting (UTF-8 or Bytes) and its separator, in the Options menu: the
// preview's padding, the translation of the held text and the separator dialog.
#include <QAction>
#include <QActionGroup>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "platform/CheckBox.h"
#include "platform/ListBox.h"
#include "platform/SeparatorDialog.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/WindowFixture.h"
#include "window/frmTessimor.h"

namespace tessimor {

// Each test gets a freshly opened window from init and has it closed in cleanup, so a character
// setting or separator chosen in one test never reaches the next.
class WindowCharactersTest : public WindowFixture {
    Q_OBJECT

  private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void charactersMenuOffersTwoRadioItems();
    void previewPadsAsTheSettingCounts();
    void separatorDialogChangesThePreview();
    void runTranslatesTheHeldText_data();
    void runTranslatesTheHeldText();
    void separatorDialogEditsTheTextWithItsEscapes();
    void wideCharactersKeepTheirColumnsInTheLists();
};

void WindowCharactersTest::charactersMenuOffersTwoRadioItems() {
    QStringList items;
    // Each entry is recorded as objectName=text in menu order, so the comparison below checks the
    // order, the names and the mnemonics together; checkable items in an exclusive group behave as
    // radio items.
    for (QAction* item : Find<QMenu>("mnuOptionsCharacters")->actions()) {
        items << item->objectName() + QLatin1Char('=') + item->text();
        QVERIFY(item->isCheckable());
        QVERIFY(item->actionGroup() != nullptr && item->actionGroup()->isExclusive());
    }
    QCOMPARE(items, QStringList({"mnuCharactersUtf8=&UTF-8", "mnuCharactersBytes=&Bytes"}));
    QVERIFY(Find<QAction>("mnuCharactersUtf8")->isChecked());
    QCOMPARE(window_->CurrentSettings().options.Get(options::kEncoding), Encoding::Utf8);
    // Triggering Bytes unchecks UTF-8 through the exclusive group and stores the new encoding in
    // the window's settings.
    Find<QAction>("mnuCharactersBytes")->trigger();
    QVERIFY(!Find<QAction>("mnuCharactersUtf8")->isChecked());
    QCOMPARE(window_->CurrentSettings().options.Get(options::kEncoding), Encoding::Bytes);
}

void WindowCharactersTest::previewPadsAsTheSettingCounts() {
    (void)Find<CheckBox>("chkMinWidth")->SetValue(1);
    // The minimum width takes effect only while its check box is on, which is why the box is
    // checked first.
    SetText("txtMinWidth", QStringLiteral("6"));
    Load(Write(QStringLiteral("list.txt"), "caf\xc3\xa9\n\xe6\x97\xa5\xe6\x9c\xac\n"));
    // The rows as their bytes: under UTF-8 padded to 6 columns.
    QCOMPARE(Rows("lstInputText"),
             QStringList({QString::fromLatin1("caf\xc3\xa9  "),
                          QString::fromLatin1("\xe6\x97\xa5\xe6\x9c\xac  ")}));
    // The first row gets its two padding spaces and then one space-pad separator, hence three
    // spaces before the second line's bytes, which end in their own two padding spaces.
    QCOMPARE(Rows("lstOutputText"),
             QStringList({QString::fromLatin1("caf\xc3\xa9   \xe6\x97\xa5\xe6\x9c\xac  ")}));
    // Cleared so that only the pointer shapes of the preview rebuilt by the switch to Bytes are
    // recorded.
    platform_->pointers.clear();
    Find<QAction>("mnuCharactersBytes")->trigger();
    QCOMPARE(platform_->pointers,
             std::vector<PointerShape>({PointerShape::ArrowHourglass, PointerShape::Default}));
    // Under Bytes each byte is one column: the five-byte first line gets one padding space to
    // reach 6, and the six-byte second line needs none; under UTF-8 both lines counted as four
    // columns.
    QCOMPARE(Rows("lstInputText"), QStringList({QString::fromLatin1("caf\xc3\xa9 "),
                                                QString::fromLatin1("\xe6\x97\xa5\xe6\x9c\xac")}));
    QVERIFY(!window_->Busy());
}

void WindowCharactersTest::separatorDialogChangesThePreview() {
    Load(Write(QStringLiteral("list.txt"), "a\nb\nc\nd\n"));
    QCOMPARE(Rows("lstOutputText"), QStringList({"a b", "c d"}));
    // The queued answer is the typed text backslash-t, bar, backslash, backslash; its escapes give
    // a tab, a bar and a single backslash between joined lines, as the rows below show.
    platform_->separatorAnswers.push_back(QStringLiteral("\\t|\\\\"));
    Find<QAction>("mnuOptionsSeparator")->trigger();
    // The dialog opened once, showing the default separator, a single space.
    QCOMPARE(platform_->separatorsShown, std::vector<QString>({QStringLiteral(" ")}));
    QCOMPARE(Rows("lstOutputText"), QStringList({"a\t|\\b", "c\t|\\d"}));
    // Cancelling keeps the separator, and the dialog opens with it as it was written.
    platform_->pointers.clear();
    // With no answer queued, the fake dialog is cancelled.
    Find<QAction>("mnuOptionsSeparator")->trigger();
    QCOMPARE(platform_->separatorsShown.back(), QStringLiteral("\\t|\\\\"));
    // No pointer change means the cancel rebuilt no preview.
    QVERIFY(platform_->pointers.empty());
    QCOMPARE(window_->CurrentSettings().options.Get(options::kSeparator).text,
             QStringLiteral("\\t|\\\\"));
    // "Space Pad" still decides whether anything goes between lines.
    (void)Find<CheckBox>("chkSpacePad")->SetValue(0);
    QCOMPARE(Rows("lstOutputText"), QStringList({"ab", "cd"}));
    (void)Find<CheckBox>("chkSpacePad")->SetValue(1);
    // The run writes the escaped separator just as the preview showed it, into the name proposed
    // for the default count of 2.
    Start();
    QCOMPARE(Read(folder_->filePath(QStringLiteral("listMerge2.txt"))),
             QByteArray("a\t|\\b\nc\t|\\d\n"));
}

void WindowCharactersTest::runTranslatesTheHeldText_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("lengthAfter");
    // The input: "a", a tab, "b", a C1 control, an invalid byte, then "é" and a line end.
    QTest::newRow("UTF-8, middle dot") << "mnuCharactersUtf8" << QStringLiteral("\u00b7")
                                       << QByteArray(
                                              "a\xc2\xb7"
                                              "b\xc2\xb7\xc2\xb7\xc3\xa9\n")
                                       << 11;
    // A four-byte replacement in the same three places: 1 + 4 + 1 + 4 + 4 + 2 + 1 = 17 bytes.
    QTest::newRow("UTF-8, a character beyond the BMP")
        << "mnuCharactersUtf8" << QString::fromUtf8("\xf0\x9f\x98\x80")
        << QByteArray(
               "a\xf0\x9f\x98\x80"
               "b\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xc3\xa9\n")
        << 17;
    // Under Bytes every byte above the ASCII range is replaced on its own, both bytes of é
    // included, by a one-byte dot: a, dot, b, five dots and the line end, 9 bytes, the input's
    // length.
    QTest::newRow("Bytes, one Latin-1 byte") << "mnuCharactersBytes" << QStringLiteral("\u00b7")
                                             << QByteArray(
                                                    "a\xb7"
                                                    "b\xb7\xb7\xb7\xb7\xb7\n")
                                             << 9;
}

void WindowCharactersTest::runTranslatesTheHeldText() {
    QFETCH(QString, item);
    QFETCH(QString, replacement);
    QFETCH(QByteArray, output);
    QFETCH(int, lengthAfter);
    // The encoding is chosen before the file is loaded and before the run.
    Find<QAction>(qPrintable(item))->trigger();
    // A count of 1 makes each input line its own output line, so the written file equals the
    // translated text.
    SetText("txtQuorvalens", QStringLiteral("1"));
    Load(Write(QStringLiteral("list.txt"), "a\tb\xc2\x85\xff\xc3\xa9\n"));
    // 9 bytes: a, tab, b, the two bytes of the C1 control, the invalid byte, the two bytes of é
    // and the line end.
    QCOMPARE(window_->InputLength(), 9);
    (void)Find<CheckBox>("chkTranTo")->SetValue(1);
    SetText("txtTranChar", replacement);
    Start();
    QVERIFY(platform_->messages.empty());
    QCOMPARE(Read(folder_->filePath(QStringLiteral("listMerge1.txt"))), output);
    // The held text itself is replaced by its translation, so its length moves from 9 to the row's
    // expected length.
    QCOMPARE(window_->InputLength(), lengthAfter);
    QCOMPARE(QByteArray::fromStdString(std::string(window_->InputText())), output);
}

void WindowCharactersTest::separatorDialogEditsTheTextWithItsEscapes() {
    // Built on its own, without the window or the fake platform, starting from the text passed in.
    SeparatorDialog dialog(QStringLiteral(" - "));
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("txtSeparator"));
    QVERIFY(box != nullptr);
    QCOMPARE(box->text(), QStringLiteral(" - "));
    // The whole text starts selected, so typing replaces it.
    QCOMPARE(box->selectedText(), QStringLiteral(" - "));
    QVERIFY(!box->accessibleName().isEmpty());
    box->setText(QStringLiteral("\\t"));
    // Text returns what was typed, with the escape still two characters.
    QCOMPARE(dialog.Text(), QStringLiteral("\\t"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons != nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// The last character of "日本x" and of "abcdx" (five columns each) ends at the same place.
void WindowCharactersTest::wideCharactersKeepTheirColumnsInTheLists() {
    // A count of 1 gives one row per line.
    SetText("txtQuorvalens", QStringLiteral("1"));
    Load(Write(QStringLiteral("list.txt"), "\xe6\x97\xa5\xe6\x9c\xacx\nabcdx\n"));
    auto* list = Find<ListBox>("lstInputText");
    QCOMPARE(list->ListCount(), 2);
    QCoreApplication::processEvents();  // the delayed layout of the rows
    // The viewport's pixels as drawn, read back to find where each row's ink ends.
    const QImage image = list->viewport()->grab().toImage();
    auto rightmostInk = [&](int row) {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        // The background is sampled one pixel inside the row's right edge at mid-height, where the
        // short texts do not reach.
        const QRgb background = image.pixel(rect.right() - 1, rect.center().y());
        // Stays -1 when every pixel matches the background.
        int rightmost = -1;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x < rect.right(); ++x) {
                if (image.pixel(x, y) != background) {
                    rightmost = std::max(rightmost, x);
                }
            }
        }
        return rightmost;
    };
    const int wide = rightmostInk(0);
    const int narrow = rightmostInk(1);
    // A positive value shows ink was found, so the comparison is not between two empty rows.
    QVERIFY(narrow > 0);
    // One pixel of difference is allowed; each wide character must take the width of two narrow
    // ones for both rows to end together.
    QVERIFY2(std::abs(wide - narrow) <= 1,
             qPrintable(QStringLiteral("%1 against %2").arg(wide).arg(narrow)));
}

}  // namespace tessimor

QTEST_MAIN(tessimor::WindowCharactersTest)
#include "WindowCharactersTest.moc"
