// window_bench [INPUT]: figures of the window's commands against the engine alone, driven
// in-process through the fake dialogs: the Start command with N = 256, the Start command with
// "Tran to" on, and preview rebuilds with N = 2, 99 and 32766. INPUT defaults to a 100 MiB
// text of random lines of 10 to 90 characters written to a temporary folder. Prints medians
// of nine runs, the window and the engine taken in turns; never fails on a figure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "engine/Engine.h"
#include "platform/CheckBox.h"
#include "tests/support/FakePlatform.h"
#include "window/frmTessimor.h"

namespace {

using namespace tessimor;

constexpr int kRuns = 9;

// The time of one call of `work`, in milliseconds.
double TimeMs(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The median time of `runs` calls of `work`, in milliseconds.
double MedianMs(const std::function<void()>& work, int runs = kRuns) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        times.push_back(TimeMs(work));
    }
    return Median(times);
}

// The medians of `runs` calls of `first` and of `second`, taken in turns so that a change in
// the machine's load meets both alike.
std::pair<double, double> MedianPairMs(const std::function<void()>& first,
                                       const std::function<void()>& second, int runs = kRuns) {
    std::vector<double> firstTimes;
    std::vector<double> secondTimes;
    for (int i = 0; i < runs; ++i) {
        firstTimes.push_back(TimeMs(first));
        secondTimes.push_back(TimeMs(second));
    }
    return {Median(firstTimes), Median(secondTimes)};
}

// Writes about `bytes` bytes of random CR LF lines (10 to 90 characters, now and then a
// non-printing character) to `path`. Returns false when it cannot.
bool WriteInput(const QString& path, qint64 bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&state] {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    };
    QByteArray block;
    qint64 written = 0;
    while (written < bytes) {
        block.clear();
        while (block.size() < (1 << 20)) {
            const int length = 10 + static_cast<int>(next() % 81);
            for (int i = 0; i < length; ++i) {
                const std::uint64_t r = next();
                block.append(r % 128 == 0 ? '\t' : static_cast<char>(' ' + (r >> 8) % 95));
            }
            block.append("\r\n");
        }
        if (file.write(block) != block.size()) {
            return false;
        }
        written += block.size();
    }
    return true;
}

// Counters nobody looks at: the engine alone.
class NoProgress final : public MergeProgress {};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    QTemporaryDir folder;
    QString input = argc > 1 ? QString::fromLocal8Bit(argv[1]) : folder.filePath("bench.txt");
    if (argc <= 1 && !WriteInput(input, qint64{100} << 20)) {
        std::fprintf(stderr, "window_bench: cannot write %s\n", qPrintable(input));
        return 1;
    }
    const QString output = folder.filePath("out.txt");

    FakePlatform platform;
    frmTessimor window(platform);
    window.Startup();
    window.show();
    auto* count = window.findChild<QLineEdit*>("txtQuorvalens");
    auto* outputName = window.findChild<QLineEdit*>("txtOutputFileName");
    auto* start = window.findChild<QPushButton*>("cmdStartTessimor");
    auto* tranTo = window.findChild<CheckBox*>("chkTranTo");
    count->setText("256");
    platform.Choose(input);
    window.findChild<QPushButton*>("cmdInputFile")->click();
    if (window.InputLength() < 1 || !platform.messages.empty()) {
        std::fprintf(stderr, "window_bench: cannot load %s\n", qPrintable(input));
        return 1;
    }
    outputName->setText(output);
    std::printf("input: %s, %d bytes\n", qPrintable(input), window.InputLength());

    // The engine alone, on a copy of the same buffer.
    InputBuffer copy = InputBuffer::FromBytes(window.InputText());
    MergeOptions options;
    options.linesPerOutput = 256;
    options.outputPath = QFile::encodeName(output).toStdString();
    std::int64_t total = 0;
    NoProgress none;
    auto engineMerge = [&] {
        if (!RunMerge(copy.view(), options, total, none)) {
            std::fprintf(stderr, "window_bench: the merge failed\n");
        }
    };
    const auto [windowed, engine] = MedianPairMs([&] { start->click(); }, engineMerge);
    std::printf(
        "Start, N = 256:           window %8.1f ms  engine %8.1f ms  ratio %.3f (target <= 1.05)\n",
        windowed, engine, windowed / engine);

    (void)tranTo->SetValue(1);
    const auto [windowTranslated, engineTranslated] =
        MedianPairMs([&] { start->click(); },
                     [&] {
                         TranslateNonPrinting(copy.bytes(), ' ', [](std::int64_t) {});
                         engineMerge();
                     });
    (void)tranTo->SetValue(0);
    std::printf(
        "Start with \"Tran to\":     window %8.1f ms  engine %8.1f ms  ratio %.3f (target <= "
        "1.05)\n",
        windowTranslated, engineTranslated, windowTranslated / engineTranslated);
    if (!platform.messages.empty()) {
        std::printf("note: a run showed a message: %s\n",
                    qPrintable(platform.messages.back().text));
    }

    for (const char* n : {"2", "99", "32766"}) {
        count->setText(QString::fromLatin1(n));
        const double preview = MedianMs([&] {
            if (!window.ShowPreview()) {
                std::fprintf(stderr, "window_bench: the preview failed\n");
            }
        });
        MergeOptions previewOptions;
        previewOptions.linesPerOutput = static_cast<std::int16_t>(QByteArray(n).toInt());
        const double engineOnly = MedianMs([&] {
            if (!BuildPreview(window.InputText(), previewOptions)) {
                std::fprintf(stderr, "window_bench: the preview failed\n");
            }
        });
        std::printf("preview rebuild, N = %-5s %8.2f ms (target %s; BuildPreview alone %.2f ms)\n",
                    n, preview, std::string_view(n) == "32766" ? "< 150 ms" : "< 2 ms", engineOnly);
    }
    return 0;
}
