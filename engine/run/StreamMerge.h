#pragma once

#include <optional>
#include <span>

#include "engine/base/Expected.h"
#include "engine/input/BlockReader.h"
#include "engine/join/MergeCore.h"

namespace tessimor {

// What a stream's blocks pass through on their way from the reader to the core: a translation
// made earlier, a count of the bytes read, a check for a stop. Called on the merging thread.
class BlockFilter {
  public:
    virtual ~BlockFilter() = default;
    // The bytes to feed for `block` (which may be changed in place); valid until the next call.
    // A failure ends the merge with it.
    [[nodiscard]] virtual Expected<std::span<char>> Filter(std::span<char> block) = 0;
    // The bytes to feed once the input has ended (none for a filter that holds nothing back).
    [[nodiscard]] virtual Expected<std::span<char>> End() { return std::span<char>(); }
};

// Merges a streamed input: feeds `first` (the block BlockReader::First gave) and then every
// block `reader` gives into `core` until the input ends or the core is complete, then finishes
// the core. When `translateTo` is set, each block is first translated in place with
// TranslateNonPrinting (for a replacement that is itself a line-end byte, which the core cannot
// translate as the lines pass). Before a read that would wait, what the core has ready goes to
// its sink, so a pipeline sees each line once it is complete. Fails with the core's failure or
// the reader's; the sink is neither committed nor abandoned here. While the reader reads ahead
// on a thread, the core's output is written by another (BlockWriter), whose failure is the same
// value the sink's own Write gives. Stops the reader, and the writer after its last block, on
// return; the core takes no input after it. With a `filter`, each block (and the end of the
// input) passes through it before the translation and the core; its failure is the merge's.
[[nodiscard]] Expected<MergeResult> StreamMerge(BlockReader& reader, std::span<char> first,
                                                MergeCore& core,
                                                std::optional<char> translateTo = std::nullopt,
                                                BlockFilter* filter = nullptr);

}  // namespace tessimor
