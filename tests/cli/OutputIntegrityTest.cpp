// tessimor-merge ended by signals, limited in file size, run twice at once on one output, and
// given a folder that takes no new file: its output is always whole or exactly as it was.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/MergeProcess.h"
#include "tests/support/NobodyProgram.h"
#include "tests/support/OutputModes.h"
#include "tests/support/RunLock.h"
#include "tests/support/TempDir.h"

namespace tessimor {
namespace {

using namespace std::chrono_literals;

// tessimor-merge running in `dir` while the test goes on. Standard input is empty, or `input`
// when one is given; standard output and error go to files in a folder of the run's own, so
// `dir` holds only what the run makes. The child starts with the default action for every
// signal and no core files.
class Running {
  public:
    Running(const TempDir& dir, const std::vector<std::string>& args,
            std::optional<rlim_t> fileSizeLimit = std::nullopt, int input = -1) {
        const std::string err = streams_.File("stderr");
        pid_ = fork();
        if (pid_ == 0) {
            const int in = input >= 0 ? dup(input) : open("/dev/null", O_RDONLY);
            const int out = open(streams_.File("stdout").c_str(), O_WRONLY | O_CREAT, 0644);
            const int errFd = open(err.c_str(), O_WRONLY | O_CREAT, 0644);
            dup2(in, 0);
            dup2(out, 1);
            dup2(errFd, 2);
            for (const int fd : {in, out, errFd}) {
                close(fd);
            }
            for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ}) {
                std::signal(sig, SIG_DFL);
            }
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            if (fileSizeLimit) {
                const rlimit limit{*fileSizeLimit, *fileSizeLimit};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (chdir(dir.File("").c_str()) != 0) {
                _exit(126);
            }
            std::vector<char*> argv{const_cast<char*>(TESSIMOR_MERGE)};
            for (const std::string& a : args) {
                argv.push_back(const_cast<char*>(a.c_str()));
            }
            argv.push_back(nullptr);
            execv(TESSIMOR_MERGE, argv.data());
            _exit(127);
        }
    }
    ~Running() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            (void)Wait();
        }
    }

    // The wait status (as waitpid gives it).
    int Wait() {
        if (!status_) {
            int status = 0;
            waitpid(pid_, &status, 0);
            status_ = status;
        }
        return *status_;
    }
    // Whether the run has begun writing its output (it writes nothing else before the end).
    bool Writing() const {
        std::ifstream io("/proc/" + std::to_string(pid_) + "/io");
        std::string key;
        long long value = 0;
        while (io >> key >> value) {
            if (key == "wchar:") {
                return value > 0;
            }
        }
        return false;
    }
    bool Ended() {
        if (status_) {
            return true;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
            return true;
        }
        return false;
    }
    void Signal(int sig) const { kill(pid_, sig); }
    std::string Err() const { return TempDir::Read(streams_.File("stderr")); }

  private:
    TempDir streams_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Waits up to 20 s for `ready`; false when it never came.
template <class Condition>
bool WaitFor(Condition ready) {
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(100us);
    }
    return true;
}

// `count` CR LF lines made of `letter`, 100 bytes each (at most 99999 lines: one run's cap).
// Outputs this large are compared with ==, never EXPECT_EQ: its difference listing of megabytes
// would take gigabytes.
std::string Lines(char letter, int count) {
    std::string line(98, letter);
    line += "\r\n";
    std::string text;
    text.reserve(line.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        text += line;
    }
    return text;
}

const std::string kOld = "old\r\n";

std::vector<std::string> Args(bool append, const std::string& output, const std::string& input) {
    std::vector<std::string> args{"-q", "-n", "1", "-S", "-o", output};
    if (append) {
        args.push_back("-a");
    }
    args.push_back(input);
    return args;
}

