#include "engine/output/BlockWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/base/Expected.h"
#include "engine/base/MergeOptions.h"
#include "engine/base/MergeProgress.h"
#include "engine/input/BlockReader.h"
#include "engine/join/MergeCore.h"
#include "tests/support/MemorySink.h"
#include "tests/support/ReaderRun.h"

namespace tessimor {
namespace {

// Hands `count` blocks of `size` bytes ('a', 'b', ... each) to `writer`, each filled in the
// block the writer gave back last; returns the first failure.
Status HandBlocks(BlockWriter& writer, char* first, int count, std::size_t size,
                  std::set<char*>* given = nullptr) {
    char* block = first;
    for (int i = 0; i < count; ++i) {
        std::memset(block, 'a' + i % 26, size);
        Expected<char*> next = writer.Hand(block, size);
        if (!next) {
            return next.error();
        }
        block = next.value();
        if (given != nullptr) {
            given->insert(block);
        }
    }
    return {};
}

// What HandBlocks hands over.
std::string Blocks(int count, std::size_t size) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text.append(size, static_cast<char>('a' + i % 26));
    }
    return text;
}

TEST(BlockWriter, WritesTheBlocksInOrderFromASmallRing) {
    MemorySink sink;
    BlockWriter writer;
    ASSERT_TRUE(writer.Start(sink, 64));
    char first[64];
    std::set<char*> given;
    ASSERT_TRUE(HandBlocks(writer, first, 200, 64, &given).ok());
    ASSERT_TRUE(writer.Finish().ok());
    EXPECT_TRUE(sink.bytes() == Blocks(200, 64));
    EXPECT_EQ(given.count(first), 0u);  // the caller's own block is not handed back
    EXPECT_LE(given.size(), BlockWriter::kBlocks);
    EXPECT_FALSE(sink.committed);  // the sink behind is the caller's to commit
}

// The sink's failure comes back as it is, from a later Hand or from Finish, and nothing is
// written after it.
TEST(BlockWriter, AWriteFailureIsTheSinksOwnAndEndsTheWriting) {
    for (const std::size_t failAfter : {0, 10, 64 * 50 + 3}) {
        SCOPED_TRACE(failAfter);
        MemorySink sink(failAfter);
        BlockWriter writer;
        ASSERT_TRUE(writer.Start(sink, 64));
        char first[64];
        const Status handed = HandBlocks(writer, first, 100, 64);
        const Status finished = writer.Finish();
        ASSERT_FALSE(finished.ok());
        EXPECT_EQ(finished.error().message, "cannot write 'memory': No space left on device");
        if (!handed) {
            EXPECT_EQ(handed.error().message, finished.error().message);
        }
        EXPECT_TRUE(sink.bytes() == Blocks(100, 64).substr(0, failAfter));
    }
}

TEST(BlockWriter, AbandonWritesNothingMore) {
    MemorySink sink;
    BlockWriter writer;
    ASSERT_TRUE(writer.Start(sink, 64));
    char first[64];
    ASSERT_TRUE(HandBlocks(writer, first, 50, 64).ok());
    writer.Abandon();
    const std::size_t written = sink.bytes().size();
    EXPECT_EQ(written % 64, 0u);
    EXPECT_TRUE(sink.bytes() == Blocks(50, 64).substr(0, written));
}

// A run whose output fails to be written, with threads reading ahead and writing behind or
// without them, fails alike: the same message, and nothing written after the failure.
TEST(BlockWriter, AWriteFailureDuringAThreadedRunIsThatOfARunWithoutThreads) {
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        text += "line " + std::to_string(i) + "\r\n";
    }
    for (const std::size_t failAfter : {0, 1, 5000, 20000}) {
        for (const std::size_t block : {7, 4096}) {
            SCOPED_TRACE(std::to_string(failAfter) + " bytes, blocks of " + std::to_string(block));
            std::string messages[2];
            std::string bytes[2];
            int i = 0;
            for (const ReadAhead mode : {ReadAhead::Always, ReadAhead::Never}) {
                MemorySink sink(failAfter);
                MergeProgress progress;
                MergeOptions options;
                options.linesPerOutput = 3;
                CoreSetup setup;
                setup.expectedInput = block;
                MergeCore core(options, setup, progress);
                core.SetSink(sink);
                ASSERT_TRUE(core.Start().ok());
                const Expected<MergeResult> run = ReaderRun(text, block, mode, core);
                ASSERT_FALSE(run.ok());
                messages[i] = run.error().message;
                bytes[i++] = sink.bytes();
            }
            EXPECT_EQ(messages[0], messages[1]);
            EXPECT_EQ(messages[0], "cannot write 'memory': No space left on device");
            EXPECT_EQ(bytes[0], bytes[1]);
        }
    }
}

}  // namespace
}  // namespace tessimor
