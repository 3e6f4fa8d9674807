#include "cli/MergeInputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/BatchCommand.h"
#include "engine/base/Expected.h"
#include "engine/base/MergeProgress.h"
#include "engine/base/MessageText.h"
#include "engine/input/BlockReader.h"
#include "engine/input/InputStream.h"
#include "engine/input/LoadedInput.h"
#include "engine/join/MergeCore.h"
#include "engine/output/DeriveOutputName.h"
#include "engine/output/FdOutput.h"
#include "engine/output/OutputFile.h"
#include "engine/output/OutputLock.h"
#include "engine/output/OutputSink.h"
#include "engine/run/PieceMerge.h"
#include "engine/run/RunPlan.h"
#include "engine/run/StreamMerge.h"
#include "engine/sys/Processors.h"
#include "engine/table/ColumnWidths.h"
#include "engine/table/PieceMeasure.h"
#include "engine/table/TableMerge.h"
#include "engine/table/TwiceReadInput.h"

namespace tessimor {
namespace {

// The workers a file's run is shared among on `processors` usable processors; 0 for the one core
// (with a reader ahead and a writer behind). Measured on an 8-processor machine with nothing
// else running (whole-process medians of 7 alternating pairs, a 512 MiB file to a new file,
// against the one core): on two processors two workers took 0.8 to 0.9 of its time; on three
// and four, three workers reading their pieces in place took 0.61 to 0.83 of its time for
// records by pattern, and 0.98 to 1.09 for a count, a width or a translation; on eight, four
// workers took 0.54 to 0.90 in every mode. (Under a load of about 12 from other work, three or
// four workers took 1.2 to 1.25 times the one core's time.)
std::size_t SharedWorkers(int processors) {
    if (processors < 2) {
        return 0;
    }
    return processors == 2 ? 2 : processors <= 4 ? 3 : 4;
}
// The most workers that measure a table's file at once.
constexpr std::size_t kMeasureWorkers = 4;

// An output of the call: the sink, and the file it is when it is one (for its undo's report).
struct Output {
    std::unique_ptr<OutputSink> sink;
    OutputFile* file = nullptr;

    // `error`, with what could not be restored of the output file after it was abandoned.
    EngineError Reported(EngineError error) const {
        return file != nullptr ? file->WithRestoreFailure(std::move(error)) : error;
    }
};

// `input` as messages name it: "standard input" for "-".
std::string InputName(const std::string& input) {
    return input == "-" ? std::string(Gettext("standard input")) : input;
}

// Whether the run of `input` writes to standard output rather than to a file: a preview, -o -,
// or standard input without -o.
bool ToStandardOutput(const BatchArguments& args, const std::string& input) {
    return args.preview || (args.output && *args.output == "-") || (!args.output && input == "-");
}

// The file the output of `input`'s run goes to: the -o file or, without -o, the name derived
// from `input`. Fails when there is no such name, before anything is read, so that a name that
// cannot be written costs no input (a pipe's data would be gone).
Expected<std::string> OutputPath(const BatchArguments& args, const std::string& input) {
    std::string path;
    if (args.output) {
        path = *args.output;
    } else {
        Expected<std::string> derived = args.groupings.empty()
                                            ? DeriveOutputName(input, args.linesText)
                                            : DeriveMergedOutputName(input);
        if (!derived) {
            return derived.error();
        }
        path = std::move(derived).value();
    }
    if (path.empty()) {
        return EngineError{EngineError::Kind::OutputFailed,
                           Gettext("cannot open '': No such file or directory"), path};
    }
    return path;
}

// Opens standard output or the file OutputPath names. A file that another run's lock holds up
// is waited for, saying so once on standard error (even with -q, since the run may wait long),
// or with --no-wait fails at once.
Expected<Output> OpenOutput(const BatchArguments& args, const std::string& input) {
    Output output;
    if (ToStandardOutput(args, input)) {
        output.sink = std::make_unique<FdOutput>(STDOUT_FILENO, Gettext("standard output"), true);
        return output;
    }
    Expected<std::string> path = OutputPath(args, input);
    if (!path) {
        return path.error();
    }
    OutputOpenOptions open;
    open.lock = args.noWait ? LockPolicy::Fail : LockPolicy::Wait;
    open.onWait = [name = path.value()] {
        PrintBatchError(
            FormatMessage(Gettext("%1 is being written by another run; waiting for it"), {name}));
    };
    Expected<OutputFile> opened = OutputFile::Open(path.value(), args.append, open);
    if (!opened) {
        return opened.error();
    }
    auto file = std::make_unique<OutputFile>(std::move(opened).value());
    output.file = file.get();
    output.sink = std::move(file);
    return output;
}

// The call's runs, sharing one read ring.
class Runs {
  public:
    Runs(const BatchArguments& args, const MergeOptions& options)
        : args_(args), options_(options) {}

