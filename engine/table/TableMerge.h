#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "engine/base/Expected.h"
#include "engine/base/MergeOptions.h"
#include "engine/base/MergeProgress.h"
#include "engine/input/BlockReader.h"
#include "engine/input/LoadedInput.h"
#include "engine/join/MergeCore.h"
#include "engine/output/OutputSink.h"
#include "engine/run/StreamMerge.h"
#include "engine/table/ColumnWidths.h"

namespace tessimor {

// A run with options.alignColumns: the rows the merge core makes, laid out in columns that line
// up (TableSink). The columns' widths need every row, so the input is read twice: once to
// measure, once to write. Both passes are the one core with the same `setup` (the same rows,
// the same cap), writing frames (CoreSetup::framed) that a TableSink measures or lays out.

// The options the core is given for a table's passes: no padding, which the table makes.
[[nodiscard]] MergeOptions TableCoreOptions(const MergeOptions& options);

// The measuring pass over the input that `reader` reads, whose first block is `first` (as
// StreamMerge takes them; `filter` sees each block first). Fails with the core's, the reader's
// or the filter's failure, or OutOfMemory.
[[nodiscard]] Expected<ColumnWidths> MeasureTable(BlockReader& reader, std::span<char> first,
                                                  const MergeOptions& options, CoreSetup setup,
                                                  std::optional<char> translateTo = std::nullopt,
                                                  BlockFilter* filter = nullptr);
// The writing pass: the rows laid out with `widths` into `out` (neither committed nor
// abandoned here), LineBuilt called for each row; `filter` as for the measure.
[[nodiscard]] Expected<MergeResult> WriteTable(BlockReader& reader, std::span<char> first,
                                               const ColumnWidths& widths,
                                               const MergeOptions& options, CoreSetup setup,
                                               MergeProgress& progress, OutputSink& out,
                                               std::optional<char> translateTo = std::nullopt,
                                               BlockFilter* filter = nullptr);

// A run with options.fillDown (a count N): the lines in N columns filled downwards (DownOrder),
// aligned when options.alignColumns. The input is read once: the core's frames of every line
// are kept aside in a temporary file (DownOrder), then given in the order of the rows, twice
// when aligned (to measure, then to write). `setup`'s cap counts rows; its mode is the rows'
// (Stop: a preview's rows, which are those of the whole input). `name` stands for the input in
// a failure of the temporary file.
[[nodiscard]] Expected<MergeResult> DownMerge(BlockReader& reader, std::span<char> first,
                                              const MergeOptions& options, CoreSetup setup,
                                              MergeProgress& progress, OutputSink& out,
                                              const std::string& name,
                                              std::optional<char> translateTo = std::nullopt,
                                              BlockFilter* filter = nullptr);
// DownMerge of a regular file with data that nothing translates (neither options.translate
// nor a translation of its blocks) and without the classic limits: the file itself is read, once
// to count and place its lines (LineIndex), then by the cursors of the rows, with no copy kept
// aside. `threaded`: the rows are laid out on a thread of their own. Fails with the file's read
// failure (one that became shorter among them) or `out`'s, or with InputFailed ("... changed
// while it was read to fill its columns down") when the file's size or modification time
// changed while it was read (LoadedInput::ChangedInPlace): `out` is then for the caller to
// abandon.
[[nodiscard]] Expected<MergeResult> DownMergeFile(const LoadedInput& file,
                                                  const MergeOptions& options, CoreSetup setup,
                                                  MergeProgress& progress, OutputSink& out,
                                                  bool threaded);
[[nodiscard]] Expected<MergeResult> DownMerge(std::string_view text, const MergeOptions& options,
                                              CoreSetup setup, MergeProgress& progress,
                                              OutputSink& out);

// The two passes over a text in memory (no translation of line-end bytes).
[[nodiscard]] Expected<ColumnWidths> MeasureTable(std::string_view text,
                                                  const MergeOptions& options, CoreSetup setup);
[[nodiscard]] Expected<MergeResult> WriteTable(std::string_view text, const ColumnWidths& widths,
                                               const MergeOptions& options, CoreSetup setup,
                                               MergeProgress& progress, OutputSink& out);

}  // namespace tessimor
