// tessimor-merge where other users and odd targets meet its output: links, files and pipes
// another user planted in a shared sticky folder, paths that name open descriptors, dangling
// links, endless inputs and names that give no output.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/MergeProcess.h"
#include "tests/support/NobodyProgram.h"
#include "tests/support/TempDir.h"

namespace tessimor {
namespace {

constexpr uid_t kThirdUser = 12345;  // owns the shared folder: neither party to a case

// Runs `script` with /bin/sh in `dir`, with $M naming tessimor-merge; gives its exit status.
int Shell(const TempDir& dir, const std::string& script) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.File("").c_str()) != 0 || setenv("M", TESSIMOR_MERGE, 1) != 0) {
            _exit(126);
        }
        execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The lowest descriptor from 9 up that this process has not open (so neither has the shell
// Shell starts): whoever started the tests may hold some.
int ClosedDescriptor() {
    int fd = 9;
    while (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
        ++fd;
    }
    return fd;
}

// Reads /proc/sys/fs/<name>, or nullopt.
std::optional<std::string> Protection(const std::string& name) {
    std::ifstream in("/proc/sys/fs/" + name);
    std::string value;
    if (!(in >> value)) {
        return std::nullopt;
    }
    return value;
}

bool SetProtection(const std::string& name, const std::string& value) {
    std::ofstream out("/proc/sys/fs/" + name);
    out << value << '\n';
    out.close();
    return !out.fail() && Protection(name) == value;
}

// Switches the kernel's link and file protections on as Debian ships them, for as long as it
// lives, and puts back the values it found.
class KernelProtections {
  public:
    KernelProtections() {
        for (const auto& [name, value] : kOn) {
            std::optional<std::string> found = Protection(name);
            if (!found) {
                return;
            }
            saved_.emplace_back(name, *found);
            if (!SetProtection(name, value)) {
                return;
            }
        }
        on_ = true;
    }
    ~KernelProtections() {
        for (const auto& [name, value] : saved_) {
            (void)SetProtection(name, value);
        }
    }
    bool on() const { return on_; }

  private:
    static constexpr std::pair<const char*, const char*> kOn[] = {
        {"protected_symlinks", "1"}, {"protected_regular", "2"}, {"protected_fifos", "1"}};
    std::vector<std::pair<std::string, std::string>> saved_;
    bool on_ = false;
};

struct Party {
    const char* name;
    uid_t uid;
};

// The sticky-folder table: for each of root and nobody as the one who runs the command, the
// other plants a link to the runner's file, a link to a name in the runner's private folder,
// a file of its own and a pipe of its own as the output, in new and in append mode. Each is
// refused with "Permission denied" and nothing of the runner's or the planter's changes; the
// runner's own link is followed.
void RunStickyTable(const std::string& protections) {
    static const NobodyProgram nobody;
    const Party root{"root", 0};
    const Party other{"nobody", NobodyProgram::kNobody};
    for (const auto& [runner, planter] : {std::pair{root, other}, std::pair{other, root}}) {
        for (const bool append : {false, true}) {
            struct Plant {
                const char* name;
                bool refused;
            };
            for (const Plant plant :
                 {Plant{"a link to the runner's file", true},
                  Plant{"a link into the runner's private folder", true},
                  Plant{"the planter's own file", true}, Plant{"the planter's own pipe", true},
                  Plant{"the runner's own link", false}}) {
                SCOPED_TRACE(protections + ", " + runner.name + " runs, " + planter.name +
                             " planted " + plant.name + (append ? ", append" : ", new mode"));
                TempDir dir;
                std::string why;
                std::optional<ChildSetup> setup = ChildSetup{};
                if (runner.uid != 0) {
                    setup = nobody.In(dir, why);
                    if (!setup) {
                        GTEST_SKIP() << why;
                    }
                }
                ASSERT_EQ(chmod(dir.File("").c_str(), 0755), 0);
                dir.Write("in.txt", "a\r\nb\r\n");
                const std::string shared = dir.File("shared");
                const std::string mine = dir.File("private/mine.txt");
                ASSERT_EQ(mkdir(shared.c_str(), 0), 0);
                ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
                ASSERT_EQ(chown(shared.c_str(), kThirdUser, kThirdUser), 0);
                ASSERT_EQ(mkdir(dir.File("private").c_str(), 0700), 0);
                ASSERT_EQ(chown(dir.File("private").c_str(), runner.uid, runner.uid), 0);
                dir.Write("private/mine.txt", "mine\n");
                ASSERT_EQ(chown(mine.c_str(), runner.uid, runner.uid), 0);
                const std::string out = shared + "/out.txt";
                const std::string plantName = plant.name;
                if (plantName == "the planter's own file") {
                    dir.Write("shared/out.txt", "theirs\n");
                    ASSERT_EQ(chmod(out.c_str(), 0666), 0);
                } else if (plantName == "the planter's own pipe") {
                    ASSERT_EQ(mkfifo(out.c_str(), 0666), 0);
                    ASSERT_EQ(chmod(out.c_str(), 0666), 0);
                } else {
                    const bool missing = plantName == "a link into the runner's private folder";
                    ASSERT_EQ(symlink(missing ? dir.File("private/new.txt").c_str() : mine.c_str(),
                                      out.c_str()),
                              0);
                }
                const uid_t owner = plantName == "the runner's own link" ? runner.uid : planter.uid;
                ASSERT_EQ(lchown(out.c_str(), owner, owner), 0);

                std::vector<std::string> args{"-q", "-o", out, dir.File("in.txt")};
                if (append) {
                    args.insert(args.begin(), "-a");
                }
                const Outcome run = RunMerge(dir, args, "", *setup);
                if (plant.refused) {
                    EXPECT_EQ(run.status, 1) << run.err;
                    EXPECT_EQ(run.err,
                              "tessimor-merge: cannot open '" + out + "': Permission denied\n");
                    EXPECT_EQ(TempDir::Read(mine), "mine\n");
                    EXPECT_FALSE(std::ifstream(dir.File("private/new.txt")).good());
                } else {
                    EXPECT_EQ(run.status, 0) << run.err;
                    EXPECT_EQ(TempDir::Read(mine), std::string(append ? "mine\n" : "") + "a b\r\n");
                }
                struct stat st {};
                ASSERT_EQ(lstat(out.c_str(), &st), 0);
                EXPECT_EQ(st.st_uid, owner) << "the planted name stays the planter's";
                if (plantName == "the planter's own file") {
                    EXPECT_EQ(TempDir::Read(out), "theirs\n");
                }
                EXPECT_EQ(dir.Names(), (std::set<std::string>{"in.txt", "private", "shared"}));
            }
        }
    }
}

TEST(OutputSafety, WhatAnotherUserPlantsInASharedFolderIsRefused) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "planting another user's links and files needs root";
    }
    RunStickyTable("kernel protections as found");
    KernelProtections on;
    if (!on.on()) {
        GTEST_SKIP() << "the kernel's link and file protections cannot be switched on here";
    }
    RunStickyTable("kernel protections on");
}

