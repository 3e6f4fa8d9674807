// table_preview_bench INPUT [RUNS]
// Opens INPUT as the window loads a file (kept open, read as it is needed) and times the
// preview of its first rows with columns that line up and with columns filled down (N = 256),
// each measured over the whole file, as the window shows them. Prints one "name value" line
// per figure, each the median of RUNS (default 5) runs; bench/run reads them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/MergeOptions.h"
#include "engine/input/LoadedInput.h"
#include "engine/input/LoadedText.h"
#include "engine/run/LoadedPreview.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "table_preview_bench: %s\n", message.c_str());
    std::exit(1);
}

// The seconds of one preview of `text` with `options`.
double TimePreview(const tessimor::LoadedText& text, const tessimor::MergeOptions& options) {
    const Clock::time_point start = Clock::now();
    tessimor::Expected<tessimor::LoadedPreview> shown = tessimor::BuildLoadedPreview(text, options);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!shown) {
        Fail(shown.error().message);
    }
    if (shown.value().preview.outputRows.empty()) {
        Fail("the preview has no rows");
    }
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: table_preview_bench INPUT [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    tessimor::LoadedInput::Outcome outcome;
    tessimor::Expected<tessimor::LoadedInput> input = tessimor::LoadedInput::Open(argv[1], outcome);
    if (!input) {
        Fail(input.error().message);
    }
    const tessimor::LoadedText text(std::move(input).value());
    tessimor::MergeOptions options;
    options.linesPerOutput = 256;
    options.classicLimits = false;
    tessimor::MergeOptions align = options;
    align.alignColumns = true;
    tessimor::MergeOptions down = options;
    down.fillDown = true;
    std::vector<double> aligned;
    std::vector<double> filledDown;
    for (int r = 0; r < runs; ++r) {
        aligned.push_back(TimePreview(text, align));
        filledDown.push_back(TimePreview(text, down));
    }
    std::printf("preview_align_s %.4f\n", Median(aligned));
    std::printf("preview_down_s %.4f\n", Median(filledDown));
    return 0;
}
