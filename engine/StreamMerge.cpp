#include "engine/StreamMerge.h"

#include "engine/TranslateNonPrinting.h"

namespace tessimor {

Expected<MergeResult> StreamMerge(BlockReader& reader, std::span<char> first, MergeCore& core,
                                  std::optional<char> translateTo) {
    // The reading of this input ends with this call, however it ends.
    struct StopReading {
        BlockReader& reader;
        ~StopReading() { reader.Stop(); }
    } stop{reader};
    const auto flush = [&core] { return core.FlushOutput(); };
    for (std::span<char> block = first; !block.empty();) {
        if (translateTo) {
            TranslateNonPrinting(block, *translateTo);
        }
        if (Status fed = core.Feed(std::string_view(block.data(), block.size())); !fed) {
            return fed.error();
        }
        if (core.Complete()) {
            break;  // the rest of the input would not be written: it is not read either
        }
        Expected<std::span<char>> next = reader.Next(flush);
        if (!next) {
            return next.error();
        }
        block = next.value();
    }
    return core.Finish();
}

}  // namespace tessimor
