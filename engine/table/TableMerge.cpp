#include "engine/table/TableMerge.h"

#include "engine/table/TableSink.h"

namespace tessimor {

MergeOptions TableCoreOptions(const MergeOptions& options) {
    MergeOptions core = options;
    core.padToWidth = false;
    return core;
}

namespace {

// One pass: the core writes frames into `table`, fed by `feed`.
template <class Feed>
Expected<MergeResult> Pass(const MergeOptions& options, CoreSetup setup, MergeProgress& progress,
                           TableSink::ReadWith& readWith, OutputSink& table, Feed&& feed) {
    setup.framed = true;
    const MergeOptions coreOptions = TableCoreOptions(options);
    MergeCore core(coreOptions, setup, progress);
    readWith = [&core] { return core.ReadWith(); };
    core.SetSink(table);
    if (Status started = core.Start(); !started) {
        return started.error();
    }
    Expected<MergeResult> result = feed(core);
    if (!result) {
        return result;
    }
    if (Status flushed = table.Commit(); !flushed) {
        return flushed.error();
    }
    return result;
}

Expected<MergeResult> FeedText(MergeCore& core, std::string_view text) {
    if (Status fed = core.Feed(text); !fed) {
        return fed.error();
    }
    return core.Finish();
}

}  // namespace

Expected<ColumnWidths> MeasureTable(BlockReader& reader, std::span<char> first,
                                    const MergeOptions& options, CoreSetup setup,
                                    std::optional<char> translateTo, BlockFilter* filter) {
    ColumnWidths widths;
    TableSink::ReadWith readWith;
    TableSink table(widths, options.encoding, [&readWith] { return readWith(); });
    MergeProgress silent;
    Expected<MergeResult> measured = Pass(
        options, setup, silent, readWith, table,
        [&](MergeCore& core) { return StreamMerge(reader, first, core, translateTo, filter); });
    if (!measured) {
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
