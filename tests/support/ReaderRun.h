#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <optional>
#include <string_view>

#include "engine/base/Expected.h"
#include "engine/input/BlockReader.h"
#include "engine/input/InputStream.h"
#include "engine/join/MergeCore.h"
#include "engine/run/PieceMerge.h"
#include "engine/run/RunPlan.h"
#include "engine/run/StreamMerge.h"

namespace tessimor {

// Merges `text` as the batch command streams an input: from a file in memory, read in blocks of
// `blockSize` bytes by a BlockReader in `mode`, through StreamMerge into `core` (started, with
// its sink set). An empty text gives the core no block.
inline Expected<MergeResult> ReaderRun(std::string_view text, std::size_t blockSize, ReadAhead mode,
                                       MergeCore& core) {
    const int fd = memfd_create("reader-run", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        lseek(fd, 0, SEEK_SET) != 0) {
        return EngineError{EngineError::Kind::InputFailed, "no file in memory", {}};
    }
    Expected<MergeResult> result = [&]() -> Expected<MergeResult> {
        InputStream input = InputStream::FromDescriptor(fd, "memory");
        BlockReader reader(blockSize);
        if (Status allocated = reader.Allocate(); !allocated) {
            return allocated.error();
        }
        Expected<std::span<char>> first = reader.First(input);
        if (!first) {
            return first.error();
        }
        reader.StartReadingAhead(mode);
        return StreamMerge(reader, first.value(), core);
    }();
    close(fd);
    return result;
}

// Merges `text` as the batch command shares a file among workers: from a file in memory,
// through PieceMerge with `plan` (which it must serve) and `setup`, into `sink`.
inline Expected<MergeResult> PieceRun(std::string_view text, const RunPlan& plan, OutputSink& sink,
                                      const PieceSetup& setup) {
    const int fd = memfd_create("piece-run", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        lseek(fd, 0, SEEK_SET) != 0) {
        return EngineError{EngineError::Kind::InputFailed, "no file in memory", {}};
    }
    InputStream input = InputStream::FromDescriptor(fd, "memory");
    Expected<MergeResult> result = PieceMerge(input, {}, plan, sink, setup);
    close(fd);
    return result;
}

// Runs `core` (its sink set, not yet started) over `text` as a pass reads it: starts it, feeds
// the text in blocks of `blockSize` bytes (0: the whole text as one block) until the core is
// complete, or with `reader` streams it through ReaderRun in that mode, then finishes it. The
// first failure, of the start, a block or the finish, is the result.
inline Expected<MergeResult> RunCore(MergeCore& core, std::string_view text, std::size_t blockSize,
                                     std::optional<ReadAhead> reader = std::nullopt) {
    if (Status started = core.Start(); !started) {
        return started.error();
    }
    const std::size_t step = blockSize == 0 ? text.size() : blockSize;
    if (reader) {
        return ReaderRun(text, step, *reader, core);
    }
    for (std::size_t at = 0; at < text.size() && !core.Complete(); at += step) {
        if (Status fed = core.Feed(text.substr(at, step)); !fed) {
            return fed.error();
        }
    }
    return core.Finish();
}

}  // namespace tessimor
