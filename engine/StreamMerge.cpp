#include "engine/StreamMerge.h"

#include "engine/BlockWriter.h"
#include "engine/TranslateNonPrinting.h"

namespace tessimor {

Expected<MergeResult> StreamMerge(BlockReader& reader, std::span<char> first, MergeCore& core,
                                  std::optional<char> translateTo) {
    // While a thread reads ahead, another writes behind: the join keeps a core of its own.
    OutputSink& sink = *core.Sink();
    BlockWriter writer;
    const bool behind = reader.Threaded() && writer.Start(sink, core.OutputBlockBytes());
    if (behind) {
        core.SetSink(writer);
    }
    // The reading of this input ends with this call, however it ends, and so does the writing:
    // on a failure nothing more is written, so the caller may undo the output.
    struct End {
        BlockReader& reader;
        BlockWriter& writer;
        MergeCore& core;
        OutputSink& sink;
        ~End() {
            writer.Abandon();
            core.SetSink(sink);
            reader.Stop();
        }
    } end{reader, writer, core, sink};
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
    Expected<MergeResult> result = core.Finish();
    if (!result) {
        return result;
    }
    if (Status written = writer.Finish(); !written) {
        return written.error();
    }
    return result;
}

}  // namespace tessimor
