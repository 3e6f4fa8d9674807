/*
 * Counts the lines of a loaded file in one reading of 1 MiB blocks and notes where lines begin in
 * LinePlaces. An Automatic setting stays unresolved until the first block that holds a CR or LF,
 * and is then fixed for the rest of the file. Under Windows ends, a CR that is the last byte of a
 * block is counted at once, but the start of the line after it waits for the next block, which may
 * begin with its LF.
 */
#include "engine/table/LineIndex.h"

#include <memory>
#include <new>
#include <string_view>

#include "engine/base/MessageText.h"
#include "engine/join/EndFinder.h"

namespace tessimor {
namespace {

constexpr std::size_t kBlock = std::size_t{1} << 20;

EngineError OutOfMemoryError() {
    return EngineError{EngineError::Kind::OutOfMemory,
                       Gettext("not enough memory to note where the lines begin"),
                       {}};
}

}  // namespace

Expected<LineIndex> LineIndex::Count(const LoadedInput& file, LineEnds setting) {
    LineIndex index;
    std::unique_ptr<char[]> block(new (std::nothrow) char[kBlock]);
    if (!block) {
        return OutOfMemoryError();
    }
    LineEnds readWith = setting;
    std::int64_t ends = 0;
    std::uint64_t lastEnd = 0;  // where the text after the last line end begins
    bool crEnded = false;       // Windows: the last block ended with the CR of a line end
    try {
        index.places_.Begins(0, 0);
        for (std::uint64_t offset = 0; offset < file.size();) {
            Expected<std::size_t> got = file.ReadAt(offset, block.get(), kBlock);
            if (!got) {
                return got.error();
            }
            const std::size_t size = got.value();
            if (size == 0) {
                // A read of 0 bytes before file.size() ends the count, so a shorter file cannot
                // make the loop spin.
                break;
            }
            const char* data = block.get();
            std::size_t from = 0;
            if (crEnded) {
                // The line after it begins past its LF.
                crEnded = false;
                // E.g. a CR as the last byte of the block at offset 0 and an LF first in the next
                // block at 1048576: from is 1 and the next line begins at 1048577.
                from = data[0] == '\n' ? 1 : 0;
                lastEnd = offset + from;
                index.places_.Begins(ends, lastEnd);
            }
            if (readWith == LineEnds::Automatic) {
                const std::string_view text(data + from, size - from);
                if (text.find_first_of("\r\n") == std::string_view::npos) {
                    offset += size;
                    continue;  // no line end here under either convention
                }
                // Resolved from the text past `from`, which the skipped blocks show holds the
                // file's first CR or LF.
                readWith = ResolveLineEnds(setting, text);
            }
            const bool unix = readWith == LineEnds::Unix;
            EndFinder::Batch batch(data, size, unix ? '\n' : '\r');
            EndFinder finder(batch, from);
            for (std::size_t e = finder.Next(from); e < size; e = finder.Following()) {
                ++ends;
                std::size_t next = e + 1;
                if (!unix) {
                    if (next == size) {
                        crEnded = true;  // its place is known with the next block
                        // If the file ends right after this CR, lastEnd equals the size, so no
                        // empty last line is counted.
                        lastEnd = offset + next;
                        continue;
                    }
                    next += data[next] == '\n' ? 1 : 0;
                }
                lastEnd = offset + next;
                index.places_.Begins(ends, lastEnd);
            }
            offset += size;
        }
    } catch (const std::bad_alloc&) {
        return OutOfMemoryError();
    }
    // Still Automatic only when the file has no CR or LF at all.
    index.readWith_ = readWith == LineEnds::Automatic ? LineEnds::Windows : readWith;
    // E.g. "a\nb" (3 bytes): one end, lastEnd 2 < 3, so 2 lines; "a\n" gives 1 line; an empty file
    // gives 0.
    index.lines_ = ends + (lastEnd < file.size() ? 1 : 0);
    return index;
}

}  // namespace tessimor
