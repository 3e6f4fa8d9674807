#include "engine/input/BlockReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Expected.h"
#include "engine/input/InputStream.h"
#include "tests/support/TempDir.h"

namespace tessimor {
namespace {

std::string Text(std::span<char> block) {
    return std::string(block.data(), block.size());
}

// Every block after the first, and the failure that ended them (empty at a clean end).
struct Rest {
    std::vector<std::string> blocks;
    std::string failure;
};

Rest ReadRest(BlockReader& reader) {
    Rest rest;
    for (;;) {
        Expected<std::span<char>> next = reader.Next(nullptr);
        if (!next) {
            rest.failure = next.error().message;
            return rest;
        }
        if (next.value().empty()) {
            return rest;
        }
        rest.blocks.push_back(Text(next.value()));
    }
}

// A file that becomes shorter after its first block was read: the blocks before the cut come in
// order, then the same read failure, whether a thread reads ahead or not.
TEST(BlockReader, AReadFailureComesAfterTheBlocksBeforeIt) {
    for (const ReadAhead mode : {ReadAhead::Always, ReadAhead::Never}) {
        SCOPED_TRACE(mode == ReadAhead::Always ? "read ahead" : "read when asked");
        TempDir dir;
        std::string text;
        for (char c = 'a'; c <= 'j'; ++c) {
            text += std::string(8, c);
        }
        const std::string path = dir.Write("in.txt", text);
        Expected<InputStream> input = InputStream::Open(path);
        ASSERT_TRUE(input);
        BlockReader reader(8);
        ASSERT_TRUE(reader.Allocate());
        Expected<std::span<char>> first = reader.First(input.value());
        ASSERT_TRUE(first);
        EXPECT_EQ(Text(first.value()), "aaaaaaaa");
        ASSERT_EQ(truncate(path.c_str(), 8 * 3 + 4), 0);
        reader.StartReadingAhead(mode);
        EXPECT_EQ(reader.Threaded(), mode == ReadAhead::Always);
        const Rest rest = ReadRest(reader);
        EXPECT_EQ(rest.blocks, (std::vector<std::string>{"bbbbbbbb", "cccccccc", "dddd"}));
        EXPECT_EQ(rest.failure,
                  "cannot read '" + path + "': the file became shorter while it was read");
    }
}

// Before it waits for a pipe that has nothing in it, the reader lets its caller flush; the
// reading thread ends on Stop while it waits for input, and the reader reads the next input.
TEST(BlockReader, WaitsForAPipeOnlyAfterTheCallerFlushed) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    InputStream input = InputStream::FromDescriptor(pipeFds[0], "pipe");
    BlockReader reader(64);
    ASSERT_TRUE(reader.Allocate());
    ASSERT_EQ(write(pipeFds[1], "abc", 3), 3);
    Expected<std::span<char>> first = reader.First(input);
    ASSERT_TRUE(first);
    EXPECT_EQ(Text(first.value()), "abc");
    reader.StartReadingAhead(ReadAhead::Always);
    ASSERT_TRUE(reader.Threaded());
    int flushes = 0;
    // The caller's flush comes while nothing is there; the next input arrives only after it.
    Expected<std::span<char>> next = reader.Next([&]() -> Status {
        ++flushes;
        EXPECT_EQ(write(pipeFds[1], "def", 3), 3);
        return {};
    });
    ASSERT_TRUE(next);
    EXPECT_EQ(Text(next.value()), "def");
    EXPECT_EQ(flushes, 1);
    // A failing flush is the failure of Next.
    Expected<std::span<char>> failed = reader.Next([]() -> Status {
        return EngineError{EngineError::Kind::OutputFailed, "flush failed", {}};
    });
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, "flush failed");
    reader.Stop();  // the thread waits for input that never comes
    EXPECT_FALSE(reader.Threaded());

    TempDir dir;
    Expected<InputStream> file = InputStream::Open(dir.Write("small.txt", "one block"));
    ASSERT_TRUE(file);
    first = reader.First(file.value());
    ASSERT_TRUE(first);
    EXPECT_EQ(Text(first.value()), "one block");
    reader.StartReadingAhead(ReadAhead::WhenItHelps);
    EXPECT_FALSE(reader.Threaded());  // the file ended in its first block: nothing to read ahead
    EXPECT_TRUE(ReadRest(reader).blocks.empty());
    close(pipeFds[0]);
    close(pipeFds[1]);
}

}  // namespace
}  // namespace tessimor
