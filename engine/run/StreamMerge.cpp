#include "engine/run/StreamMerge.h"

#include "engine/output/BlockWriter.h"
#include "engine/output/OutputSink.h"
#include "engine/text/TranslateNonPrinting.h"

namespace tessimor {

Expected<MergeResult> StreamMerge(BlockReader& reader, std::span<char> first, MergeCore& core,
                                  std::optional<char> translateTo, BlockFilter* filter) {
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
    const auto feed = [&](std::span<char> bytes) -> Status {
        if (translateTo) {
            TranslateNonPrinting(bytes, *translateTo);
        }
        return core.Feed(std::string_view(bytes.data(), bytes.size()));
    };
    for (std::span<char> block = first;;) {
        if (block.empty()) {
            if (filter != nullptr) {
                Expected<std::span<char>> tail = filter->End();
                if (!tail) {
                    return tail.error();
                }
                if (Status fed = feed(tail.value()); !fed) {
                    return fed.error();
                }
            }
            break;
        }
        if (filter != nullptr) {
            Expected<std::span<char>> filtered = filter->Filter(block);
            if (!filtered) {
                return filtered.error();
            }
            block = filtered.value();
        }
        if (Status fed = feed(block); !fed) {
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
