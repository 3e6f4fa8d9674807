// The output file under failing system calls: whichever call fails, a run either completes with
// the whole new content or fails with one message and leaves the file exactly as it was.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>

#include "engine/base/Expected.h"
#include "engine/output/InterruptCleanup.h"
#include "engine/output/OutputFile.h"
#include "engine/sys/SystemCalls.h"
#include "tests/support/OutputModes.h"
#include "tests/support/TempDir.h"

namespace tessimor {
namespace {

enum class Call {
    Open,
    Stat,
    Fstat,
    Write,
    Ftruncate,
    Fdatasync,
    Fsync,
    Close,
    Dup,
    WriteLock,
    Fchmod,
    Fgetxattr,
    Fsetxattr,
    Flistxattr,
    Fremovexattr,
    Link,
    Rename,
    RenameNoReplace,
    Unlink,
};

const char* Name(Call call) {
    static const char* const kNames[] = {
        "open",         "stat", "fstat",  "write",     "ftruncate", "fdatasync", "fsync",
        "close",        "dup",  "lock",   "fchmod",    "fgetxattr", "fsetxattr", "flistxattr",
        "fremovexattr", "link", "rename", "renameat2", "unlink"};
    return kNames[static_cast<int>(call)];
}

// A fault to make: the `nth` call of one kind fails with `err`.
struct Fault {
    Call call;
    int nth;
    int err;
};

// The real system calls, except that the chosen ones fail. A failing close still closes, as
// close(2) does on Linux.
class FaultyCalls final : public SystemCalls {
  public:
    explicit FaultyCalls(std::initializer_list<Fault> faults) : faults_(faults) {}

    int Open(const char* path, int flags, mode_t mode) override {
        if ((flags & O_TMPFILE) == O_TMPFILE && noUnnamedFiles) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return Fails(Call::Open) ? -1 : SystemCalls::Open(path, flags, mode);
    }
    int Stat(const char* path, struct stat* st) override {
        return Fails(Call::Stat) ? -1 : SystemCalls::Stat(path, st);
    }
    int Fstat(int fd, struct stat* st) override {
        return Fails(Call::Fstat) ? -1 : SystemCalls::Fstat(fd, st);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        return Fails(Call::Write) ? -1 : SystemCalls::Write(fd, data, size);
    }
    int Ftruncate(int fd, off_t length) override {
        return Fails(Call::Ftruncate) ? -1 : SystemCalls::Ftruncate(fd, length);
    }
    int Fdatasync(int fd) override {
        return Fails(Call::Fdatasync) ? -1 : SystemCalls::Fdatasync(fd);
    }
    int Fsync(int fd) override { return Fails(Call::Fsync) ? -1 : SystemCalls::Fsync(fd); }
    int Close(int fd) override {
        const bool fails = Fails(Call::Close);
        const int err = errno;
        const int closed = SystemCalls::Close(fd);
        errno = err;
        return fails ? -1 : closed;
    }
    int Dup(int fd) override { return Fails(Call::Dup) ? -1 : SystemCalls::Dup(fd); }
    int WriteLock(int fd, bool wait) override {
        return Fails(Call::WriteLock) ? -1 : SystemCalls::WriteLock(fd, wait);
    }
    ssize_t Fgetxattr(int fd, const char* name, void* value, std::size_t size) override {
        return Fails(Call::Fgetxattr) ? -1 : SystemCalls::Fgetxattr(fd, name, value, size);
    }
    int Fsetxattr(int fd, const char* name, const void* value, std::size_t size) override {
        return Fails(Call::Fsetxattr) ? -1 : SystemCalls::Fsetxattr(fd, name, value, size);
    }
    ssize_t Flistxattr(int fd, char* list, std::size_t size) override {
        return Fails(Call::Flistxattr) ? -1 : SystemCalls::Flistxattr(fd, list, size);
    }
    int Fremovexattr(int fd, const char* name) override {
        return Fails(Call::Fremovexattr) ? -1 : SystemCalls::Fremovexattr(fd, name);
    }
    int Fchmod(int fd, mode_t mode) override {
        return Fails(Call::Fchmod) ? -1 : SystemCalls::Fchmod(fd, mode);
    }
    int Link(const char* from, const char* to) override {
        return Fails(Call::Link) ? -1 : SystemCalls::Link(from, to);
    }
    int Rename(const char* from, const char* to) override {
        return Fails(Call::Rename) ? -1 : SystemCalls::Rename(from, to);
    }
    int RenameNoReplace(const char* from, const char* to) override {
        return Fails(Call::RenameNoReplace) ? -1 : SystemCalls::RenameNoReplace(from, to);
    }
    int Unlink(const char* path) override {
        return Fails(Call::Unlink) ? -1 : SystemCalls::Unlink(path);
    }

