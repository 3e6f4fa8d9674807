#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/Expected.h"
#include "engine/base/MergeOptions.h"
#include "engine/input/LoadedInput.h"
#include "engine/join/MergeCore.h"
#include "engine/table/ColumnWidths.h"

namespace tessimor {

// The measuring pass of a table (MeasureTable) over a regular file cut at line starts into
// pieces that `workers` threads measure at once, each with a core and a TableSink of its own
// reading its piece from the file: the widths are a maximum, so the pieces' widths make the
// file's once each piece's columns are turned by the lines before it (its first line is the
// (lines before mod N)-th piece of its row). Only for rows of N lines (GroupBy::Lines) without
// the classic limits and without a translation of line-end bytes (the core's own translation
// is per line, so a piece translates as the whole file would); PieceMeasureServes tells.
// Fails with a worker's failure (the core's, a read's, OutOfMemory) or when no thread can be
// had; the caller then measures on one thread.
[[nodiscard]] bool PieceMeasureServes(const MergeOptions& options, bool translatesBlocks);
// `leastPiece`: a file is cut into no piece shorter than this many bytes.
[[nodiscard]] Expected<ColumnWidths> MeasureTableInPieces(
    const LoadedInput& file, const MergeOptions& options, std::size_t workers,
    std::uint64_t leastPiece = std::uint64_t{8} << 20);

}  // namespace tessimor
