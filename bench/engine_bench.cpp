// engine_bench INPUT OUTPUT [RUNS]
// Loads INPUT once per run with LoadInputFile and times, on the loaded buffer:
//   - TranslateNonPrinting in place, with a progress counter as the window would pass;
//   - RunMerge (N = 256) into the file OUTPUT, unpadded and padded to W = 80;
//   - RunMerge (N = 256) into a sink that discards the bytes (the join alone), both ways.
// OUTPUT is deleted before every run and at the end. Prints one "name value" line per figure,
// each the median of RUNS (default 5) runs; bench/run reads them.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Encoding.h"
#include "engine/base/Expected.h"
#include "engine/base/InputBuffer.h"
#include "engine/base/MergeOptions.h"
#include "engine/base/MergeProgress.h"
#include "engine/input/LoadInputFile.h"
#include "engine/output/OutputSink.h"
#include "engine/run/RunMerge.h"
#include "engine/text/TranslateNonPrinting.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Takes every byte and keeps none: what is left is the cost of building the lines.
class DiscardSink final : public tessimor::OutputSink {
  public:
    tessimor::Status Write(std::string_view bytes) override {
        bytes_ += bytes.size();
        return {};
    }
    tessimor::Status Commit() override { return {}; }
    void Abandon() noexcept override {}
    std::uint64_t bytes() const { return bytes_; }

  private:
    std::uint64_t bytes_ = 0;
};

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "engine_bench: %s\n", message.c_str());
    std::exit(1);
}

tessimor::MergeOptions Options(const std::string& output, bool pad) {
    tessimor::MergeOptions options;
    options.linesPerOutput = 256;
    options.padToWidth = pad;
    options.minWidth = 80;
    options.outputPath = output;
    return options;
}

// One RunMerge into the file, from a deleted output; returns its seconds.
double TimeMergeToFile(const tessimor::InputBuffer& buffer, const std::string& output, bool pad) {
    (void)::unlink(output.c_str());
    tessimor::MergeProgress silent;
    std::int64_t total = 0;
    const auto start = Clock::now();
    const auto result = tessimor::RunMerge(buffer.view(), Options(output, pad), total, silent);
    const double seconds = Seconds(start);
    if (!result) {
        Fail(result.error().message);
    }
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: engine_bench INPUT OUTPUT [RUNS]\n");
        return 2;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];
    const int runs = argc == 4 ? std::max(1, std::atoi(argv[3])) : 5;

    tessimor::InputBuffer buffer;
    std::vector<double> load, translate, merge, mergePadded, mergeDiscard, mergeDiscardPadded;
    // The input as read (its bytes from 0x80 on not yet translated): padded to UTF-8 columns and
    // to bytes.
    std::vector<double> rawPadded, rawPaddedBytes;
    std::int64_t progressCalls = 0;
    std::int64_t lastPosition = 0;
    std::uint64_t discarded = 0;
    for (int run = 0; run < runs; ++run) {
        auto start = Clock::now();
        const auto loaded = tessimor::LoadInputFile(input, buffer);
        load.push_back(Seconds(start));
        if (!loaded || loaded.value() != tessimor::LoadOutcome::Loaded) {
            Fail(loaded ? input + ": empty" : loaded.error().message);
        }

        for (const bool bytes : {false, true}) {
            DiscardSink discard;
            tessimor::MergeProgress silent;
            std::int64_t total = 0;
            tessimor::MergeOptions options = Options(output, true);
            options.encoding = bytes ? tessimor::Encoding::Bytes : tessimor::Encoding::Utf8;
            start = Clock::now();
            const auto result = tessimor::RunMerge(buffer.view(), options, discard, total, silent);
            (bytes ? rawPaddedBytes : rawPadded).push_back(Seconds(start));
            if (!result) {
                Fail(result.error().message);
            }
        }

        start = Clock::now();
        tessimor::TranslateNonPrinting(buffer.bytes(), '#', [&](std::int64_t position) {
            ++progressCalls;
            lastPosition = position;
        });
        translate.push_back(Seconds(start));

        // Alternate the order of the two file runs from one round to the next.
        const bool padFirst = run % 2 == 1;
        for (int k = 0; k < 2; ++k) {
            const bool pad = (k == 0) == padFirst;
            (pad ? mergePadded : merge).push_back(TimeMergeToFile(buffer, output, pad));
        }

        for (const bool pad : {false, true}) {
            DiscardSink discard;
            tessimor::MergeProgress silent;
            std::int64_t total = 0;
            start = Clock::now();
            const auto result =
                tessimor::RunMerge(buffer.view(), Options(output, pad), discard, total, silent);
            (pad ? mergeDiscardPadded : mergeDiscard).push_back(Seconds(start));
            if (!result) {
                Fail(result.error().message);
            }
            if (!pad) {
                discarded = discard.bytes();
            }
        }
    }
    (void)::unlink(output.c_str());

    const double size = static_cast<double>(buffer.size());
    if (lastPosition != static_cast<std::int64_t>(buffer.size() / 100 * 100) ||
        progressCalls != static_cast<std::int64_t>(buffer.size() / 100) * runs) {
        Fail("translation progress reports do not add up");
    }
    std::printf("input_bytes %.0f\n", size);
    std::printf("output_bytes %llu\n", static_cast<unsigned long long>(discarded));
    std::printf("load_s %.4f\n", Median(load));
    std::printf("translate_s %.4f\n", Median(translate));
    std::printf("translate_gbps %.3f\n", size / Median(translate) / 1e9);
    std::printf("merge_file_s %.4f\n", Median(merge));
    std::printf("merge_file_w80_s %.4f\n", Median(mergePadded));
    std::printf("merge_discard_s %.4f\n", Median(mergeDiscard));
    std::printf("merge_discard_w80_s %.4f\n", Median(mergeDiscardPadded));
    std::printf("merge_discard_gbps %.3f\n", size / Median(mergeDiscard) / 1e9);
    std::printf("merge_discard_w80_as_read_s %.4f\n", Median(rawPadded));
    std::printf("merge_discard_w80_bytes_as_read_s %.4f\n", Median(rawPaddedBytes));
    return 0;
}
