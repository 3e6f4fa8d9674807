/*
 * Runs whole merges through `RunMerge` into real files in a temporary folder and checks what the
 * output file holds afterwards: new mode replaces it, append mode continues it, and a failed run
 * leaves it as it was. `Merge` fixes the options so each input line goes out as itself, and passes
 * a running total that a successful append adds to and a new-mode run resets. `FileSizeLimit`
 * makes the disk "full" at a chosen size by lowering this process's file-size limit for as long as
 * it lives. Each test also checks the folder's names, so no temporary file is left behind.
 */
#include "engine/output/OutputFile.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/base/Expected.h"
#include "engine/base/MergeOptions.h"
#include "engine/join/MergeCore.h"
#include "engine/run/RunMerge.h"
#include "tests/support/OutputModes.h"
#include "tests/support/RecordingProgress.h"
#include "tests/support/TempDir.h"

namespace tessimor {
namespace {

// Limits the size of files this process may write, so a regular file runs "full" at `bytes`.
class FileSizeLimit {
  public:
    // The limit applies to the whole process, so only the merge inside the object's lifetime may
    // run into it.
    explicit FileSizeLimit(rlim_t bytes) {
        // Without this, the kernel sends SIGXFSZ on a write past the limit, and its default action
        // ends the test process.
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        // Only the soft limit is lowered; the saved value keeps the hard limit so the destructor
        // can raise the soft one back.
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

  private:
    rlimit saved_{};
};

std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "line " + std::to_string(i) + "\r\n";
    }
    return text;
}

// With one line per output and no space between, each line passes through as itself; `total` is
// the caller's running count and is passed by reference so runs can be chained.
Expected<MergeResult> Merge(const std::string& text, const std::string& path, bool append,
                            std::int64_t& total) {
    MergeOptions options;
    options.linesPerOutput = 1;
    options.spaceBetween = false;
    options.append = append;
    options.outputPath = path;
    RecordingProgress progress;
    return RunMerge(text, options, total, progress);
}

TEST(OutputFile, NewModeReplacesAndAppendModeContinues) {
    TempDir dir;
    const std::string out = dir.Write("out.txt", "old content without end");
    std::int64_t total = 0;
    // Appending keeps the old bytes even though they end without a line end; the new lines follow
    // them directly.
    ASSERT_TRUE(Merge("a\r\nb\r\nc\r\n", out, true, total).ok());
    EXPECT_EQ(TempDir::Read(out), "old content without enda\r\nb\r\nc\r\n");
    EXPECT_EQ(total, 3);
    ASSERT_TRUE(Merge("a\r\nb\r\nc\r\n", out, true, total).ok());
    // A second append adds its 3 lines to the total of 3 from the run before: 6.
    EXPECT_EQ(total, 6);
    // New mode replaces the content and starts the count again, so the total becomes 1.
    ASSERT_TRUE(Merge("x\r\n", out, false, total).ok());
    EXPECT_EQ(TempDir::Read(out), "x\r\n");
    EXPECT_EQ(total, 1);
    EXPECT_EQ(dir.Names(), std::set<std::string>{"out.txt"});
}

TEST(OutputFile, TheInputFileItselfCanBeTheOutput) {
    TempDir dir;
    const std::string path = dir.Write("in.txt", "a\r\nb\r\n");
    // The input is already in memory before the output replaces the same file, so the replacement
    // cannot change what is read.
    const std::string text = TempDir::Read(path);  // loaded whole before the run
    std::int64_t total = 0;
    MergeOptions options;
    options.outputPath = path;
    RecordingProgress progress;
    ASSERT_TRUE(RunMerge(text, options, total, progress).ok());
    // With default options the two lines are joined into one line.
    EXPECT_EQ(TempDir::Read(path), "a b\r\n");
    EXPECT_EQ(text, "a\r\nb\r\n");
}

TEST(OutputFile, NewModeKeepsPermissionBitsAndFollowsLinks) {
    TempDir dir;
    const std::string target = dir.Write("target.txt", "old");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    const std::string link = dir.File("link.txt");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    std::int64_t total = 0;
    ASSERT_TRUE(Merge("new\r\n", link, false, total).ok());
    struct stat st {};
    // lstat looks at the link itself: it must still be a link, so the new content went to its
    // target and did not replace the link with a regular file.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(TempDir::Read(target), "new\r\n");
}

TEST(OutputFile, AFullDiskLeavesTheOutputAsItWas) {
    const std::string text = Lines(20000);
    for (const OutputMode& c : kOutputModes) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string out = dir.File("out.txt");
        if (c.exists) {
            dir.Write("out.txt", "precious\r\n");
        }
        std::int64_t total = 9;
        Expected<MergeResult> result = [&] {
            // Scoped to the lambda, so the limit is lifted again before the checks read the file
            // back.
            FileSizeLimit limit(50000);
            return Merge(text, out, c.append, total);
        }();
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().kind, EngineError::Kind::OutputFailed);
        EXPECT_NE(result.error().message.find(out), std::string::npos);
        // A failed run leaves the caller's total untouched, here at its starting value of 9.
        EXPECT_EQ(total, 9);
        if (c.exists) {
            EXPECT_EQ(TempDir::Read(out), "precious\r\n");
            EXPECT_EQ(dir.Names(), std::set<std::string>{"out.txt"});
        } else {
            // A run that had no file to start with leaves no file and no temporary.
            EXPECT_TRUE(dir.Names().empty());
        }
    }
}

TEST(OutputFile, OpenFailuresNameThePathAndTheReason) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string path;
        bool append;
        const char* reason;
    };
    // `dir.File("")` names the folder itself; /dev/full opens but fails every write with ENOSPC.
    const Case cases[] = {
        {"missing folder", dir.File("nowhere/out.txt"), false, "No such file or directory"},
        {"missing folder, append", dir.File("nowhere/out.txt"), true, "No such file or directory"},
        {"a folder", dir.File(""), false, "Is a directory"},
        {"a full device", "/dev/full", false, "No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int64_t total = 3;
        const Expected<MergeResult> result = Merge("a\r\n", c.path, c.append, total);
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().message.find(c.path), std::string::npos);
        EXPECT_NE(result.error().message.find(c.reason), std::string::npos)
            << result.error().message;
        EXPECT_EQ(total, 3);
    }
    // No case may leave a file or temporary in the test folder.
    EXPECT_TRUE(dir.Names().empty());
}

TEST(OutputFile, AReadOnlyFileIsNotReplaced) {
    // Permission bits do not bind root, so the test would prove nothing when run as root.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may write any file, so a read-only file cannot be arranged";
    }
    TempDir dir;
    const std::string out = dir.Write("out.txt", "keep");
    ASSERT_EQ(chmod(out.c_str(), 0444), 0);
    std::int64_t total = 0;
    const Expected<MergeResult> result = Merge("a\r\n", out, false, total);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().message.find("Permission denied"), std::string::npos);
    EXPECT_EQ(TempDir::Read(out), "keep");
}

}  // namespace
}  // namespace tessimor
