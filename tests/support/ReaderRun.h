#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <string_view>

#include "engine/BlockReader.h"
#include "engine/InputStream.h"
#include "engine/MergeCore.h"
#include "engine/StreamMerge.h"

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

}  // namespace tessimor
