// tessimor-merge given names, inputs and outputs chosen to break it: every one is either
// handled as an ordinary file or refused with one message, status 1 and the output untouched.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/MergeProcess.h"
#include "tests/support/NobodyProgram.h"
#include "tests/support/TempDir.h"

namespace tessimor {
namespace {

// A refusal is one line on standard error, naming the program.
void ExpectOneMessage(const Outcome& run, const std::string& reason) {
    EXPECT_EQ(run.status, 1) << run.err;
    // rfind starting at position 0 can only match at the very start, so this checks that the
    // message begins with the program's name rather than merely containing it somewhere.
    EXPECT_EQ(run.err.rfind("tessimor-merge: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
    // Exactly one newline means the refusal is a single line; a second message or extra text after
    // it fails here.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// Permission checks pass for root: tests of them run the command as "nobody" then, in a folder
// that user may enter. Nullopt (with `why`) when that cannot be arranged.
std::optional<ChildSetup> WithoutPrivileges(const TempDir& dir, std::string& why) {
    // Without root the permission bits already apply, so the command runs with the default child
    // setup.
    if (geteuid() != 0) {
        return ChildSetup{};
    }
    // Being a static local, it is constructed once and shared by every call.
    static const NobodyProgram nobody;
    return nobody.In(dir, why);
}

TEST(HostileInput, FileNamesAreTakenLiterally) {
    struct Case {
        const char* name;
        std::string input;   // the input's path in the folder
        std::string output;  // the name derived from it
    };
    // Each output name is the input name with "Merge2" put before ".txt", so "-n9.txt" becomes
    // "-n9Merge2.txt".
    const Case cases[] = {
        {"markup with a folder in it", "<b>x</b>.txt", "<b>x</b>Merge2.txt"},
        {"an entity", "&amp;.txt", "&amp;Merge2.txt"},
        {"spaces", " two  spaces .txt", " two  spaces Merge2.txt"},
        {"quotes", "say \"it's\".txt", "say \"it's\"Merge2.txt"},
        {"a leading dash like an option", "-n9.txt", "-n9Merge2.txt"},
        {"bytes that are not UTF-8", "\xff\xfe caf\xe9.txt", "\xff\xfe caf\xe9Merge2.txt"},
        {"a line break", "two\nlines.txt", "two\nlinesMerge2.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // For "<b>x</b>.txt" the last slash is at index 5, so the folder "<b>x<" is made and the
        // input is "b>.txt" inside it; the output lands beside it as "b>Merge2.txt".
        const std::size_t slash = c.input.rfind('/');
        if (slash != std::string::npos) {
            ASSERT_EQ(mkdir(dir.File(c.input.substr(0, slash)).c_str(), 0755), 0);
        }
        // The two CR LF lines are expected back as one CR LF line joined by a single space.
        dir.Write(c.input, "a\r\nb\r\n");
        // "--" ends option parsing, so a name such as "-n9.txt" is read as a file and not as an
        // option.
        const Outcome merged = RunMerge(dir, {"-q", "--", c.input});
        EXPECT_EQ(merged.status, 0) << merged.err;
        EXPECT_EQ(TempDir::Read(dir.File(c.output)), "a b\r\n");

        // An empty input still succeeds and overwrites the earlier "a b" output with an empty
        // file.
        dir.Write(c.input, "");
        const Outcome empty = RunMerge(dir, {"--", c.input});
        EXPECT_EQ(empty.status, 0) << empty.err;
        EXPECT_EQ(TempDir::Read(dir.File(c.output)), "");

        // The appended "x" names a file that does not exist; the exact comparison shows the name
        // is quoted byte for byte, line break and non-UTF-8 bytes included, with no escaping.
        const Outcome missing = RunMerge(dir, {"--", c.input + "x"});
        EXPECT_EQ(missing.status, 1);
        EXPECT_EQ(missing.err,
                  "tessimor-merge: cannot open '" + c.input + "x': No such file or directory\n");
    }
}

TEST(HostileInput, InputsThatAreNoOrdinaryFileAreRefused) {
    struct Case {
        const char* name;
        std::string path;
        void (*make)(const TempDir& dir);
        const char* reason;
    };
    const Case cases[] = {
        {"a folder", "folder.txt",
         [](const TempDir& dir) { ASSERT_EQ(mkdir(dir.File("folder.txt").c_str(), 0755), 0); },
         "cannot read 'folder.txt': Is a directory"},
        {"a device that never ends", "/dev/zero", [](const TempDir&) {},
         "cannot read '/dev/zero': not a regular file"},
        {"a device", "/dev/null", [](const TempDir&) {},
         "cannot read '/dev/null': not a regular file"},
        {"a file that is gone", "gone.txt", [](const TempDir&) {},
         "cannot open 'gone.txt': No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The output exists beforehand, so a refusal can be seen to leave it unchanged.
        dir.Write("out.txt", "old\r\n");
        c.make(dir);
        // Taken after make(), so the folder case counts folder.txt as already present and only new
        // names differ.
        const auto before = dir.Names();
        const Outcome run = RunMerge(dir, {"-o", "out.txt", c.path});
        ExpectOneMessage(run, c.reason);
        EXPECT_EQ(TempDir::Read(dir.File("out.txt")), "old\r\n");
        EXPECT_EQ(dir.Names(), before);
    }
}

TEST(HostileInput, APipeIsReadToItsEnd) {
    TempDir dir;
    // pipe() sets no close-on-exec, so the read end stays open in the child and can be named as
    // /dev/fd/N.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string text = "1\r\n2\r\n3\r\n4\r\n";
    // The twelve bytes fit in the pipe's buffer, so this write completes before any reader exists.
    ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(ends[1]);  // the writer is done: the reader sees the end after the text
    const Outcome run =
        RunMerge(dir, {"-q", "-o", "out.txt", "/dev/fd/" + std::to_string(ends[0])});
    close(ends[0]);
    EXPECT_EQ(run.status, 0) << run.err;
    // Four lines give two joined lines, so the run read past its first read to the pipe's end
    // instead of refusing it as not a regular file.
    EXPECT_EQ(TempDir::Read(dir.File("out.txt")), "1 2\r\n3 4\r\n");
}

TEST(HostileInput, UnreadableInputIsRefused) {
    TempDir dir;
    dir.Write("secret.txt", "a\r\nb\r\n");
    // Mode 0 denies reading to everyone but root, which is why the run is moved to an unprivileged
    // user.
    ASSERT_EQ(chmod(dir.File("secret.txt").c_str(), 0), 0);
    std::string why;
    const std::optional<ChildSetup> setup = WithoutPrivileges(dir, why);
    if (!setup) {
        GTEST_SKIP() << "running as root, and " << why;
    }
    const Outcome run = RunMerge(dir, {"secret.txt"}, "", *setup);
    ExpectOneMessage(run, "cannot open 'secret.txt': Permission denied");
    // Only the input remains: no output such as "secretMerge2.txt" was created.
    EXPECT_EQ(dir.Names(), std::set<std::string>{"secret.txt"});
}

TEST(HostileInput, OutputsThatCannotBeWrittenStayAsTheyWere) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* reason;
        bool readOnly;  // out.txt may not be written
        // The read-only cases need it, because root would write the 0444 file anyway.
        bool withoutPrivileges;
        // Applied to the child as its file size limit; writing past it fails with "File too
        // large".
        std::optional<rlim_t> fileSizeLimit;
    };
    const Case cases[] = {
        {"in a missing folder",
         {"-o", "no/such/out.txt"},
         "No such file or directory",
         false,
         false,
         std::nullopt},
        {"a folder",
         {"-o", "sub"},
         "cannot open 'sub': Is a directory",
         false,
         false,
         std::nullopt},
        {"a full device",
         {"-o", "/dev/full"},
         "No space left on device",
         false,
         false,
         std::nullopt},
        {"appended to a full device",
         {"-a", "-o", "/dev/full"},
         "No space left on device",
         false,
         false,
         std::nullopt},
        {"a full disk",
         {"-o", "out.txt"},
         "cannot write 'out.txt': File too large",
         false,
         false,
         rlim_t{256}},
        {"appended on a full disk",
         {"-a", "-o", "out.txt"},
         "cannot write 'out.txt': File too large",
         false,
         false,
         rlim_t{256}},
        {"a read-only file",
         {"-o", "out.txt"},
         "cannot open 'out.txt': Permission denied",
         true,
         true,
         std::nullopt},
        {"appended to a read-only file",
         {"-a", "-o", "out.txt"},
         "cannot open 'out.txt': Permission denied",
         true,
         true,
         std::nullopt},
    };
    // 1000 lines of 6 bytes are 6000 bytes of input, whose joined output is far above the 256-byte
    // limit used by the full-disk cases.
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        text += "line\r\n";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("list.txt", text);
        dir.Write("out.txt", "old\r\n");
        // Made for every case, so the folder case has a target and every snapshot holds the same
        // names.
        ASSERT_EQ(mkdir(dir.File("sub").c_str(), 0755), 0);
        if (c.readOnly) {
            ASSERT_EQ(chmod(dir.File("out.txt").c_str(), 0444), 0);
        }
        std::string why;
        std::optional<ChildSetup> setup =
            c.withoutPrivileges ? WithoutPrivileges(dir, why) : ChildSetup{};
        if (!setup) {
            GTEST_SKIP() << "running as root, and " << why;
        }
        // Set after the setup is chosen, so the limit applies whether or not the run is moved to
        // "nobody".
        setup->fileSizeLimit = c.fileSizeLimit;
        const auto before = dir.Names();
        std::vector<std::string> args = c.args;
        // The input comes after every option in the case.
        args.push_back("list.txt");
        const Outcome run = RunMerge(dir, args, "", *setup);
        ExpectOneMessage(run, c.reason);
        EXPECT_EQ(TempDir::Read(dir.File("out.txt")), "old\r\n");
        EXPECT_EQ(dir.Names(), before);  // nothing created, no temporary left behind
    }
}

}  // namespace
}  // namespace tessimor
