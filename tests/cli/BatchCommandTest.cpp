// End-to-end runs of the tessimor-merge executable: files in, files out, status, messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/MergeProcess.h"
#include "tests/support/TempDir.h"

namespace tessimor {
namespace {

TEST(BatchCommand, MergesFilesAsTheOptionsSay) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* outputName;
        std::string expected;
    };
    const Case cases[] = {
        {"default name and count", {"list.txt"}, "listMerge2.txt", "a b\r\nc \r\n"},
        {"three, no space", {"-n", "3", "-S", "list.txt"}, "listMerge3.txt", "abc\r\n"},
        {"count below 1", {"--lines=0", "list.txt"}, "listMerge0.txt", "a\r\nb\r\nc\r\n"},
        {"padded",
         {"-n1", "-w", "3", "-o", "out.txt", "list.txt"},
         "out.txt",
         "a  \r\nb  \r\nc  \r\n"},
        {"translated", {"-n1", "-t", "#", "-o", "t.txt", "tabs.txt"}, "t.txt", "x#y\r\n"},
        {"translated to a space", {"-n1", "-t", "", "-o", "t.txt", "tabs.txt"}, "t.txt", "x y\r\n"},
        {"Latin-1 replacement given in UTF-8",
         {"-n1", "-t", "\xc3\xa9", "-o", "t.txt", "tabs.txt"},
         "t.txt",
         "x\xe9y\r\n"},
        {"file name with a leading dash", {"-n1", "--", "-dash.txt"}, "-dashMerge1.txt", "d\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("list.txt", "a\r\nb\r\nc\r\n");
        dir.Write("tabs.txt", "x\ty\r\n");
        dir.Write("-dash.txt", "d\r\n");
        const Outcome run = RunMerge(dir, c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(TempDir::Read(dir.File(c.outputName)), c.expected);
        EXPECT_NE(run.err.find("Lines In "), std::string::npos);
    }
}

TEST(BatchCommand, PrintsCountsAndAppends) {
    TempDir dir;
    dir.Write("list.txt", "a\r\nb\r\nc\r\n");
    dir.Write("out.txt", "old\r\n");
    const Outcome run = RunMerge(dir, {"-a", "-o", "out.txt", "list.txt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "Lines In 4\nLines Out 2\n");
    EXPECT_EQ(TempDir::Read(dir.File("out.txt")), "old\r\na b\r\nc \r\n");
    EXPECT_EQ(RunMerge(dir, {"-q", "list.txt"}).err, "");
}

TEST(BatchCommand, PipesFromStandardInputToStandardOutput) {
    TempDir dir;
    const Outcome run = RunMerge(dir, {"-q", "-o", "-", "-"}, "1\r\n2\r\n3\r\n4\r\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "1 2\r\n3 4\r\n");
    EXPECT_EQ(dir.Names(), std::set<std::string>{});
}

TEST(BatchCommand, PreviewWritesRowsAndNoFile) {
    TempDir dir;
    dir.Write("list.txt", "a\r\nb\r\nc\r\nlast");
    const Outcome out = RunMerge(dir, {"-p", "output", "-w", "0", "list.txt"});
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.out, "a b\r\n");
    const Outcome in = RunMerge(dir, {"-p", "input", "-w", "2", "-t", "_", "list.txt"});
    EXPECT_EQ(in.out, "a \r\nb \r\nc \r\n");
    EXPECT_EQ(dir.Names(), std::set<std::string>{"list.txt"});
}

TEST(BatchCommand, FailuresGiveStatusAndOneMessage) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"empty input", {"empty.txt"}, 1, "empty.txt input file has no data\n"},
        {"missing input", {"missing.txt"}, 1, "cannot open 'missing.txt': No such file"},
        {"no dot for a name", {"nodot"}, 1, "has no \".\""},
        {"full disk",
         {"-o", "/dev/full", "list.txt"},
         1,
         "cannot write '/dev/full': No space left on device"},
        {"missing folder",
         {"-o", "no/such/out.txt", "list.txt"},
         1,
         "cannot open 'no/such/out.txt': No such file or directory"},
        {"line too long", {"long.txt"}, 1, "more than the 32767"},
        {"no input", {}, 2, "missing INPUT"},
        {"two inputs", {"a.txt", "b.txt"}, 2, "extra operand 'b.txt'"},
        {"unknown option", {"-x", "list.txt"}, 2, "unrecognized option '-x'"},
        {"missing value", {"list.txt", "--width"}, 2, "'--width' requires an argument"},
        {"count beyond 16 bits", {"-n", "40000", "list.txt"}, 2, "outside the range"},
        {"count 32767", {"-n", "32767", "list.txt"}, 2, "at most 32766"},
        {"bad preview", {"-p", "both", "list.txt"}, 2, "\"input\" or \"output\""},
        {"stdin needs -o", {"-"}, 2, "-o is required"},
        {"replacement beyond Latin-1", {"-t", "\xe2\x82\xac", "list.txt"}, 2, "Latin-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("list.txt", "a\r\nb\r\n");
        dir.Write("nodot", "a\r\n");
        dir.Write("empty.txt", "");
        dir.Write("long.txt", std::string(40000, 'x') + "\r\n");
        const auto before = dir.Names();
        const Outcome run = RunMerge(dir, c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.err.rfind("tessimor-merge: ", 0), 0u) << run.err;
        EXPECT_EQ(dir.Names(), before);  // no output file, no temporary left behind
    }
}

TEST(BatchCommand, StoppingAtTheCapIsStatusThree) {
    TempDir dir;
    std::string text;
    for (int i = 0; i < 100001; ++i) {
        text += "x\r\n";
    }
    dir.Write("big.txt", text);
    const Outcome run = RunMerge(dir, {"-n", "1", "-o", "out.txt", "big.txt"});
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("Lines Out 99999"), std::string::npos);
    EXPECT_NE(run.err.find("99999 input lines were taken"), std::string::npos) << run.err;
    EXPECT_EQ(TempDir::Read(dir.File("out.txt")).size(), 99999u * 3);
}

TEST(BatchCommand, HelpAndVersion) {
    TempDir dir;
    const Outcome version = RunMerge(dir, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tessimor-merge 1.9.0.30\n");
    const Outcome help = RunMerge(dir, {"-h"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: tessimor-merge [OPTION]... INPUT"), std::string::npos);
}

}  // namespace
}  // namespace tessimor
