// window_bench [INPUT]: figures of the window's commands, driven in-process through the fake
// dialogs: the time from the Input File command to the shown preview for INPUT and for a sparse
// 10 GiB file, the Start command with N = 256 and with "Tran to" on against the batch command
// (tessimor-merge, a process of its own, the same options) on the same file, N = 1000, preview
// rebuilds, the table previews (how long the window's thread is held, when the rows show), and
// the peak resident memory (VmHWM) after each step. INPUT defaults to a 1 GiB text of random
// lines of 10 to 90 characters written to a temporary folder. Prints medians of five runs, the
// window and the batch command taken in turns; never fails on a figure.
//
// window_bench --tables INPUT: the table previews alone, for INPUT.
//
// window_bench --run N INPUT OUTPUT: one run of the window as a process of its own (start, load
// INPUT, line count N, Start into OUTPUT, end), to be timed from outside against the batch
// command's `tessimor-merge -n N -o OUTPUT INPUT`.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/CheckBox.h"
#include "tests/support/FakePlatform.h"
#include "window/PreviewLists.h"
#include "window/frmTessimor.h"

namespace {

using namespace tessimor;

constexpr int kRuns = 5;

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

// The process's peak resident memory so far, in MiB (VmHWM), or -1.
double PeakMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
        }
    }
    return -1;
}

// Runs the batch command with `arguments`; false when it fails.
bool Batch(const QStringList& arguments) {
    QProcess merge;
    merge.start(QStringLiteral(TESSIMOR_MERGE), arguments);
    return merge.waitForFinished(-1) && merge.exitStatus() == QProcess::NormalExit &&
           merge.exitCode() == 0;
}

}  // namespace