    // Allocates the read ring; false after printing why not.
    bool Allocate() {
        if (Status allocated = reader_.Allocate(); !allocated) {
            PrintBatchError(allocated.error().message);
            return false;
        }
        return true;
    }

    // Merges `input` into the output `output` gives once the first block is read (it opens the
    // output, or hands over one that is open). Fails with the input's, the output's or the
    // run's failure; the output is neither committed nor abandoned here.
    Expected<MergeResult> Run(const std::string& input,
                              const std::function<Expected<OutputSink*>()>& output) {
        // Everything that can fail without the input is checked before it is opened: opening
        // and closing a named pipe unread would throw its writer's data away.
        if (!ToStandardOutput(args_, input)) {
            if (Expected<std::string> path = OutputPath(args_, input); !path) {
                return path.error();
            }
        }
        MergeOptions options = options_;
        if (args_.preview && options.minWidth < 1) {
            options.minWidth = 1;  // the window's correction before a preview
        }
        Expected<RunPlan> planned =
            args_.preview
                ? PlanRun(options, RunPurpose::StreamPreview, 0,
                          *args_.preview == "input" ? CoreOutput::InputRows : CoreOutput::Lines)
                : PlanRun(options, RunPurpose::Stream);
        if (!planned) {
            return planned.error();
        }
        const RunPlan& plan = planned.value();
        if (plan.options.fillDown && plan.setup.output == CoreOutput::Lines) {
            return RunDown(input, plan.options, plan.setup, plan.translateBlocks, output);
        }
        if (plan.options.alignColumns && plan.setup.output == CoreOutput::Lines) {
            return RunTable(input, plan.options, plan.setup, plan.translateBlocks, output);
        }
        MergeCore core(plan.options, plan.setup, silent_);
        if (Status started = core.Start(); !started) {
            return started.error();
        }
        std::optional<InputStream> stream;
        std::span<char> first;
        OutputSink* sink = nullptr;
        Expected<bool> begun = Begin(input, stream, first, sink, output);
        if (!begun) {
            return begun.error();
        }
        if (!begun.value()) {
            return MergeResult{};
        }
        // On two processors or more a file longer than its first block is shared among workers
        // (SharedWorkers). A pipe keeps the one core with its reader ahead: the workers' reads,
        // one at a time, kept its producer waiting longer.
        const std::size_t workers = SharedWorkers(UsableProcessors());
        if (!args_.preview && stream->Regular() && !stream->KnownToEnd() &&
            PieceMergeServes(plan) && workers >= 2) {
            PieceSetup pieces;
            pieces.workers = workers;
            Expected<MergeResult> merged = PieceMerge(*stream, first, plan, *sink, pieces);
            reader_.Stop();
            return merged;
        }
        core.SetSink(*sink);
        // A preview needs only its first rows: no reading ahead for it.
        reader_.StartReadingAhead(args_.preview ? ReadAhead::Never : ReadAhead::WhenItHelps);
        return StreamMerge(reader_, first, core, plan.translateBlocks);
    }

  private:
    // Opens `input` (standard input for "-") into `stream`, reads its first block into `first`
    // and opens the output. Gives false with nothing to merge when the input is empty: an empty
    // input gives no lines, as a filter that found nothing gives none (a new output file is made
    // empty, an append adds nothing); the reader is stopped then, as after a failure.
    [[nodiscard]] Expected<bool> Begin(const std::string& input, std::optional<InputStream>& stream,
                                       std::span<char>& first, OutputSink*& sink,
                                       const std::function<Expected<OutputSink*>()>& output) {
        Expected<InputStream> opened =
            input == "-" ? InputStream::FromDescriptor(STDIN_FILENO, InputName(input))
                         : InputStream::Open(input);
        if (!opened) {
            return opened.error();
        }
        stream.emplace(std::move(opened.value()));
        Expected<std::span<char>> read = reader_.First(*stream);
        if (!read) {
            return read.error();
        }
        Expected<OutputSink*> made = output();
        if (!made) {
            reader_.Stop();
            return made.error();
        }
        if (read.value().empty()) {
            reader_.Stop();
            return false;
        }
        first = read.value();
        sink = made.value();
        return true;
    }

