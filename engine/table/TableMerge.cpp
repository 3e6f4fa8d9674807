/*
 * Runs the table modes over a merge core that writes frames. Aligned columns take two Pass runs,
 * one measuring into ColumnWidths and one laying rows out with them. Fill-down keeps every line's
 * frames in a DownOrder (through Down, with a spooling core) or indexes a regular file in place
 * (DownMergeFile); Lay then replays the order as rows, measuring first when aligned. The core is
 * told which line ends it reads with only once it has seen the input, so each TableSink asks for
 * them through a callback that is bound after the core exists.
 */
#include "engine/table/TableMerge.h"

#include "engine/base/MergeLimits.h"
#include "engine/table/DownOrder.h"
#include "engine/table/LineIndex.h"
#include "engine/table/TableSink.h"
#include "engine/table/TwiceReadInput.h"

namespace tessimor {

MergeOptions TableCoreOptions(const MergeOptions& options) {
    MergeOptions core = options;
    // Padding is left to the TableSink, which knows every column's width.
    core.padToWidth = false;
    return core;
}

namespace {

// One pass: the core writes frames into `table`, fed by `feed`.
template <class Feed>
Expected<MergeResult> Pass(const MergeOptions& options, CoreSetup setup, MergeProgress& progress,
                           TableSink::ReadWith& readWith, OutputSink& table, Feed&& feed) {
    // Set here whatever the caller gave, since a TableSink takes only frames.
    setup.framed = true;
    const MergeOptions coreOptions = TableCoreOptions(options);
    MergeCore core(coreOptions, setup, progress);
    // The caller's sink was built before this core existed and calls `readWith`, now pointing at
    // this local core; it must not be called once Pass has returned.
    readWith = [&core] { return core.ReadWith(); };
    core.SetSink(table);
    if (Status started = core.Start(); !started) {
        return started.error();
    }
    Expected<MergeResult> result = feed(core);
    if (!result) {
        return result;
    }
    // The table is committed only after the feed succeeded; on a failure nothing is flushed here.
    if (Status flushed = table.Commit(); !flushed) {
        return flushed.error();
    }
    return result;
}

Expected<MergeResult> FeedText(MergeCore& core, std::string_view text) {
    if (Status fed = core.Feed(text); !fed) {
        return fed.error();
    }
    // The whole text is one Feed, then Finish.
    return core.Finish();
}

}  // namespace

namespace {

// The rows of `order`, whose lines are read with `readWith`: measured first when aligned.
Expected<MergeResult> Lay(DownOrder& order, LineEnds readWith, const MergeOptions& options,
                          const CoreSetup& setup, MergeProgress& progress, OutputSink& out,
                          bool threaded) {
    // The convention is already resolved, so the sinks get a fixed value rather than asking a
    // core.
    const auto resolved = [readWith] { return readWith; };
    // Under the classic limits the rows are capped at kMaxOutputLines as well as at the setup's
    // cap.
    const std::int64_t maxRows =
        options.classicLimits ? std::min(setup.maxLines, kMaxOutputLines) : setup.maxLines;
    ColumnWidths widths;
    if (options.alignColumns) {
        TableSink measure(widths, options.encoding, resolved);
        // The widths of every row a run writes, whatever the rows given here.
        const std::int64_t runRows = options.classicLimits ? kMaxOutputLines : kNoLineCap;
        // The measure gets no progress, so progress counts only the rows written.
        Expected<MergeResult> measured =
            order.Replay(options.linesPerOutput, runRows, measure, nullptr, threaded);
        if (!measured) {
            return measured;
        }
    }
    // When not aligned, `widths` stays empty.
    TableSink table(widths, options, out, resolved);
    if (threaded) {
        table.WriteBehind();
    }
    Expected<MergeResult> written =
        order.Replay(options.linesPerOutput, maxRows, table, &progress, threaded);
    if (!written) {
        return written;
    }
    if (Status flushed = table.Commit(); !flushed) {
        return flushed.error();
    }
    if (setup.mode == ScanMode::Stop) {
        // The Stop mode's cap is reported as not reached.
        written.value().stoppedAtCap = false;  // a preview's rows end where it shows no more
    }
    return written;
}

// The down order: every line into the spool through `feed`, then the rows given from it.
template <class Feed>
Expected<MergeResult> Down(const MergeOptions& options, CoreSetup setup, MergeProgress& progress,
                           OutputSink& out, const std::string& name, bool threaded, Feed&& feed) {
    MergeOptions coreOptions = TableCoreOptions(options);
    coreOptions.groupBy = GroupBy::All;  // the order is made by the rows, not by the core
    CoreSetup spooling = setup;
    spooling.framed = true;
    // Every line is kept, whatever the setup's mode and cap; those apply to the rows in Lay.
    spooling.mode = ScanMode::Remainder;
    spooling.maxLines = kNoLineCap;
    // Progress is left silent while spooling and reported when the rows are written.
    MergeProgress silent;
    MergeCore core(coreOptions, spooling, silent);
    Expected<std::unique_ptr<DownOrder>> made =
        DownOrder::Make(name, [&core] { return core.ReadWith(); });
    if (!made) {
        return made.error();
    }
    DownOrder& order = *made.value();
    core.SetSink(order);
    if (Status started = core.Start(); !started) {
        return started.error();
    }
    // A bad line count fails before any input is fed to the spool.
    if (Status checked = CheckLineCount(options.linesPerOutput, options.classicLimits); !checked) {
        return checked.error();
    }
    if (Expected<MergeResult> kept = feed(core); !kept) {
        return kept;
    }
    if (Status kept = order.Commit(); !kept) {
        return kept.error();
    }
    // After the feed, core.ReadWith() is the convention the lines were cut with.
    return Lay(order, core.ReadWith(), options, setup, progress, out, threaded);
}

}  // namespace

Expected<MergeResult> DownMerge(BlockReader& reader, std::span<char> first,
                                const MergeOptions& options, CoreSetup setup,
                                MergeProgress& progress, OutputSink& out, const std::string& name,
                                std::optional<char> translateTo, BlockFilter* filter) {
    // The rows are written on a thread of their own where the input was read on one.
    return Down(options, setup, progress, out, name, reader.Threaded(), [&](MergeCore& core) {
        return StreamMerge(reader, first, core, translateTo, filter);
    });
}

Expected<MergeResult> DownMergeFile(const LoadedInput& file, const MergeOptions& options,
                                    CoreSetup setup, MergeProgress& progress, OutputSink& out,
                                    bool threaded) {
    // Checked before the file is read to count its lines.
    if (Status checked = CheckLineCount(options.linesPerOutput, options.classicLimits); !checked) {
        return checked.error();
    }
    Expected<LineIndex> index = LineIndex::Count(file, options.lineEnds);
    if (!index) {
        return index.error();
    }
    const LineEnds readWith = index.value().ReadWith();
    // The order reads the lines from the file itself, placed by the index it takes over.
    std::unique_ptr<DownOrder> order = DownOrder::OfFile(file, std::move(index).value());
    Expected<MergeResult> result = Lay(*order, readWith, options, setup, progress, out, threaded);
    // Checked after the rows were written: a file changed during either reading makes the output
    // wrong even though each read succeeded.
    if (result && file.ChangedInPlace()) {
        return ChangedWhileFilledDownError(file.name());
    }
    return result;
}

Expected<MergeResult> DownMerge(std::string_view text, const MergeOptions& options, CoreSetup setup,
                                MergeProgress& progress, OutputSink& out) {
    // A text in memory is laid out on this thread.
    return Down(options, setup, progress, out, "the lines", false,
                [&](MergeCore& core) { return FeedText(core, text); });
}

Expected<ColumnWidths> MeasureTable(BlockReader& reader, std::span<char> first,
                                    const MergeOptions& options, CoreSetup setup,
                                    std::optional<char> translateTo, BlockFilter* filter) {
    ColumnWidths widths;
    // Left empty until Pass binds it to its core; the sink's callback reaches it by reference.
    TableSink::ReadWith readWith;
    TableSink table(widths, options.encoding, [&readWith] { return readWith(); });
    MergeProgress silent;
    Expected<MergeResult> measured = Pass(
        options, setup, silent, readWith, table,
        [&](MergeCore& core) { return StreamMerge(reader, first, core, translateTo, filter); });
    if (!measured) {
        // Only the widths are kept; the measuring pass's MergeResult is dropped.
        return measured.error();
    }
    return widths;
}

Expected<MergeResult> WriteTable(BlockReader& reader, std::span<char> first,
                                 const ColumnWidths& widths, const MergeOptions& options,
                                 CoreSetup setup, MergeProgress& progress, OutputSink& out,
                                 std::optional<char> translateTo, BlockFilter* filter) {
    TableSink::ReadWith readWith;
    TableSink table(widths, options, out, [&readWith] { return readWith(); });
    if (reader.Threaded()) {
        // A writing thread is used only where the reader already runs on one.
        table.WriteBehind();  // the layout on one thread, the writing on another
    }
    return Pass(options, setup, progress, readWith, table, [&](MergeCore& core) {
        return StreamMerge(reader, first, core, translateTo, filter);
    });
}

Expected<ColumnWidths> MeasureTable(std::string_view text, const MergeOptions& options,
                                    CoreSetup setup) {
    ColumnWidths widths;
    TableSink::ReadWith readWith;
    TableSink table(widths, options.encoding, [&readWith] { return readWith(); });
    MergeProgress silent;
    Expected<MergeResult> measured = Pass(options, setup, silent, readWith, table,
                                          [&](MergeCore& core) { return FeedText(core, text); });
    if (!measured) {
        return measured.error();
    }
    return widths;
}

Expected<MergeResult> WriteTable(std::string_view text, const ColumnWidths& widths,
                                 const MergeOptions& options, CoreSetup setup,
                                 MergeProgress& progress, OutputSink& out) {
    TableSink::ReadWith readWith;
    TableSink table(widths, options, out, [&readWith] { return readWith(); });
    return Pass(options, setup, progress, readWith, table,
                [&](MergeCore& core) { return FeedText(core, text); });
}

}  // namespace tessimor