// A path that names one of the command's open descriptors is written through it, at its
// offset or appending as it was opened, exactly as -o - writes standard output.
TEST(OutputSafety, APathNamingAnOpenDescriptorIsThatDescriptor) {
    struct Case {
        const char* name;
        std::string script;
        std::string file;  // the file to read afterwards
        std::string expected;
    };
    const std::string m = "timeout 20 \"$M\" -q ";
    const std::string closed = "/dev/fd/" + std::to_string(ClosedDescriptor());
    const Case cases[] = {
        {"/dev/stdout appended to a log", "echo log > r; " + m + "-o /dev/stdout in.txt >> r", "r",
         "log\na b\r\n"},
        {"/dev/stdout after a header", "{ echo header; " + m + "-o /dev/stdout in.txt; } > r", "r",
         "header\na b\r\n"},
        {"append mode through /dev/stdout", "echo log > r; " + m + "-a -o /dev/stdout in.txt >> r",
         "r", "log\na b\r\n"},
        {"/dev/stderr", "echo log > r; " + m + "-o /dev/stderr in.txt 2>> r", "r", "log\na b\r\n"},
        {"/dev/fd/3", "echo log > r; " + m + "-o /dev/fd/3 in.txt 3>> r", "r", "log\na b\r\n"},
        {"/proc/self/fd/1", "echo log > r; " + m + "-o /proc/self/fd/1 in.txt >> r", "r",
         "log\na b\r\n"},
        {"/dev/stdout into a pipe", m + "-o /dev/stdout in.txt | cat > r", "r", "a b\r\n"},
        {"a descriptor that is not open",
         "echo log > r; " + m + "-o " + closed + " in.txt 2> e; echo \"$?\" >> r", "e",
         "tessimor-merge: cannot open '" + closed + "': Bad file descriptor\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("in.txt", "a\r\nb\r\n");
        EXPECT_EQ(Shell(dir, c.script), 0);
        EXPECT_EQ(TempDir::Read(dir.File(c.file)), c.expected);
    }
}

// A dangling link as the output: its target is made, as "cat >> link" makes it, and the link
// stays; nothing loops.
TEST(OutputSafety, ADanglingLinkGetsItsTargetMade) {
    for (const bool append : {false, true}) {
        for (const char* target : {"made.txt", "sub/made.txt", "../outside/made.txt"}) {
            SCOPED_TRACE(std::string(target) + (append ? ", append" : ", new mode"));
            TempDir dir;
            dir.Write("in.txt", "a\r\nb\r\n");
            ASSERT_EQ(mkdir(dir.File("work").c_str(), 0755), 0);
            ASSERT_EQ(mkdir(dir.File("work/sub").c_str(), 0755), 0);
            ASSERT_EQ(mkdir(dir.File("outside").c_str(), 0755), 0);
            ASSERT_EQ(symlink(target, dir.File("work/link.txt").c_str()), 0);
            const std::string script = std::string("timeout 20 \"$M\" -q ") +
                                       (append ? "-a " : "") + "-o work/link.txt in.txt";
            EXPECT_EQ(Shell(dir, script), 0);
            EXPECT_EQ(TempDir::Read(dir.File("work/" + std::string(target))), "a b\r\n");
            struct stat st {};
            ASSERT_EQ(lstat(dir.File("work/link.txt").c_str(), &st), 0);
            EXPECT_TRUE(S_ISLNK(st.st_mode));
        }
    }
}

// Under the classic limits an input without line ends fails as soon as its line passes the
// limit: neither endless nor huge sparse inputs are read on; no output is left. Without them it
// is one line, streamed until the output fails, which leaves no output either.
TEST(OutputSafety, AnEndlessLineFailsAtOnceUnderTheClassicLimits) {
    TempDir dir;
    const std::string message =
        "tessimor-merge: input line 1 has more than 32767 bytes, the most a line may have\n";
    const std::string m = "timeout 20 \"$M\" --classic-limits ";
    EXPECT_EQ(Shell(dir, m + "-n 1 -o o.txt - < /dev/zero 2> e"), 1);
    EXPECT_EQ(TempDir::Read(dir.File("e")), message);
    EXPECT_EQ(Shell(dir, m + "-p output - < /dev/zero 2> e"), 1);
    EXPECT_EQ(TempDir::Read(dir.File("e")), message);
    EXPECT_EQ(Shell(dir,
                    "truncate -s 10G sparse.txt && timeout 5 \"$M\" --classic-limits -q "
                    "sparse.txt 2> e"),
              1);
    EXPECT_EQ(TempDir::Read(dir.File("e")), message);
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"e", "sparse.txt"}));

    EXPECT_EQ(Shell(dir,
                    "head -c 50000000 /dev/zero | timeout 20 \"$M\" -q -n 1 -o /dev/full - "
                    "2> e"),
              1);
    EXPECT_EQ(TempDir::Read(dir.File("e")),
              "tessimor-merge: cannot write '/dev/full': No space left on device\n");
    EXPECT_EQ(Shell(dir,
                    "(ulimit -f 1000; timeout 20 \"$M\" -q -n 1 -o o.txt - < /dev/zero) "
                    "2> e"),
              1);
    EXPECT_NE(TempDir::Read(dir.File("e")).find("File too large"), std::string::npos)
        << TempDir::Read(dir.File("e"));
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"e", "sparse.txt"}));
}