TEST(OutputIntegrity, ASignalMidRunUndoesTheRunAndEndsByThatSignal) {
    // 60 MB of output in many writes; N = 10 keeps it below the cap of 99999 lines.
    const std::string big = Lines('x', 600000);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGKILL}) {
        for (const OutputMode& s : kOutputModes) {
            if (sig == SIGKILL && s.append) {
                continue;  // nothing can undo an append when the process is killed outright
            }
            SCOPED_TRACE(std::string(strsignal(sig)) + ", " + s.name);
            TempDir dir;
            dir.Write("big.txt", big);
            std::vector<std::string> args = Args(s.append, "out.txt", "big.txt");
            args[2] = "10";
            // A busy machine may let the run finish before the test sees it write, or between
            // that and the signal: then the output is whole, and the test tries again.
            for (int attempt = 1;; ++attempt) {
                if (s.exists) {
                    dir.Write("out.txt", kOld);
                } else {
                    std::remove(dir.File("out.txt").c_str());
                }
                const auto before = dir.Names();
                Running run(dir, args);
                ASSERT_TRUE(WaitFor([&] { return run.Writing() || run.Ended(); }));
                if (run.Ended() && attempt < 5) {
                    continue;  // it finished before the test saw it write
                }
                ASSERT_FALSE(run.Ended()) << "the run ended before it could be interrupted";
                run.Signal(sig);
                const int status = run.Wait();
                ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status << ": " << run.Err();
                EXPECT_EQ(WTERMSIG(status), sig);
                struct stat st {};
                const bool whole = stat(dir.File("out.txt").c_str(), &st) == 0 &&
                                   st.st_size > static_cast<off_t>(big.size() / 2);
                if (whole && attempt < 5) {
                    continue;
                }
                EXPECT_EQ(dir.Names(), before);  // no temporary, no file made
                if (s.exists) {
                    EXPECT_EQ(TempDir::Read(dir.File("out.txt")), kOld);
                }
                break;
            }
        }
    }
}

// A run whose input thread waits for a pipe while the main thread waits for it: the signal
// still undoes the run and ends the process by that signal.
TEST(OutputIntegrity, ASignalWhileWaitingForAPipeUndoesTheRun) {
    const std::string text = Lines('x', 20000);  // 2 MB, more than the output block
    for (const int sig : {SIGINT, SIGTERM}) {
        for (const OutputMode& s : kOutputModes) {
            SCOPED_TRACE(std::string(strsignal(sig)) + ", " + s.name);
            TempDir dir;
            if (s.exists) {
                dir.Write("out.txt", kOld);
            }
            const auto before = dir.Names();
            int fds[2];
            ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
            Running run(dir, Args(s.append, "out.txt", "-"), std::nullopt, fds[0]);
            close(fds[0]);
            // Taken whole once the run has read it; the pipe stays open, so the run waits.
            ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
            ASSERT_TRUE(WaitFor([&] { return run.Writing() || run.Ended(); }));
            std::this_thread::sleep_for(50ms);
            ASSERT_FALSE(run.Ended()) << run.Err();
            run.Signal(sig);
            const int status = run.Wait();
            close(fds[1]);
            ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status << ": " << run.Err();
            EXPECT_EQ(WTERMSIG(status), sig);
            EXPECT_EQ(dir.Names(), before);
            if (s.exists) {
                EXPECT_EQ(TempDir::Read(dir.File("out.txt")), kOld);
            }
        }
    }
}

// An input of one block is merged on one thread; a larger one with threads reading ahead and
// writing behind, where the failing write is the writing thread's.
TEST(OutputIntegrity, AFileSizeLimitIsAnOrdinaryWriteFailure) {
    for (const OutputMode& s : kOutputModes) {
        for (const int lines : {2000, 60000}) {
            SCOPED_TRACE(std::string(s.name) + ", " + std::to_string(lines) + " lines");
            TempDir dir;
            dir.Write("in.txt", Lines('x', lines));
            if (s.exists) {
                dir.Write("out.txt", kOld);
            }
            const auto before = dir.Names();
            Running run(dir, Args(s.append, "out.txt", "in.txt"), rlim_t{100000});
            const int status = run.Wait();
            ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
            EXPECT_EQ(WEXITSTATUS(status), 1);
            EXPECT_EQ(run.Err(), "tessimor-merge: cannot write 'out.txt': File too large\n");
            EXPECT_EQ(dir.Names(), before);
            if (s.exists) {
                EXPECT_EQ(TempDir::Read(dir.File("out.txt")), kOld);
            }
        }
    }
}

