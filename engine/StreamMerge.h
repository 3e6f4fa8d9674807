#pragma once

#include <optional>
#include <span>

#include "engine/BlockReader.h"
#include "engine/Expected.h"
#include "engine/MergeCore.h"

namespace tessimor {

// Merges a streamed input: feeds `first` (the block BlockReader::First gave) and then every
// block `reader` gives into `core` until the input ends or the core is complete, then finishes
// the core. When `translateTo` is set, each block is first translated in place with
// TranslateNonPrinting (for a replacement that is itself a line-end byte, which the core cannot
// translate as the lines pass). Before a read that would wait, what the core has ready goes to
// its sink, so a pipeline sees each line once it is complete. Fails with the core's failure or
// the reader's; the sink is neither committed nor abandoned here. While the reader reads ahead
// on a thread, the core's output is written by another (BlockWriter), whose failure is the same
// value the sink's own Write gives. Stops the reader, and the writer after its last block, on
// return; the core takes no input after it.
[[nodiscard]] Expected<MergeResult> StreamMerge(BlockReader& reader, std::span<char> first,
                                                MergeCore& core,
                                                std::optional<char> translateTo = std::nullopt);

}  // namespace tessimor
