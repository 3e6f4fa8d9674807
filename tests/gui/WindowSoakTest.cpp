// Thousands of random option changes, up-down steps and loads on one window, with a fixed
// seed: after every action the busy flag is clear and the two lists show exactly the rows the
// engine builds from the loaded text and the options as the last preview read them.
#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "engine/base/Expected.h"
#include "engine/base/MergeOptions.h"
#include "engine/join/MergeCore.h"
#include "engine/run/BuildPreview.h"
#include "engine/text/TextToInt16.h"
#include "platform/CheckBox.h"
#include "platform/ListBox.h"
#include "platform/UpDown.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/WindowFixture.h"
#include "window/frmTessimor.h"

namespace tessimor {

class WindowSoakTest : public WindowFixture {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void randomActionsKeepThePreviewInStepWithTheEngine();

  private:
    static constexpr int kActions = 4000;

    // Does one random action and returns what it did; sets `refreshes` when the action must
    // rebuild the preview (when a text is loaded).
    QString Act(bool& refreshes);
    // A random text for a number box: mostly small numbers, sometimes what the user should not
    // type. `outOfRange` allows numbers beyond 16 bits.
    QString NumberText(int largest, bool outOfRange);
    // Writes a generated file and loads it through the fake dialog.
    QString LoadGenerated(bool& refreshes);
    // The rows the engine builds for the loaded text and the options in the controls now, or
    // false when a box cannot be read.
    bool ExpectedRows(std::vector<std::string>& input, std::vector<std::string>& output);
    static std::vector<std::string> Rows(const ListBox* list);
    int Pick(int lowest, int highest) {
        return std::uniform_int_distribution<int>(lowest, highest)(random_);
    }

    std::mt19937 random_;
    int files_ = 0;
};

void WindowSoakTest::init() {
    random_.seed(20261215);
    OpenWindow();
    SetClassicLimits(true);  // the actions try the limits' edges
}

void WindowSoakTest::cleanup() {
    CloseWindow();
}

QString WindowSoakTest::NumberText(int largest, bool outOfRange) {
    static const char* const odd[] = {"0", "-3", "abc", "", " 7", "2.6", "1e1", "&H10", "+4"};
    const int kind = Pick(0, 19);
    if (kind == 0 && outOfRange) {
        return QStringLiteral("40000");
    }
    if (kind < 4) {
        return QString::fromLatin1(odd[Pick(0, static_cast<int>(std::size(odd)) - 1)]);
    }
    return QString::number(Pick(1, largest));
}

QString WindowSoakTest::LoadGenerated(bool& refreshes) {
    QByteArray text;
    const int lines = Pick(0, 8) == 0 ? 0 : Pick(1, 60);
    for (int i = 0; i < lines; ++i) {
        const int length = Pick(0, 40);
        for (int k = 0; k < length; ++k) {
            const int kind = Pick(0, 9);
            text += kind == 0   ? char(Pick(0, 31))
                    : kind == 1 ? char(Pick(128, 255))
                                : char(Pick(32, 126));
        }
        if (i + 1 < lines || Pick(0, 3) != 0) {
            const int end = Pick(0, 5);
            text += end == 0   ? QByteArray("\r")
                    : end == 1 ? QByteArray("\n\r\n")
                               : QByteArray("\r\n");
        }
    }
    const QString path = folder_->filePath(QStringLiteral("soak%1.txt").arg(++files_));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
    file.close();
    platform_->Choose(path);
    Find<QPushButton>("cmdInputFile")->click();
    refreshes = !text.isEmpty();
    return QStringLiteral("load %1 bytes").arg(text.size());
}

QString WindowSoakTest::Act(bool& refreshes) {
    refreshes = false;
    const int action = Pick(0, 99);
    if (action < 2) {
        // A load whose preview fails ends the program: first make both boxes readable.
        for (const char* name : {"txtQuorvalens", "txtMinWidth"}) {
            auto* box = Find<QLineEdit>(name);
            if (!TextToInt16(box->text().toLatin1().toStdString())) {
                refreshes = box == Find<QLineEdit>("txtMinWidth");
                box->setText(QStringLiteral("3"));
                return QStringLiteral("%1 \"3\" before a load").arg(name);
            }
        }
        return LoadGenerated(refreshes);
    }
    if (action < 20) {
        const bool up = Pick(0, 1) == 1;
        auto* upDown = Find<UpDown>("updUpDownLines");
        const QString before = upDown->Buddy()->text();
        if (Pick(0, 1) == 0) {
            QTest::mouseClick(
                upDown->findChild<QToolButton*>(up ? QStringLiteral("up") : QStringLiteral("down")),
                Qt::LeftButton);
        } else {
            QTest::keyClick(upDown->Buddy(), up ? Qt::Key_Up : Qt::Key_Down);
        }
        refreshes = upDown->Buddy()->text() != before;
        return QStringLiteral("step %1 from \"%2\"").arg(up ? "up" : "down", before);
    }
    if (action < 35) {
        // Typing a count takes effect only at the next preview.
        const QString text = NumberText(30, true);
        Find<QLineEdit>("txtQuorvalens")->setText(text);
        return QStringLiteral("count \"%1\"").arg(text);
    }
    if (action < 55) {
        auto* box = Find<QLineEdit>("txtMinWidth");
        const QString text = NumberText(60, true);
        refreshes = box->text() != text;
        box->setText(text);
        return QStringLiteral("width \"%1\"").arg(text);
    }
    static const char* const boxes[] = {"chkMinWidth", "chkSpacePad", "chkTranTo", "chkTranSpace",
                                        "chkAppendFile"};
    const int which = Pick(0, static_cast<int>(std::size(boxes)) - 1);
    auto* box = Find<CheckBox>(boxes[which]);
    const int before = box->Value();
    if (Pick(0, 4) == 0) {
        (void)box->SetValue(Pick(0, 2));  // the program may set 2, grayed
    } else {
        box->click();
    }
    refreshes = which < 2 && box->Value() != before;
    return QStringLiteral("%1 %2 -> %3").arg(boxes[which]).arg(before).arg(box->Value());
}

bool WindowSoakTest::ExpectedRows(std::vector<std::string>& input,
                                  std::vector<std::string>& output) {
    const Expected<std::int16_t> n =
        TextToInt16(Find<QLineEdit>("txtQuorvalens")->text().toLatin1().toStdString());
    const Expected<std::int16_t> w =
        TextToInt16(Find<QLineEdit>("txtMinWidth")->text().toLatin1().toStdString());
    if (!n || !w) {
        return false;
    }
    MergeOptions options;
    options.linesPerOutput = std::max<std::int16_t>(n.value(), 1);
    options.minWidth = std::max<std::int16_t>(w.value(), 1);
    options.padToWidth = Find<CheckBox>("chkMinWidth")->Value() != 0;
    options.spaceBetween = Find<CheckBox>("chkSpacePad")->Value() != 0;
    const Expected<Preview> preview = BuildPreview(window_->InputText(), options);
    if (!preview) {
        qFatal("the engine failed on a generated text: %s", preview.error().message.c_str());
    }
    input.clear();
    for (const PreviewRow& row : preview.value().inputRows) {
        input.push_back(row.str());
    }
    output = preview.value().outputRows;
    return true;
}

std::vector<std::string> WindowSoakTest::Rows(const ListBox* list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list->model()->rowCount(); ++i) {
        rows.push_back(list->Row(i));
    }
    return rows;
}