    bool noUnnamedFiles = false;  // O_TMPFILE answers EOPNOTSUPP, as on file systems without it
    int fired = 0;                // faults made so far

  private:
    bool Fails(Call call) {
        const int seen = ++counts_[static_cast<int>(call)];
        for (const Fault& fault : faults_) {
            if (fault.call == call && fault.nth == seen) {
                ++fired;
                errno = fault.err;
                return true;
            }
        }
        return false;
    }

    std::vector<Fault> faults_;
    int counts_[32] = {};
};

// What a run in a fresh folder ends with.
struct Ending {
    bool ok = false;
    std::string message;
    bool leftAsItWas = true;
    std::string content;  // the output file's, "<none>" when it does not exist
    std::set<std::string> names;
};

const std::string kOld = "old content\r\n";

// Opens out.txt (holding kOld when `exists`), writes three blocks and commits; any failure
// ends the run.
Ending RunWith(FaultyCalls& calls, bool append, bool exists, const std::string& block) {
    TempDir dir;
    const std::string path = dir.File("out.txt");
    if (exists) {
        dir.Write("out.txt", kOld);
        chmod(path.c_str(), 0640);
    }
    OutputOpenOptions options;
    options.calls = &calls;
    Ending ending;
    Status status = [&]() -> Status {
        Expected<OutputFile> file = OutputFile::Open(path, append, options);
        if (!file) {
            return file.error();
        }
        for (int i = 0; i < 3; ++i) {
            if (Status written = file.value().Write(block); !written) {
                ending.leftAsItWas = file.value().LeftAsItWas();
                return written;
            }
        }
        Status committed = file.value().Commit();
        ending.leftAsItWas = file.value().LeftAsItWas();
        return committed;
    }();
    ending.ok = status.ok();
    if (!status) {
        ending.message = status.error().message;
    }
    struct stat st {};
    ending.content = stat(path.c_str(), &st) == 0 ? TempDir::Read(path) : "<none>";
    if (ending.ok && exists && !append) {
        EXPECT_EQ(st.st_mode & 07777, 0640u) << "the replacement keeps the permission bits";
    }
    ending.names = dir.Names();
    return ending;
}

// Every call of every kind, the first eight of each, made to fail once, with unnamed temporary
// files and without them.
TEST(OutputFileFaults, EveryFailingCallLeavesTheFileAsItWasOrCompletesTheRun) {
    const std::string block(100000, 'x');
    for (const bool unnamed : {true, false}) {
        for (const OutputMode& s : kOutputModes) {
            const std::string before = s.exists ? kOld : "<none>";
            const std::string after = (s.append && s.exists ? kOld : "") + block + block + block;
            const std::set<std::string> names =
                s.exists ? std::set<std::string>{"out.txt"} : std::set<std::string>{};
            for (int kind = 0; kind <= static_cast<int>(Call::Unlink); ++kind) {
                const Call call = static_cast<Call>(kind);
                for (int nth = 1; nth <= 8; ++nth) {
                    SCOPED_TRACE(std::string(s.name) + (unnamed ? "" : ", named temporary") + ": " +
                                 Name(call) + " #" + std::to_string(nth) + " fails");
                    FaultyCalls calls({{call, nth, EIO}});
                    calls.noUnnamedFiles = !unnamed;
                    const Ending ending = RunWith(calls, s.append, s.exists, block);
                    if (calls.fired == 0) {
                        EXPECT_TRUE(ending.ok) << ending.message;
                        break;  // no more calls of this kind
                    }
                    if (ending.ok) {
                        // Only the failure of a call whose result cannot matter may pass:
                        // setting the owner, closing what was never written.
                        EXPECT_TRUE(call == Call::Close) << Name(call);
                        EXPECT_EQ(ending.content, after);
                        EXPECT_EQ(ending.names, std::set<std::string>{"out.txt"});
                        continue;
                    }
                    EXPECT_TRUE(ending.leftAsItWas);
                    EXPECT_EQ(ending.content, before);
                    EXPECT_EQ(ending.names, names);
                    EXPECT_NE(ending.message.find("out.txt"), std::string::npos) << ending.message;
                    EXPECT_NE(ending.message.find("Input/output error"), std::string::npos)
                        << ending.message;
                }
            }
        }
    }
}

// A target whose stat fails for another reason than its absence is no missing file.
TEST(OutputFileFaults, AStatFailureIsAnErrorNotAMissingFile) {
    for (const bool append : {false, true}) {
        SCOPED_TRACE(append ? "append" : "new mode");
        FaultyCalls calls({{Call::Stat, 1, EIO}});
        const Ending ending = RunWith(calls, append, true, "new\r\n");
        EXPECT_FALSE(ending.ok);
        EXPECT_EQ(ending.message.rfind("cannot open '", 0), 0u) << ending.message;
        EXPECT_NE(ending.message.find("out.txt': Input/output error"), std::string::npos)
            << ending.message;
        EXPECT_EQ(ending.content, kOld);
        EXPECT_EQ(ending.names, std::set<std::string>{"out.txt"});
    }
}

TEST(OutputFileFaults, AnUndoThatFailsTooIsReported) {
    struct Case {
        const char* name;
        bool append;
        bool exists;
        std::initializer_list<Fault> faults;
        const char* says;
    };
    const Case cases[] = {
        {"the cut-back fails",
         true,
         true,
         {{Call::Write, 2, ENOSPC}, {Call::Ftruncate, 1, EIO}},
         "could not be restored: cannot cut"},
        {"removing the created file fails",
         true,
         false,
         {{Call::Write, 2, ENOSPC}, {Call::Unlink, 1, EIO}},
         "could not be restored: cannot remove"},
        {"the length cannot be read",
         true,
         true,
         {{Call::Write, 2, ENOSPC}, {Call::Fstat, 3, EIO}},
         "could not be restored: cannot read the length"},
        {"the folder sync and putting the old name back fail",
         false,
         true,
         {{Call::Fsync, 1, EIO}, {Call::Rename, 2, EIO}},
         "could not be restored: cannot rename"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaultyCalls calls(c.faults);
        const Ending ending = RunWith(calls, c.append, c.exists, std::string(1000, 'x'));
        ASSERT_FALSE(ending.ok);
        EXPECT_FALSE(ending.leftAsItWas);
        EXPECT_NE(ending.message.find(c.says), std::string::npos) << ending.message;
        EXPECT_NE(ending.content, c.exists ? kOld : "<none>");
    }
}

TEST(OutputFileFaults, AFailedFolderSyncPutsTheOldContentBack) {
    FaultyCalls calls({{Call::Fsync, 1, EIO}});
    const Ending ending = RunWith(calls, false, true, "new\r\n");
    ASSERT_FALSE(ending.ok);
    EXPECT_TRUE(ending.leftAsItWas);
    EXPECT_NE(ending.message.find("cannot sync the folder of"), std::string::npos)
        << ending.message;
    EXPECT_EQ(ending.content, kOld);
    EXPECT_EQ(ending.names, std::set<std::string>{"out.txt"});
}

// Without unnamed files a hidden temporary of a short name is used, so a name of the longest
// length a folder entry may have still works.
TEST(OutputFileFaults, TheLongestNameWorksWithAndWithoutUnnamedFiles) {
    for (const bool unnamed : {true, false}) {
        for (const bool exists : {false, true}) {
            SCOPED_TRACE(std::string(unnamed ? "unnamed" : "named") +
                         (exists ? ", replacing" : ", new"));
            TempDir dir;
            const std::string name(255, 'n');
            if (exists) {
                dir.Write(name, kOld);
            }
            FaultyCalls calls({});
            calls.noUnnamedFiles = !unnamed;
            OutputOpenOptions options;
            options.calls = &calls;
            Expected<OutputFile> file = OutputFile::Open(dir.File(name), false, options);
            ASSERT_TRUE(file.ok()) << file.error().message;
            ASSERT_TRUE(file.value().Write("a\r\n").ok());
            ASSERT_TRUE(file.value().Commit().ok());
            EXPECT_EQ(TempDir::Read(dir.File(name)), "a\r\n");
            EXPECT_EQ(dir.Names(), std::set<std::string>{name});
        }
    }
}

// A file another program wrote to during the run is not cut back: that would take its bytes.
TEST(OutputFileFaults, AnAppendIsNotCutBackWhenSomeoneElseWroteToo) {
    TempDir dir;
    const std::string path = dir.Write("out.txt", kOld);
    Expected<OutputFile> file = OutputFile::Open(path, true);
    ASSERT_TRUE(file.ok());
    ASSERT_TRUE(file.value().Write("ours\r\n").ok());
    {
        const int other = open(path.c_str(), O_WRONLY | O_APPEND);  // takes no lock
        ASSERT_EQ(write(other, "theirs\r\n", 8), 8);
        close(other);
    }
    file.value().Abandon();
    EXPECT_FALSE(file.value().LeftAsItWas());
    const EngineError error = file.value().WithRestoreFailure(
        FileError(EngineError::Kind::OutputFailed, "write", path, "No space left on device"));
    EXPECT_NE(error.message.find("the output file could not be restored"), std::string::npos);
    EXPECT_NE(error.message.find("not cut back"), std::string::npos) << error.message;
    EXPECT_EQ(TempDir::Read(path), kOld + "ours\r\ntheirs\r\n");
}

TEST(OutputFileFaults, ATargetMadeDuringTheRunIsReplacedWhole) {
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        TempDir dir;
        const std::string path = dir.File("out.txt");
        FaultyCalls calls({});
        calls.noUnnamedFiles = !unnamed;
        OutputOpenOptions options;
        options.calls = &calls;
        Expected<OutputFile> file = OutputFile::Open(path, false, options);
        ASSERT_TRUE(file.ok());
        ASSERT_TRUE(file.value().Write("ours\r\n").ok());
        dir.Write("out.txt", "theirs\r\n");
        ASSERT_TRUE(file.value().Commit().ok());
        EXPECT_EQ(TempDir::Read(path), "ours\r\n");
        EXPECT_EQ(dir.Names(), std::set<std::string>{"out.txt"});
    }
}

TEST(OutputFileLock, ASecondRunOnTheSameFileIsRefusedWhileTheFirstLasts) {
    for (const bool append : {false, true}) {
        SCOPED_TRACE(append ? "append" : "new mode");
        TempDir dir;
        const std::string path = dir.Write("out.txt", kOld);
        Expected<OutputFile> first = OutputFile::Open(path, true);
        ASSERT_TRUE(first.ok());
        OutputOpenOptions failFast;
        failFast.lock = LockPolicy::Fail;
        const Expected<OutputFile> second = OutputFile::Open(path, append, failFast);
        ASSERT_FALSE(second.ok());
        EXPECT_EQ(second.error().kind, EngineError::Kind::OutputBusy);
        EXPECT_EQ(second.error().message, path + " is being written by another run");
        ASSERT_TRUE(first.value().Write("first\r\n").ok());
        ASSERT_TRUE(first.value().Commit().ok());
        EXPECT_EQ(TempDir::Read(path), kOld + "first\r\n");
        EXPECT_EQ(dir.Names(), std::set<std::string>{"out.txt"});
        EXPECT_TRUE(OutputFile::Open(path, append, failFast).ok());  // free again
    }
}

TEST(OutputFileSpecialFiles, APipeOrDeviceIsRefusedWhenAsked) {
    TempDir dir;
    const std::string fifo = dir.File("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    OutputOpenOptions refuse;
    refuse.refuseSpecialFiles = true;
    struct Case {
        std::string path;
        const char* says;
    };
    for (const Case& c : {Case{fifo, "it is a named pipe, not a regular file"},
                          Case{"/dev/null", "it is a device, not a regular file"}}) {
        for (const bool append : {false, true}) {
            SCOPED_TRACE(c.path + (append ? ", append" : ""));
            const Expected<OutputFile> file = OutputFile::Open(c.path, append, refuse);
            ASSERT_FALSE(file.ok());  // and it did not wait for a reader
            EXPECT_EQ(file.error().message, "cannot write '" + c.path + "': " + c.says);
        }
    }
}

// What the signal handlers do: the recorded steps undo a run that is still going on.
TEST(InterruptCleanup, RecordedStepsUndoARunInProgress) {
    for (const OutputMode& s : kOutputModes) {
        for (const bool unnamed : {true, false}) {
            SCOPED_TRACE(std::string(s.name) + (unnamed ? "" : ", named temporary"));
            TempDir dir;
            const std::string path = dir.File("out.txt");
            if (s.exists) {
                dir.Write("out.txt", kOld);
            }
            FaultyCalls calls({});
            calls.noUnnamedFiles = !unnamed;
            OutputOpenOptions options;
            options.calls = &calls;
            Expected<OutputFile> file = OutputFile::Open(path, s.append, options);
            ASSERT_TRUE(file.ok());
            ASSERT_TRUE(file.value().Write(std::string(5000, 'x')).ok());
            InterruptCleanup::RunAll();
            // What the process would leave if it ended here (an unnamed file goes with it).
            const std::set<std::string> expected =
                s.exists ? std::set<std::string>{"out.txt"} : std::set<std::string>{};
            EXPECT_EQ(dir.Names(), expected);
            if (s.exists) {
                EXPECT_EQ(TempDir::Read(path), kOld);
            }
        }
    }
}

}  // namespace
}  // namespace tessimor