// Holds an exclusive lock on a file as another run would.
class Holder {
  public:
    explicit Holder(const std::string& path) : fd_(open(path.c_str(), O_WRONLY | O_CLOEXEC)) {
        EXPECT_EQ(TakeRunLock(fd_), 0);
    }
    ~Holder() { Release(); }
    void Release() {
        if (fd_ >= 0) {
            close(fd_);
            fd_ = -1;
        }
    }

  private:
    int fd_;
};

TEST(OutputIntegrity, ARunWaitsForTheRunThatHoldsItsOutput) {
    for (const bool append : {false, true}) {
        for (const bool quiet : {false, true}) {
            SCOPED_TRACE(std::string(append ? "append" : "new mode") + (quiet ? ", -q" : ""));
            TempDir dir;
            dir.Write("in.txt", "a\r\nb\r\n");
            const std::string out = dir.Write("out.txt", kOld);
            Holder other(out);
            std::vector<std::string> args{"-o", "out.txt", "in.txt"};
            if (append) {
                args.insert(args.begin(), "-a");
            }
            if (quiet) {
                args.insert(args.begin(), "-q");
            }
            Running run(dir, args);
            // Said even with -q: a run that waits must not look like one that hangs.
            const std::string notice =
                "tessimor-merge: out.txt is being written by another run; waiting for it\n";
            ASSERT_TRUE(WaitFor([&] { return run.Err() == notice || run.Ended(); }));
            EXPECT_FALSE(run.Ended()) << run.Err();
            EXPECT_EQ(TempDir::Read(out), kOld);  // nothing written while it waits
            other.Release();
            const int status = run.Wait();
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << run.Err();
            EXPECT_EQ(TempDir::Read(out), (append ? kOld : "") + "a b\r\n");
            EXPECT_EQ(run.Err(), notice + (quiet ? "" : "Lines In 2\nLines Out 1\n"));
            EXPECT_EQ(dir.Names(), (std::set<std::string>{"in.txt", "out.txt"}));
        }
    }
}

TEST(OutputIntegrity, NoWaitFailsAtOnceWhileAnotherRunHoldsTheOutput) {
    for (const OutputMode& s : kOutputModes) {
        if (!s.exists) {
            continue;  // only an existing file can be held
        }
        SCOPED_TRACE(s.name);
        TempDir dir;
        dir.Write("in.txt", "a\r\nb\r\n");
        const std::string out = dir.Write("out.txt", kOld);
        Holder other(out);
        std::vector<std::string> args{"--no-wait", "-q", "-o", "out.txt", "in.txt"};
        if (s.append) {
            args.insert(args.begin(), "-a");
        }
        const Outcome run = RunMerge(dir, args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "tessimor-merge: out.txt is being written by another run\n");
        EXPECT_EQ(TempDir::Read(out), kOld);
        EXPECT_EQ(dir.Names(), (std::set<std::string>{"in.txt", "out.txt"}));
    }
}

