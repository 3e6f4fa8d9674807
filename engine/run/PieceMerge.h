#pragma once

#include <cstddef>
#include <span>

#include "engine/base/Expected.h"
#include "engine/input/InputStream.h"
#include "engine/join/MergeCore.h"
#include "engine/output/OutputSink.h"
#include "engine/run/RunPlan.h"

namespace tessimor {

// How a merge is shared among workers.
struct PieceSetup {
    static constexpr std::size_t kDefaultPieceBytes = std::size_t{256} << 10;
    // Threads that join, the caller's own among them; below 2 nothing is shared.
    std::size_t workers = 2;
    // The input bytes a piece is read in (it ends at the last line end in them).
    std::size_t pieceBytes = kDefaultPieceBytes;
};

// Whether PieceMerge serves a pass with `plan`: a run's groups of N lines (or every line into
// one) written as lines, with no block translated before the core cuts it and no UTF-8
// replacement that makes line ends (those make line ends that cutting the input would not see).
[[nodiscard]] bool PieceMergeServes(const RunPlan& plan);

// Merges a streamed input with several workers, to the bytes, counts, cap and failures of
// StreamMerge with one MergeCore. The input (the bytes of `first`, read from `input` before,
// then the rest of `input`) is cut into pieces at line ends; each worker takes the next piece,
// reads it into a buffer of its own, counts its line ends and, once the pieces before it are
// counted, joins it with a core of its own started where the piece begins
// (MergeCore::BeginPiece). With three workers or more, a Positioned() input whose line ends are
// known (from the setting or from `first`) has its pieces read where they lie, every worker at
// once: a piece begins at the first line start at or after its place (a multiple of
// pieceBytes) and ends where the next one begins. Otherwise the pieces are read one after
// another, one reader at a time. The joined pieces go to `sink` in order, one writer at a time
// (the worker that is free, mostly the one that joined them), as soon as they are ready, so a
// pipeline sees each output line once its group is complete. A line longer than a piece's
// buffer allows (one to two pieces), or an input with no line end there under Automatic line ends,
// ends the sharing: the pieces before it are written, and the rest of the input is merged on this
// thread by one core started where that line begins. The workers other than the caller's
// thread block every signal. Fails with the input's (a file that became shorter too), the
// core's or the sink's failure (nothing more is written after a failure); the sink is neither
// committed nor abandoned here. `plan` must be served (PieceMergeServes).
[[nodiscard]] Expected<MergeResult> PieceMerge(InputStream& input, std::span<const char> first,
                                               const RunPlan& plan, OutputSink& sink,
                                               const PieceSetup& setup);

}  // namespace tessimor