// The figures of the table previews of `input` (loaded here): Align Columns and Fill Columns
// Down at N = 256, then on the start of `input` of the size measured at once, at N = 2.
bool TablePreviewFigures(frmTessimor& window, FakePlatform& platform, const QTemporaryDir& folder,
                         const QString& input) {
    auto* count = window.findChild<QLineEdit*>("txtQuorvalens");
    auto load = [&](const QString& path) {
        platform.Choose(path);
        window.findChild<QPushButton*>("cmdInputFile")->click();
    };
    load(input);
    if (!window.Document().Loaded() || !platform.messages.empty()) {
        std::fprintf(stderr, "window_bench: cannot load %s\n", qPrintable(input));
        return false;
    }
    // The table previews: the window's thread is held only for the start of the text; the
    // rows come once the whole text is measured (on the measure's thread for a large text).
    count->setText("256");
    for (const char* item : {"mnuOptionsAlignColumns", "mnuOptionsFillDown"}) {
        auto* action = window.findChild<QAction*>(QString::fromLatin1(item));
        std::vector<double> held;
        std::vector<double> shown;
        for (int i = 0; i < 3; ++i) {
            QEventLoop measured;
            QObject::connect(&window, &frmTessimor::PreviewMeasured, &measured, &QEventLoop::quit);
            const auto start = std::chrono::steady_clock::now();
            action->trigger();
            held.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            if (window.Measuring()) {
                measured.exec();
            }
            shown.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            action->trigger();  // off again
        }
        std::printf("%s, N = 256: the window held %8.1f ms, the rows shown after %8.1f ms\n",
                    item + 10, Median(held), Median(shown));
    }
    // A change of option while a measure is under way: the measure is stopped (at its next
    // block) and another started.
    {
        auto* align = window.findChild<QAction*>(QStringLiteral("mnuOptionsAlignColumns"));
        auto* down = window.findChild<QAction*>(QStringLiteral("mnuOptionsFillDown"));
        std::vector<double> held;
        for (int i = 0; i < 3; ++i) {
            align->trigger();
            QEventLoop quarter;
            QTimer::singleShot(250, &quarter, &QEventLoop::quit);
            quarter.exec();  // well into the measure
            held.push_back(TimeMs([&] { down->trigger(); }));
            QEventLoop measured;
            QObject::connect(&window, &frmTessimor::PreviewMeasured, &measured, &QEventLoop::quit);
            if (window.Measuring()) {
                measured.exec();
            }
            down->trigger();
            align->trigger();
        }
        std::printf("an option changed 250 ms into the measure: the window held %8.1f ms\n",
                    Median(held));
    }
    // A text of the size measured at once: the window's thread is held for all of it.
    const QString atOnce = folder.filePath("at-once.txt");
    {
        QFile from(input);
        QFile to(atOnce);
        if (!from.open(QIODevice::ReadOnly) || !to.open(QIODevice::WriteOnly) ||
            to.write(from.read(PreviewLists::kMeasureAtOnce)) != PreviewLists::kMeasureAtOnce) {
            std::fprintf(stderr, "window_bench: cannot write %s\n", qPrintable(atOnce));
            return false;
        }
    }
    load(atOnce);
    for (const char* item : {"mnuOptionsAlignColumns", "mnuOptionsFillDown"}) {
        auto* action = window.findChild<QAction*>(QString::fromLatin1(item));
        count->setText("2");
        const double held = MedianMs([&] {
            action->trigger();
            action->trigger();
        });
        std::printf("%s, N = 2, %llu MiB measured at once: the window held %8.1f ms\n", item + 10,
                    static_cast<unsigned long long>(PreviewLists::kMeasureAtOnce >> 20), held);
    }
    return true;
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    if (argc == 3 && std::string_view(argv[1]) == "--tables") {
        FakePlatform platform;
        frmTessimor window(platform);
        window.Startup();
        window.show();
        QTemporaryDir folder;
        const QString input = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
        return TablePreviewFigures(window, platform, folder, input) ? 0 : 1;
    }
    if (argc == 5 && std::string_view(argv[1]) == "--run") {
        FakePlatform platform;
        frmTessimor window(platform);
        window.Startup();
        window.show();
        window.findChild<QLineEdit*>("txtQuorvalens")->setText(QString::fromLocal8Bit(argv[2]));
        platform.Choose(QString::fromLocal8Bit(argv[3]));
        window.findChild<QPushButton*>("cmdInputFile")->click();
        window.findChild<QLineEdit*>("txtOutputFileName")->setText(QString::fromLocal8Bit(argv[4]));
        window.findChild<QPushButton*>("cmdStartTessimor")->click();
        return platform.messages.empty() ? 0 : 1;
    }
    QTemporaryDir folder;
    QString input = argc > 1 ? QString::fromLocal8Bit(argv[1]) : folder.filePath("bench.txt");
    if (argc <= 1 && !WriteInput(input, qint64{1} << 30)) {
        std::fprintf(stderr, "window_bench: cannot write %s\n", qPrintable(input));
        return 1;
    }
    const QString sparse = folder.filePath("sparse.txt");
    {
        QFile file(sparse);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64{10} << 30)) {
            std::fprintf(stderr, "window_bench: cannot make %s\n", qPrintable(sparse));
            return 1;
        }
    }
    const QString output = folder.filePath("out.txt");
    const QString batchOutput = folder.filePath("batch.txt");
    std::printf("peak memory before the window: %.1f MiB\n", PeakMiB());

    FakePlatform platform;
    frmTessimor window(platform);
    window.Startup();
    window.show();
    auto* count = window.findChild<QLineEdit*>("txtQuorvalens");
    auto* outputName = window.findChild<QLineEdit*>("txtOutputFileName");
    auto* start = window.findChild<QPushButton*>("cmdStartTessimor");
    auto* tranTo = window.findChild<CheckBox*>("chkTranTo");
    auto load = [&](const QString& path) {
        platform.Choose(path);
        return TimeMs([&] { window.findChild<QPushButton*>("cmdInputFile")->click(); });
    };
    count->setText("1000");
    const double sparseLoad = load(sparse);
    std::printf(
        "load to preview, sparse 10 GiB (no line end: the preview reads its limit), "
        "N = 1000: %.1f ms (target <= 500 ms); peak %.1f MiB\n",
        sparseLoad, PeakMiB());
    count->setText("256");
    const double textLoad = load(input);
    if (window.InputLength() < 1 || !platform.messages.empty()) {
        std::fprintf(stderr, "window_bench: cannot load %s\n", qPrintable(input));
        return 1;
    }
    std::printf(
        "load to preview, %s (%lld bytes), N = 256: %.1f ms (target <= 500 ms); peak "
        "%.1f MiB\n",
        qPrintable(input), static_cast<long long>(window.InputLength()), textLoad, PeakMiB());
    outputName->setText(output);

    const QStringList batchArguments = {QStringLiteral("-n"), QStringLiteral("256"),
                                        QStringLiteral("-o"), batchOutput, input};
    auto batch = [&](QStringList arguments) {
        QFile::remove(batchOutput);
        if (!Batch(arguments)) {
            std::fprintf(stderr, "window_bench: the batch command failed\n");
        }
    };
    auto windowRun = [&] {
        QFile::remove(output);
        start->click();
    };
    const auto [windowed, batched] = MedianPairMs(windowRun, [&] { batch(batchArguments); });
    std::printf(
        "Start, N = 256:       window %8.1f ms  batch command %8.1f ms  ratio %.3f "
        "(target <= 1.2); peak %.1f MiB\n",
        windowed, batched, windowed / batched, PeakMiB());

    (void)tranTo->SetValue(1);
    QStringList translating = batchArguments;
    translating.prepend(QStringLiteral(" "));
    translating.prepend(QStringLiteral("-t"));
    const auto [windowTranslated, batchTranslated] =
        MedianPairMs(windowRun, [&] { batch(translating); });
    (void)tranTo->SetValue(0);
    std::printf(
        "Start with \"Tran to\": window %8.1f ms  batch command %8.1f ms  ratio %.3f "
        "(target <= 1.2); peak %.1f MiB\n",
        windowTranslated, batchTranslated, windowTranslated / batchTranslated, PeakMiB());

    count->setText("1000");
    const double thousand = MedianMs(windowRun, 3);
    std::printf("Start, N = 1000:      window %8.1f ms; peak %.1f MiB\n", thousand, PeakMiB());
    if (!platform.messages.empty()) {
        std::printf("note: a run showed a message: %s\n",
                    qPrintable(platform.messages.back().text));
    }

    for (const char* n : {"2", "99", "1000"}) {
        count->setText(QString::fromLatin1(n));
        const double preview = MedianMs([&] {
            if (!window.ShowPreview()) {
                std::fprintf(stderr, "window_bench: the preview failed\n");
            }
        });
        std::printf("preview rebuild, N = %-5s %8.2f ms\n", n, preview);
    }
    if (!TablePreviewFigures(window, platform, folder, input)) {
        return 1;
    }
    std::printf("peak memory at the end: %.1f MiB\n", PeakMiB());
    return 0;
}