// The input becomes shorter after its first block was read (while the run waited for its
// output's lock), so the read failure is met while later blocks are read ahead: the message and
// status of any read failure, and the output as it was.
TEST(OutputIntegrity, AReadFailureWhileReadingAheadLeavesTheOutputAsItWas) {
    for (const bool append : {false, true}) {
        SCOPED_TRACE(append ? "append" : "new mode");
        TempDir dir;
        const std::string in = dir.Write("in.txt", Lines('x', 60000));  // 6 MB
        const std::string out = dir.Write("out.txt", kOld);
        Holder other(out);
        std::vector<std::string> args = Args(append, "out.txt", "in.txt");
        args.erase(args.begin());  // without -q: the notice tells that the first block was read
        Running run(dir, args);
        const std::string notice =
            "tessimor-merge: out.txt is being written by another run; waiting for it\n";
        ASSERT_TRUE(WaitFor([&] { return !run.Err().empty() || run.Ended(); }));
        ASSERT_EQ(truncate(in.c_str(), 3 << 20), 0);  // three blocks of the six are left
        other.Release();
        const int status = run.Wait();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(run.Err(), notice +
                                 "tessimor-merge: cannot read 'in.txt': the file became shorter "
                                 "while it was read\n");
        EXPECT_EQ(TempDir::Read(out), kOld);
        EXPECT_EQ(dir.Names(), (std::set<std::string>{"in.txt", "out.txt"}));
    }
}

// A user who may only read the output cannot hold a run back: their shared or exclusive flock,
// or the write lock they cannot take without write access, is no run's lock.
TEST(OutputIntegrity, AReaderCannotHoldARunBack) {
    for (const bool append : {false, true}) {
        SCOPED_TRACE(append ? "append" : "new mode");
        TempDir dir;
        dir.Write("in.txt", "a\r\nb\r\n");
        const std::string out = dir.Write("out.txt", kOld);
        const int reader = open(out.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(flock(reader, LOCK_SH), 0);
        EXPECT_NE(TakeRunLock(reader), 0);  // EBADF: a write lock needs a descriptor for writing
        std::vector<std::string> args{"--no-wait", "-q", "-o", "out.txt", "in.txt"};
        if (append) {
            args.insert(args.begin(), "-a");
        }
        const Outcome run = RunMerge(dir, args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(TempDir::Read(out), (append ? kOld : "") + "a b\r\n");
        close(reader);
    }
}

TEST(OutputIntegrity, TwoAppendsAtOnceFollowEachOther) {
    TempDir dir;
    const std::string a = Lines('a', 90000);
    const std::string b = Lines('b', 90000);
    dir.Write("a.txt", a);
    dir.Write("b.txt", b);
    const std::string out = dir.Write("out.txt", kOld);
    Running first(dir, Args(true, "out.txt", "a.txt"));
    Running second(dir, Args(true, "out.txt", "b.txt"));
    EXPECT_EQ(first.Wait(), 0) << first.Err();
    EXPECT_EQ(second.Wait(), 0) << second.Err();
    const std::string result = TempDir::Read(out);
    EXPECT_TRUE(result == kOld + a + b || result == kOld + b + a)
        << "the two runs' lines are mixed";
}

// A failing append takes back only its own lines, never those of a run that appended meanwhile.
TEST(OutputIntegrity, AFailingAppendKeepsTheLinesOfAnotherRun) {
    TempDir dir;
    const std::string a = Lines('a', 90000);
    const std::string b = Lines('b', 90000);
    dir.Write("a.txt", a);
    dir.Write("b.txt", b);
    const std::string out = dir.Write("out.txt", kOld);
    // The failing run writes half of its lines when it goes first, and none when the other
    // run's lines already reach past its limit.
    Running failing(dir, Args(true, "out.txt", "a.txt"), rlim_t{a.size() / 2});
    Running other(dir, Args(true, "out.txt", "b.txt"));
    const int failed = failing.Wait();
    ASSERT_TRUE(WIFEXITED(failed));
    EXPECT_EQ(WEXITSTATUS(failed), 1);
    EXPECT_NE(failing.Err().find("File too large"), std::string::npos) << failing.Err();
    EXPECT_EQ(other.Wait(), 0) << other.Err();
    const std::string result = TempDir::Read(out);
    EXPECT_TRUE(result == kOld + b)
        << "the output has " << result.size() << " bytes, not " << kOld.size() + b.size();
}

// A named pipe is written directly, as "cat > pipe" would: the run waits for its reader.
TEST(OutputIntegrity, APipeAsOutputWaitsForItsReader) {
    for (const bool append : {false, true}) {
        SCOPED_TRACE(append ? "append" : "new mode");
        TempDir dir;
        dir.Write("in.txt", "a\r\nb\r\n");
        ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0644), 0);
        Running run(dir, Args(append, "pipe", "in.txt"));
        std::this_thread::sleep_for(200ms);
        EXPECT_FALSE(run.Ended()) << run.Err();
        const int reader = open(dir.File("pipe").c_str(), O_RDONLY);
        ASSERT_GE(reader, 0);
        std::string got;
        char buffer[256];
        for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;) {
            got.append(buffer, static_cast<std::size_t>(n));
        }
        close(reader);
        EXPECT_EQ(run.Wait(), 0) << run.Err();
        EXPECT_EQ(got, "a\r\nb\r\n");
        EXPECT_EQ(dir.Names(), (std::set<std::string>{"in.txt", "pipe"}));
    }
}

