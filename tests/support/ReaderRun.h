#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Expected.h"
#include "engine/input/BlockReader.h"
#include "engine/input/InputStream.h"
#include "engine/join/MergeCore.h"
#include "engine/run/PieceMerge.h"
#include "engine/run/RunPlan.h"
#include "engine/run/StreamMerge.h"
#include "engine/sys/SystemCalls.h"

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
// through PieceMerge with `plan` (which it must serve) and `setup`, into `sink`. With
// `firstBytes`, the file is opened with its size, as a file named by its path is (its pieces
// may be read where they lie), and that many bytes of it are read first as the first block.
inline Expected<MergeResult> PieceRun(std::string_view text, const RunPlan& plan, OutputSink& sink,
                                      const PieceSetup& setup,
                                      std::optional<std::size_t> firstBytes = std::nullopt) {
    const int fd = memfd_create("piece-run", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        lseek(fd, 0, SEEK_SET) != 0) {
        return EngineError{EngineError::Kind::InputFailed, "no file in memory", {}};
    }
    Expected<MergeResult> result = [&]() -> Expected<MergeResult> {
        if (!firstBytes) {
            InputStream input = InputStream::FromDescriptor(fd, "memory");
            return PieceMerge(input, {}, plan, sink, setup);
        }
        InputStream input = InputStream::FromLoaded(fd, "memory", text.size(), RealSystemCalls());
        std::string first(std::min(*firstBytes, text.size()), '\0');
        if (!first.empty()) {
            Expected<std::size_t> read = input.Read(first.data(), first.size());
            if (!read) {
                return read.error();
            }
            first.resize(read.value());
        }
        return PieceMerge(input, first, plan, sink, setup);
    }();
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
