// piece_bench WORKERS MODE INPUT OUTPUT
// One merge of the file INPUT into the new file OUTPUT through the shared run (PieceMerge) with
// WORKERS workers, whatever the processors the process may use, so that its whole-process time
// can be taken on any number of them; WORKERS 1 merges on this thread with one core instead.
// MODE is one of the batch command's: "count" (-n 256), "start" and "end" (the bench's
// patterns on the log) or "paragraphs". Prints the counts; bench/run does not read it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/Expected.h"
#include "engine/base/GroupBy.h"
#include "engine/base/MergeOptions.h"
#include "engine/base/MergeProgress.h"
#include "engine/input/InputStream.h"
#include "engine/join/MergeCore.h"
#include "engine/output/OutputFile.h"
#include "engine/run/PieceMerge.h"
#include "engine/run/RunPlan.h"

namespace {

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "piece_bench: %s\n", message.c_str());
    std::exit(1);
}

tessimor::MergeOptions OptionsFor(const std::string& mode) {
    tessimor::MergeOptions options;
    options.classicLimits = false;
    if (mode == "count") {
        options.linesPerOutput = 256;
    } else if (mode == "start") {
        options.groupBy = tessimor::GroupBy::Start;
        options.groupPattern = "^\\d{4}-\\d\\d-\\d\\d ";
    } else if (mode == "end") {
        options.groupBy = tessimor::GroupBy::End;
        options.groupPattern = "^\\tat org\\.example\\.Service3\\.";
    } else if (mode == "paragraphs") {
        options.groupBy = tessimor::GroupBy::Paragraphs;
    } else {
        Fail("unknown mode " + mode);
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: piece_bench WORKERS MODE INPUT OUTPUT\n");
        return 2;
    }
    const std::size_t workers = static_cast<std::size_t>(std::max(1, std::atoi(argv[1])));
    const tessimor::MergeOptions options = OptionsFor(argv[2]);
    tessimor::Expected<tessimor::RunPlan> planned =
        tessimor::PlanRun(options, tessimor::RunPurpose::Stream);
    if (!planned) {
        Fail(planned.error().message);
    }
    const tessimor::RunPlan& plan = planned.value();
    tessimor::Expected<tessimor::InputStream> input = tessimor::InputStream::Open(argv[3]);
    if (!input) {
        Fail(input.error().message);
    }
    tessimor::Expected<tessimor::OutputFile> output =
        tessimor::OutputFile::Open(argv[4], false, tessimor::OutputOpenOptions{});
    if (!output) {
        Fail(output.error().message);
    }
    tessimor::Expected<tessimor::MergeResult> result = tessimor::MergeResult{};
    if (workers > 1) {
        if (!tessimor::PieceMergeServes(plan)) {
            Fail("the shared run does not serve this mode");
        }
        result = tessimor::PieceMerge(input.value(), {}, plan, output.value(),
                                      tessimor::PieceSetup{workers});
    } else {
        tessimor::MergeProgress progress;
        tessimor::MergeCore core(plan.options, plan.setup, progress);
        tessimor::Status status = core.Start();
        core.SetSink(output.value());
        static char block[1 << 20];
        while (status) {
            tessimor::Expected<std::size_t> read = input.value().Read(block, sizeof block);
            if (!read) {
                status = read.error();
            } else if (read.value() == 0) {
                break;
            } else {
                status = core.Feed(std::string_view(block, read.value()));
            }
        }
        result = status ? core.Finish() : tessimor::Expected<tessimor::MergeResult>(status.error());
    }
    if (!result) {
        output.value().Abandon();
        Fail(result.error().message);
    }
    if (tessimor::Status committed = output.value().Commit(); !committed) {
        Fail(committed.error().message);
    }
    std::printf("%lld in, %lld out\n", static_cast<long long>(result.value().linesIn),
                static_cast<long long>(result.value().linesOut));
    return 0;
}