    // Run for columns filled downwards: the input is read once, its lines kept aside, and the
    // rows written once it has ended.
    Expected<MergeResult> RunDown(const std::string& input, const MergeOptions& options,
                                  const CoreSetup& setup, std::optional<char> translateTo,
                                  const std::function<Expected<OutputSink*>()>& output) {
        if (input != "-" && !options.translate && !translateTo && !options.classicLimits) {
            // A regular file is read itself, twice, with nothing kept aside.
            struct stat st {};
            if (::stat(input.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
                LoadedInput::Outcome outcome{};
                Expected<LoadedInput> file = LoadedInput::Open(input, outcome);
                if (!file) {
                    return file.error();
                }
                if (outcome == LoadedInput::Outcome::Loaded) {
                    return RunDownFromFile(file.value(), options, setup, output);
                }
            }
        }
        std::optional<InputStream> stream;
        std::span<char> first;
        OutputSink* sink = nullptr;
        Expected<bool> begun = Begin(input, stream, first, sink, output);
        if (!begun) {
            return begun.error();
        }
        if (!begun.value()) {
            return MergeResult{};
        }
        reader_.StartReadingAhead(ReadAhead::WhenItHelps);
        return DownMerge(reader_, first, options, setup, silent_, *sink,
                         input == "-" ? InputName(input) : "'" + input + "'", translateTo);
    }

    // Run for columns filled downwards from a regular file: its lines counted and placed, then
    // the rows read from the file itself. A file changed in place while it was read fails the
    // run, whose output is then left as it was.
    Expected<MergeResult> RunDownFromFile(const LoadedInput& file, const MergeOptions& options,
                                          const CoreSetup& setup,
                                          const std::function<Expected<OutputSink*>()>& output) {
        Expected<OutputSink*> sink = output();
        if (!sink) {
            return sink.error();
        }
        return DownMergeFile(file, options, setup, silent_, *sink.value(), UsableProcessors() > 1);
    }

    // Run for columns that line up: the input is measured, then read again and laid out (the
    // widths of the rows a run writes, for a preview too). The output is opened only once the
    // measure is made.
    Expected<MergeResult> RunTable(const std::string& input, const MergeOptions& options,
                                   const CoreSetup& setup, std::optional<char> translateTo,
                                   const std::function<Expected<OutputSink*>()>& output) {
        CoreSetup measuring = setup;
        measuring.mode = ScanMode::Remainder;
        measuring.maxLines = kNoLineCap;
        if (Status started = MergeCore(options, measuring, silent_).Start(); !started) {
            return started.error();  // a count or pattern refused before the input is read
        }
        Expected<TwiceReadInput> twice = TwiceReadInput::Open(input);
        if (!twice) {
            return twice.error();
        }
        const LoadedInput* file = twice.value().File();
        const auto processors = static_cast<std::size_t>(std::max(UsableProcessors(), 1));
        ColumnWidths widths;
        if (file != nullptr && processors > 1 &&
            PieceMeasureServes(options, translateTo.has_value())) {
            // A regular file with data is measured in pieces at once, a worker a processor.
            Expected<ColumnWidths> measured =
                MeasureTableInPieces(*file, options, std::min(processors, kMeasureWorkers));
            if (!measured) {
                return measured.error();
            }
            widths = std::move(measured).value();
        } else {
            Expected<std::span<char>> first = reader_.First(twice.value().First());
            if (!first) {
                return first.error();
            }
            if (first.value().empty()) {
                reader_.Stop();
                Expected<OutputSink*> sink = output();
                if (!sink) {
                    return sink.error();
                }
                return MergeResult{};  // no lines, as for any run
            }
            reader_.StartReadingAhead(ReadAhead::WhenItHelps);
            Expected<ColumnWidths> measured =
                MeasureTable(reader_, first.value(), options, measuring, translateTo,
                             twice.value().FirstFilter());
            if (!measured) {
                return measured.error();
            }
            widths = std::move(measured).value();
        }
        Expected<InputStream*> again = twice.value().Second();
        if (!again) {
            return again.error();
        }
        Expected<std::span<char>> firstAgain = reader_.First(*again.value());
        if (!firstAgain) {
            return firstAgain.error();
        }
        Expected<OutputSink*> sink = output();
        if (!sink) {
            return sink.error();
        }
        reader_.StartReadingAhead(args_.preview ? ReadAhead::Never : ReadAhead::WhenItHelps);
        Expected<MergeResult> result = WriteTable(reader_, firstAgain.value(), widths, options,
                                                  setup, silent_, *sink.value(), translateTo);
        if (!result) {
            return result;
        }
        if (Status same = twice.value().Unchanged(); !same) {
            return same.error();
        }
        return result;
    }

    const BatchArguments& args_;
    const MergeOptions& options_;
    BlockReader reader_;
    MergeProgress silent_;
};

// The counts of the call's runs on standard error, and what they add up to.
class Counts {
  public:
    explicit Counts(const BatchArguments& args)
        : quiet_(args.quiet || args.preview), several_(args.inputs.size() > 1) {}