void WindowSoakTest::randomActionsKeepThePreviewInStepWithTheEngine() {
    const auto* inputList = Find<ListBox>("lstInputText");
    const auto* outputList = Find<ListBox>("lstOutputText");
    std::vector<std::string> expectedInput = Rows(inputList);
    std::vector<std::string> expectedOutput = Rows(outputList);
    int previews = 0;
    int loads = 0;
    for (int i = 0; i < kActions; ++i) {
        platform_->pointers.clear();
        platform_->messages.clear();
        bool refreshes = false;
        const QString action = Act(refreshes);
        const QByteArray where = QStringLiteral("action %1: %2").arg(i).arg(action).toLocal8Bit();
        loads += action.startsWith(QLatin1String("load")) ? 1 : 0;
        QVERIFY2(!window_->Busy(), where.constData());
        QVERIFY2(platform_->pointer == PointerShape::Default, where.constData());
        QVERIFY2(platform_->endProgramCalls == 0, where.constData());
        const int ran = static_cast<int>(std::count(
            platform_->pointers.begin(), platform_->pointers.end(), PointerShape::ArrowHourglass));
        const bool loaded = window_->InputLength() > 0;
        QVERIFY2(ran == (refreshes && loaded ? 1 : 0), where.constData());
        if (ran == 1) {
            ++previews;
            if (ExpectedRows(expectedInput, expectedOutput)) {
                QVERIFY2(platform_->messages.empty(), where.constData());
            } else {
                // A box beyond 16 bits: the preview is refused and the lists stay as they were.
                QVERIFY2(platform_->messages.size() == 1, where.constData());
            }
        }
        QVERIFY2(Rows(inputList) == expectedInput, where.constData());
        QVERIFY2(Rows(outputList) == expectedOutput, where.constData());
    }
    qInfo("%d actions: %d previews, %d loads", kActions, previews, loads);
    // The run reached what it is for.
    QVERIFY2(previews > kActions / 4, qPrintable(QString::number(previews)));
    QVERIFY2(loads > 20, qPrintable(QString::number(loads)));
}

}  // namespace tessimor

QTEST_MAIN(tessimor::WindowSoakTest)
#include "WindowSoakTest.moc"