TEST(OutputIntegrity, ATargetNameOfTheLongestLengthWorks) {
    const std::string name(245, 'n');
    for (const OutputMode& s : kOutputModes) {
        SCOPED_TRACE(s.name);
        TempDir dir;
        dir.Write("in.txt", "a\r\nb\r\n");
        if (s.exists) {
            dir.Write(name, kOld);
        }
        const Outcome run = RunMerge(dir, Args(s.append, name, "in.txt"));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(TempDir::Read(dir.File(name)), (s.append && s.exists ? kOld : "") + "a\r\nb\r\n");
        EXPECT_EQ(dir.Names(), (std::set<std::string>{"in.txt", name}));
    }
}

// A folder that takes no new file while its file may be written: replacing is refused before
// anything is written (the file could not be restored); appending works and is undone.
TEST(OutputIntegrity, AFolderThatTakesNoNewFile) {
    TempDir dir;
    dir.Write("in.txt", "a\r\nb\r\n");
    // Lines for several blocks of output, then one too long to be joined.
    dir.Write("long.txt", Lines('a', 30000) + std::string(40000, 'x') + "\r\n");
    const std::string out = dir.Write("out.txt", kOld);
    ASSERT_EQ(chmod(out.c_str(), 0666), 0);
    ChildSetup setup;
    if (geteuid() == 0) {
        static const NobodyProgram nobody;
        std::string why;
        const std::optional<ChildSetup> asNobody = nobody.In(dir, why);
        if (!asNobody) {
            GTEST_SKIP() << "running as root, and " << why;
        }
        setup = *asNobody;
    }
    ASSERT_EQ(chmod(dir.File("").c_str(), 0555), 0);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string err;
        std::string content;
    };
    char* real = realpath(dir.File("").c_str(), nullptr);
    const std::string folder(real);
    free(real);
    const Case cases[] = {
        {"replacing",
         {"-q", "-o", "out.txt", "in.txt"},
         1,
         "tessimor-merge: cannot replace 'out.txt': no temporary file can be made in the folder '" +
             folder + "': Permission denied\n",
         kOld},
        {"appending", {"-q", "-a", "-o", "out.txt", "in.txt"}, 0, "", kOld + "a b\r\n"},
        {"a failing append",
         {"--classic-limits", "-q", "-a", "-n", "1", "-o", "out.txt", "long.txt"},
         1,
         "tessimor-merge: input line 30001 has 40000 bytes, more than the 32767 a line may "
         "have\n",
         kOld + "a b\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = RunMerge(dir, c.args, "", setup);
        EXPECT_EQ(run.status, c.status) << run.err;
        if (!c.err.empty()) {
            EXPECT_EQ(run.err, c.err);
        }
        EXPECT_EQ(TempDir::Read(out), c.content);
    }
    chmod(dir.File("").c_str(), 0755);
}

}  // namespace
}  // namespace tessimor