    // Reports the completed run of `input`, and a warning when it stopped at the cap.
    void Add(const std::string& input, const MergeResult& result) {
        if (!quiet_) {
            if (several_) {
                std::fprintf(stderr, "%s:\n", InputName(input).c_str());
            }
            std::fprintf(
                stderr, "%s\n",
                FormatMessage(Gettext("Lines In %1\nLines Out %2"),
                              {std::to_string(result.linesIn), std::to_string(result.linesOut)})
                    .c_str());
        }
        if (result.stoppedAtCap) {
            const std::string taken = std::to_string(result.linesIn);
            PrintBatchError(
                several_ ? FormatMessage(Gettext("warning: the output of %1 stopped at 99999 "
                                                 "lines; %2 input lines were taken and the rest "
                                                 "was not written"),
                                         {InputName(input), taken})
                         : FormatMessage(Gettext("warning: the output stopped at 99999 lines; %1 "
                                                 "input lines were taken and the rest was not "
                                                 "written"),
                                         {taken}));
            capped_ = true;
        }
        total_ += result.linesOut;
    }
    // The last line for several inputs: the lines the call wrote.
    void Finish() const {
        if (several_ && !quiet_) {
            std::fprintf(stderr, "%s\n",
                         FormatMessage(Gettext("Total Out %1"), {std::to_string(total_)}).c_str());
        }
    }
    bool Capped() const { return capped_; }

  private:
    bool quiet_;
    bool several_;
    bool capped_ = false;
    std::int64_t total_ = 0;
};

// Each input into an output of its own, committed after its run; false when any failed.
bool EachOnItsOwn(const BatchArguments& args, Runs& runs, Counts& counts) {
    bool failed = false;
    for (const std::string& input : args.inputs) {
        Output output;
        Expected<MergeResult> result = runs.Run(input, [&]() -> Expected<OutputSink*> {
            Expected<Output> opened = OpenOutput(args, input);
            if (!opened) {
                return opened.error();
            }
            output = std::move(opened).value();
            return output.sink.get();
        });
        if (!result && output.sink) {
            output.sink->Abandon();
        }
        // A failing Commit has abandoned the output itself.
        Status committed = result ? output.sink->Commit() : Status(result.error());
        if (!committed) {
            ReportBatchFailure(output.Reported(committed.error()));
            failed = true;
            continue;
        }
        counts.Add(input, result.value());
    }
    return !failed;
}

// Every input into the one -o output, committed after the last run; the first failure abandons
// it and ends the call. False on a failure.
bool AllIntoOne(const BatchArguments& args, Runs& runs, Counts& counts) {
    std::vector<std::pair<std::string, MergeResult>> done;
    Output output;
    for (const std::string& input : args.inputs) {
        Expected<MergeResult> result = runs.Run(input, [&]() -> Expected<OutputSink*> {
            if (!output.sink) {
                Expected<Output> opened = OpenOutput(args, input);
                if (!opened) {
                    return opened.error();
                }
                output = std::move(opened).value();
            }
            return output.sink.get();
        });
        if (!result) {
            if (output.sink) {
                output.sink->Abandon();
            }
            ReportBatchFailure(output.Reported(result.error()));
            return false;
        }
        done.emplace_back(input, result.value());
    }
    if (Status committed = output.sink->Commit(); !committed) {
        ReportBatchFailure(output.Reported(committed.error()));
        return false;
    }
    for (const auto& [input, result] : done) {
        counts.Add(input, result);
    }
    return true;
}

}  // namespace

int MergeInputs(const BatchArguments& args, const MergeOptions& options) {
    Runs runs(args, options);
    if (!runs.Allocate()) {
        return kExitFailure;
    }
    Counts counts(args);
    const bool intoOne = args.inputs.size() > 1 && args.output;
    const bool ok = intoOne ? AllIntoOne(args, runs, counts) : EachOnItsOwn(args, runs, counts);
    if (ok || !intoOne) {
        counts.Finish();  // a call that wrote nothing into its one output has nothing to add up
    }
    return !ok ? kExitFailure : counts.Capped() ? kExitStoppedAtCap : kExitSuccess;
}

}  // namespace tessimor
