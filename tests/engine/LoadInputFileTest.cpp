/*
 * Tests loading a file or a stream into an InputBuffer. Each byte must arrive unchanged, with an
 * Empty or Loaded outcome. Failures must name the path and the system's or loader's reason, and
 * leave the buffer empty. Anything past 2147483647 bytes is refused before it is read, and a pipe
 * is read to its end while another thread writes it.
 */
#include "engine/input/LoadInputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <thread>

#include <gtest/gtest.h>

#include "engine/base/Expected.h"
#include "engine/base/InputBuffer.h"
#include "tests/support/TempDir.h"

namespace tessimor {
namespace {

TEST(LoadInputFile, ReadsEveryByte) {
    struct Case {
        const char* name;
        std::string bytes;
        LoadOutcome outcome;
    };
    // The third case is built with an explicit length of 8, so the NUL inside is kept instead of
    // ending the string.
    const Case cases[] = {
        {"empty file", "", LoadOutcome::Empty},
        {"one byte", "x", LoadOutcome::Loaded},
        {"NUL, SUB and high bytes", std::string("a\0b\x1a\r\n\xff\xe9", 8), LoadOutcome::Loaded},
        {"LF only", "a\nb\n", LoadOutcome::Loaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Starting from stale bytes shows that the load replaces the buffer rather than appending
        // to it: the view must equal the file exactly, the empty case included.
        InputBuffer buffer = InputBuffer::FromBytes("stale");
        const Expected<LoadOutcome> loaded = LoadInputFile(dir.Write("in.txt", c.bytes), buffer);
        ASSERT_TRUE(loaded.ok()) << loaded.error().message;
        EXPECT_EQ(loaded.value(), c.outcome);
        EXPECT_EQ(std::string(buffer.view()), c.bytes);
    }
}

TEST(LoadInputFile, FailuresCarryThePathAndTheReason) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {"missing file", dir.File("missing.txt"), "No such file or directory"},
        {"a folder", dir.File(""), "Is a directory"},
        {"a device", "/dev/zero", "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputBuffer buffer = InputBuffer::FromBytes("stale");
        const Expected<LoadOutcome> loaded = LoadInputFile(c.path, buffer);
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.error().kind, EngineError::Kind::InputFailed);
        EXPECT_NE(loaded.error().message.find(c.path), std::string::npos);
        EXPECT_NE(loaded.error().message.find(c.reason), std::string::npos)
            << loaded.error().message;
        EXPECT_TRUE(buffer.empty());
    }
}

TEST(LoadInputFile, AFileBeyondTwoGigabytesIsRefusedUnread) {
    TempDir dir;
    const std::string path = dir.File("huge.txt");
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // This is one byte more than the 2147483647 that the message must name.
    ASSERT_EQ(ftruncate(fd, off_t{2147483648}), 0);  // sparse: no disk space used
    close(fd);
    InputBuffer buffer;
    const Expected<LoadOutcome> loaded = LoadInputFile(path, buffer);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().kind, EngineError::Kind::InputTooLarge);
    EXPECT_NE(loaded.error().message.find("2147483647"), std::string::npos);
}

TEST(LoadInputStream, ReadsAPipeToItsEnd) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string bytes(3 << 20, 'q');  // more than one growth step
    // The write runs on another thread because a pipe holds far less than 3 MiB, so a write on
    // this thread would block before the read began; closing the write end then gives the reader
    // its end of input.
    std::thread writer([&] {
        (void)!write(fds[1], bytes.data(), bytes.size());
        close(fds[1]);
    });
    InputBuffer buffer;
    const Expected<LoadOutcome> loaded = LoadInputStream(fds[0], "-", buffer);
    writer.join();
    close(fds[0]);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.value(), LoadOutcome::Loaded);
    EXPECT_EQ(buffer.size(), bytes.size());
    EXPECT_EQ(std::string(buffer.view()), bytes);
}

}  // namespace
}  // namespace tessimor