// Names that give no output are refused before anything is read, so an input that cannot be
// read twice keeps its data; a dot in a folder's name gives no name.
TEST(OutputSafety, AnOutputNameIsCheckedBeforeTheFirstRead) {
    struct Case {
        const char* name;
        std::string script;
        std::string message;
    };
    const std::string feed = "printf 'a\\r\\nb\\r\\n' | { timeout 20 \"$M\" -q ";
    const Case cases[] = {
        {"an empty output name", feed + "-o '' - 2> e; cat > rest; }",
         "tessimor-merge: cannot open '': No such file or directory\n"},
        {"an input with no derived name", feed + "/dev/stdin 2> e; cat > rest; }",
         "tessimor-merge: cannot derive an output name from '/dev/stdin': the file name has no "
         "\".\"\n"},
        {"a dot in a folder's name only",
         "mkdir proj.v1 && printf 'a\\r\\nb\\r\\n' > proj.v1/notes && "
         "printf 'a\\r\\nb\\r\\n' > rest && timeout 20 \"$M\" -q proj.v1/notes 2> e",
         "tessimor-merge: cannot derive an output name from 'proj.v1/notes': the file name has no "
         "\".\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Shell(dir, c.script);
        EXPECT_EQ(TempDir::Read(dir.File("e")), c.message);
        EXPECT_EQ(TempDir::Read(dir.File("rest")), "a\r\nb\r\n") << "the input was not read";
        std::set<std::string> names = dir.Names();
        names.erase("proj.v1");
        EXPECT_EQ(names, (std::set<std::string>{"e", "rest"}));
    }
}

// A group member who replaces another user's group-writable file keeps its group; the owner
// becomes the runner (as with sed -i), who gets only the access they had, and the set-user-ID
// bit goes. Root keeps the owner.
TEST(OutputSafety, AReplacementKeepsTheOwnerWhereTheRunnerMay) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "making another user's file needs root";
    }
    static const NobodyProgram nobody;
    for (const bool asRoot : {true, false}) {
        SCOPED_TRACE(asRoot ? "root replaces it" : "a member of its group replaces it");
        TempDir dir;
        std::string why;
        std::optional<ChildSetup> setup = asRoot ? ChildSetup{} : nobody.In(dir, why);
        if (!setup) {
            GTEST_SKIP() << why;
        }
        dir.Write("in.txt", "a\r\nb\r\n");
        const std::string out = dir.Write("out.txt", "old\n");
        ASSERT_EQ(chown(out.c_str(), kThirdUser, NobodyProgram::kNobody), 0);
        ASSERT_EQ(chmod(out.c_str(), 04764), 0);
        const Outcome run = RunMerge(dir, {"-q", "-o", "out.txt", "in.txt"}, "", *setup);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(TempDir::Read(out), "a b\r\n");
        struct stat st {};
        ASSERT_EQ(stat(out.c_str(), &st), 0);
        EXPECT_EQ(st.st_gid, NobodyProgram::kNobody);
        EXPECT_EQ(st.st_uid, asRoot ? kThirdUser : NobodyProgram::kNobody);
        EXPECT_EQ(st.st_mode & 07777, asRoot ? 04764u : 0664u);
    }
}

}  // namespace
}  // namespace tessimor
