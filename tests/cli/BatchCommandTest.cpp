// End-to-end runs of the tessimor-merge executable: files in, files out, status, messages.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/MergeProcess.h"
#include "tests/support/TempDir.h"

namespace tessimor {
namespace {

// Joins count copies of line; a count of 0 or less gives an empty string.
std::string Repeat(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += line;
    }
    return text;
}

TEST(BatchCommand, MergesFilesAsTheOptionsSay) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* outputName;
        std::string expected;
    };
    // A derived name puts "Merge" and the line count before the extension (listMerge2.txt with the
    // default count of 2). Three lines taken two at a time give "a b" and then "c " with its
    // separator, because an empty line fills the last group. Under UTF-8, -t keeps only its first
    // character, and that character replaces the two-byte character after y as well as the tab.
    // Width 6 in columns: x, tab, y and two two-byte characters make 5, plus one space; width 9 in
    // bytes: 7 bytes plus two spaces. "--" ends the options, so "-dash.txt" is an input.
    const Case cases[] = {
        {"default name and count", {"list.txt"}, "listMerge2.txt", "a b\r\nc \r\n"},
        {"three, no space", {"-n", "3", "-S", "list.txt"}, "listMerge3.txt", "abc\r\n"},
        {"count with leading zeros",
         {"--lines=01", "list.txt"},
         "listMerge1.txt",
         "a\r\nb\r\nc\r\n"},
        {"padded",
         {"-n1", "-w", "3", "-o", "out.txt", "list.txt"},
         "out.txt",
         "a  \r\nb  \r\nc  \r\n"},
        {"translated", {"-n1", "-t", "#", "-o", "t.txt", "tabs.txt"}, "t.txt", "x#y\r\n"},
        {"translated to a space", {"-n1", "-t", "", "-o", "t.txt", "tabs.txt"}, "t.txt", "x y\r\n"},
        {"bytes: Latin-1 replacement given in UTF-8",
         {"-n1", "-E", "bytes", "-t", "\xc3\xa9", "-o", "t.txt", "tabs.txt"},
         "t.txt",
         "x\xe9y\r\n"},
        {"utf-8: the replacement is one UTF-8 character",
         {"-n1", "-t", "\xc2\xb7x", "-o", "t.txt", "utf8.txt"},
         "t.txt",
         "x\xc2\xb7y\xc2\xb7\xc3\xa9\r\n"},
        {"utf-8: padding counts columns",
         {"-n1", "--width=6", "-o", "p.txt", "utf8.txt"},
         "p.txt",
         "x\ty\xc2\x85\xc3\xa9 \r\n"},
        {"bytes: padding counts bytes",
         {"-n1", "-w", "9", "--encoding=bytes", "-o", "p.txt", "utf8.txt"},
         "p.txt",
         "x\ty\xc2\x85\xc3\xa9  \r\n"},
        {"file name with a leading dash", {"-n1", "--", "-dash.txt"}, "-dashMerge1.txt", "d\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, holding all four inputs, so no case can read another
        // case's output.
        TempDir dir;
        dir.Write("list.txt", "a\r\nb\r\nc\r\n");
        dir.Write("tabs.txt", "x\ty\r\n");
        dir.Write("-dash.txt", "d\r\n");
        dir.Write("utf8.txt", "x\ty\xc2\x85\xc3\xa9\r\n");
        const Outcome run = RunMerge(dir, c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(TempDir::Read(dir.File(c.outputName)), c.expected);
        // Without -q the counts go to standard error even on success.
        EXPECT_NE(run.err.find("Lines In "), std::string::npos);
    }
}

TEST(BatchCommand, PrintsCountsAndAppends) {
    TempDir dir;
    dir.Write("list.txt", "a\r\nb\r\nc\r\n");
    dir.Write("out.txt", "old\r\n");
    const Outcome run = RunMerge(dir, {"-a", "-o", "out.txt", "list.txt"});
    EXPECT_EQ(run.status, 0);
    // Lines In counts the empty line that fills the last pair as well as the three read, hence 4.
    EXPECT_EQ(run.err, "Lines In 4\nLines Out 2\n");
    EXPECT_EQ(TempDir::Read(dir.File("out.txt")), "old\r\na b\r\nc \r\n");
    // -q silences the counts entirely, leaving standard error empty.
    EXPECT_EQ(RunMerge(dir, {"-q", "list.txt"}).err, "");
}

TEST(BatchCommand, PipesFromStandardInputToStandardOutput) {
    TempDir dir;
    const Outcome run = RunMerge(dir, {"-q", "-o", "-", "-"}, "1\r\n2\r\n3\r\n4\r\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "1 2\r\n3 4\r\n");
    // "-" as INPUT reads standard input and "-o -" writes standard output, so nothing is created
    // in the folder.
    EXPECT_EQ(dir.Names(), std::set<std::string>{});
}

TEST(BatchCommand, PreviewWritesRowsAndNoFile) {
    TempDir dir;
    dir.Write("list.txt", "a\r\nb\r\nc\r\nlast");
    // "last" has no line end, so the pair "c" and "last" is not finished and only "a b" is shown;
    // -w 0 leaves the row unpadded.
    const Outcome out = RunMerge(dir, {"-p", "output", "-w", "0", "list.txt"});
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.out, "a b\r\n");
    // The input preview shows each ended input line padded to width 2; "last" is again left out.
    const Outcome in = RunMerge(dir, {"-p", "input", "-w", "2", "-t", "_", "list.txt"});
    EXPECT_EQ(in.out, "a \r\nb \r\nc \r\n");
    EXPECT_EQ(dir.Names(), std::set<std::string>{"list.txt"});
}

// A preview shows no part of a line whose end it does not see, however long the line: past
// what memory holds, the line waits in a temporary file.
TEST(BatchCommand, PreviewShowsALongLineWholeOrNotAtAll) {
    const std::string longLine(20u << 20, 'x');  // longer than memory holds of a line
    // A record of short lines as long (a grouping looks at lines of at most 8 MiB).
    const std::string recordLines = Repeat(std::string(99, 'y') + "\n", 200000);
    // The record's lines joined by the default space, each after the "a" start line.
    const std::string recordJoined = Repeat(" " + std::string(99, 'y'), 200000);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        std::string expected;
    };
    // An unended long line is left out whole; an ended one comes out complete. Under --start a
    // record is complete only when the next start line arrives, so input ending in the unended "z"
    // shows nothing, while a closing "a" line completes the long record and is itself shown.
    const Case cases[] = {
        {"output row, ended",
         {"-p", "output", "-n", "1"},
         "a\n" + longLine + "\n",
         "a\n" + longLine + "\n"},
        {"output row, unended", {"-p", "output", "-n", "1"}, "a\n" + longLine, "a\n"},
        {"record, unended", {"-p", "output", "--start", "^a"}, "a\n" + recordLines + "z", ""},
        {"record, ended by the next",
         {"-p", "output", "--start", "^a"},
         "a\n" + recordLines + "a\n",
         "a" + recordJoined + "\na\n"},
        {"input row, unended", {"-p", "input"}, "a\n" + longLine, "a\n"},
        {"input row, ended", {"-p", "input"}, longLine + "\nb\n", longLine + "\nb\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("in.txt", c.input);
        std::vector<std::string> args = c.args;
        args.push_back("in.txt");
        const Outcome run = RunMerge(dir, args);
        EXPECT_EQ(run.status, 0) << run.err;
        // Sizes are compared first so that a mismatch is reported as two lengths.
        EXPECT_EQ(run.out.size(), c.expected.size());
        EXPECT_TRUE(run.out == c.expected);  // (not printed: megabytes)
        // A line kept aside in a temporary file leaves no file in the folder.
        EXPECT_EQ(dir.Names(), std::set<std::string>{"in.txt"});
    }
    // The line cannot be kept aside: an input failure, and no part of the line is written.
    TempDir dir;
    dir.Write("in.txt", longLine + "\n");
    // TMPDIR is pointed at a folder that does not exist, so the long line cannot be kept aside;
    // the old value, or its absence, is put back right after the run so later tests see the
    // environment unchanged.
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old != nullptr ? old : "";
    setenv("TMPDIR", dir.File("missing").c_str(), 1);
    const Outcome missing = RunMerge(dir, {"-p", "output", "-n", "1", "in.txt"});
    old != nullptr ? setenv("TMPDIR", saved.c_str(), 1) : unsetenv("TMPDIR");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out.size(), 0u);
    EXPECT_EQ(missing.err,
              "tessimor-merge: cannot keep a long output line aside in a temporary file in '" +
                  dir.File("missing") + "': No such file or directory\n");
}

TEST(BatchCommand, FailuresGiveStatusAndOneMessage) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // Status 1 comes from a file or device failure, status 2 from arguments refused before any
    // run. /dev/full fails every write with ENOSPC; 40000 bytes exceed the line length of 32767
    // allowed under --classic-limits.
    const Case cases[] = {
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
        {"line too long",
         {"--classic-limits", "long.txt"},
         1,
         "input line 1 has 40000 bytes, more than the 32767"},
        {"preview of two inputs", {"-p", "output", "list.txt", "list.txt"}, 2, "exactly one INPUT"},
        {"standard input twice", {"-o", "out.txt", "-", "list.txt", "-"}, 2, "only once"},
        {"unknown option", {"-x", "list.txt"}, 2, "unrecognized option '-x'"},
        {"missing value", {"list.txt", "--width"}, 2, "'--width' requires an argument"},

        {"bad preview", {"-p", "both", "list.txt"}, 2, "\"input\" or \"output\""},
        {"bytes: replacement beyond Latin-1",
         {"-E", "bytes", "-t", "\xe2\x82\xac", "list.txt"},
         2,
         "Latin-1"},
        {"unknown encoding", {"-E", "latin1", "list.txt"}, 2, "\"utf-8\" or \"bytes\""},
        {"encoding is case-sensitive", {"--encoding=UTF-8", "list.txt"}, 2, "not \"UTF-8\""},
        {"invalid pattern",
         {"--start", "(", "list.txt"},
         2,
         "--start: invalid pattern \"(\": missing closing parenthesis at offset 1\n"},
        {"two groupings",
         {"--end", "x", "--paragraphs", "list.txt"},
         2,
         "cannot be given together"},
        {"a grouping with -n", {"-n", "3", "--start", "x", "list.txt"}, 2, "-n and --start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("list.txt", "a\r\nb\r\n");
        dir.Write("nodot", "a\r\n");
        dir.Write("empty.txt", "");
        dir.Write("long.txt", std::string(40000, 'x') + "\r\n");
        // Taken after every input is written, so the check at the end catches any output or
        // temporary file the failed run leaves.
        const auto before = dir.Names();
        const Outcome run = RunMerge(dir, c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // rfind at position 0 tests for a prefix: every message starts with the program's name.
        EXPECT_EQ(run.err.rfind("tessimor-merge: ", 0), 0u) << run.err;
        EXPECT_EQ(dir.Names(), before);  // no output file, no temporary left behind
    }
}

// Under the classic limits a run stops at 99999 output lines with status 3 and says so; without
// them every line is written.
TEST(BatchCommand, StoppingAtTheCapIsStatusThreeUnderTheClassicLimits) {
    TempDir dir;
    // 100001 lines of 3 bytes each; the capped output keeps 99999 of them, 99999 * 3 bytes.
    dir.Write("big.txt", Repeat("x\r\n", 100001));
    const Outcome run = RunMerge(dir, {"--classic-limits", "-n", "1", "-o", "out.txt", "big.txt"});
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("Lines Out 99999"), std::string::npos);
    EXPECT_NE(run.err.find("99999 input lines were taken"), std::string::npos) << run.err;
    EXPECT_EQ(TempDir::Read(dir.File("out.txt")).size(), 99999u * 3);

    // The same input without the classic limits: all 100001 lines are written and the status is 0.
    const Outcome all = RunMerge(dir, {"-n", "1", "-o", "all.txt", "big.txt"});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.err, "Lines In 100001\nLines Out 100001\n");
    EXPECT_EQ(TempDir::Read(dir.File("all.txt")).size(), 100001u * 3);
}

// -n and -w take a whole decimal number in their range, under either limits, and nothing else.
TEST(BatchCommand, NumberArgumentsAreWholeDecimalNumbers) {
    struct Case {
        std::vector<std::string> args;
        const char* error;  // the message after "tessimor-merge: ", or nullptr: accepted
    };
    // Only plain digits pass: a sign, spaces, a fraction, an exponent, hex and the empty text are
    // refused as not whole before any range is checked. Under --classic-limits -n runs from 1 to
    // 32766 and -w from 0 to 32767. Leading zeros, as in "007", are accepted.
    const Case cases[] = {
        {{"-n", "abc"}, "-n: 'abc' is not a whole number"},
        {{"-n", "3x"}, "-n: '3x' is not a whole number"},
        {{"-n", "3.7"}, "-n: '3.7' is not a whole number"},
        {{"-n", "1e3"}, "-n: '1e3' is not a whole number"},
        {{"-n", "0x10"}, "-n: '0x10' is not a whole number"},
        {{"-n", ""}, "-n: '' is not a whole number"},
        {{"-n", " 3"}, "-n: ' 3' is not a whole number"},
        {{"-n", "+3"}, "-n: '+3' is not a whole number"},
        {{"-w", "abc"}, "-w: 'abc' is not a whole number"},
        {{"-n", "0"}, "-n: '0' is not a whole number from 1 to 2147483647"},
        {{"-n", "-2"}, "-n: '-2' is not a whole number from 1 to 2147483647"},
        {{"-n", "2147483648"}, "-n: '2147483648' is not a whole number from 1 to 2147483647"},
        {{"-n", "99999999999999999999"},
         "-n: '99999999999999999999' is not a whole number from 1 to 2147483647"},
        {{"-w", "-1"}, "-w: '-1' is not a whole number from 0 to 2147483647"},
        {{"--classic-limits", "-n", "32767"},
         "-n: '32767' is not a whole number from 1 to 32766 (the classic limits)"},
        {{"--classic-limits", "-n", "100000"},
         "-n: '100000' is not a whole number from 1 to 32766 (the classic limits)"},
        {{"--classic-limits", "-w", "32768"},
         "-w: '32768' is not a whole number from 0 to 32767 (the classic limits)"},
        {{"--classic-limits", "-n", "3x"}, "-n: '3x' is not a whole number"},
        {{"-p", "output", "-n", "2147483647"}, nullptr},  // a group never filled: no row
        {{"-p", "output", "-n", "100000", "-w", "40000"}, nullptr},
        {{"-n", "007", "-w", "0"}, nullptr},
        {{"--classic-limits", "-p", "output", "-n", "32766", "-w", "32767"}, nullptr},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // The last argument of the case names it in a failure; it is taken before "-q" is added.
        SCOPED_TRACE(args.back());
        args.push_back("-q");  // standard input to standard output
        TempDir dir;
        // One input line "a": enough for the accepted cases to run to the end, including a preview
        // whose group never fills.
        const Outcome run = RunMerge(dir, args, "a\n");
        if (c.error == nullptr) {
            EXPECT_EQ(run.status, 0) << run.err;
            continue;
        }
        EXPECT_EQ(run.status, 2);
        // A usage error ends with a line pointing to --help, and nothing goes to standard output.
        EXPECT_EQ(run.err, std::string("tessimor-merge: ") + c.error +
                               "\nTry 'tessimor-merge --help' for more information.\n");
        EXPECT_EQ(run.out, "");
    }
}

// A plain filter: without INPUT, or with "-" and no -o, standard input goes to standard output.
TEST(BatchCommand, StandardInputGoesToStandardOutputByDefault) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
        std::set<std::string> files;
    };
    // With -o out.txt and no INPUT, standard input is still read; the file gets the rows and
    // standard output stays empty.
    const Case cases[] = {
        {{"-q"}, "1 2\n3 4\n", {}},
        {{"-q", "-"}, "1 2\n3 4\n", {}},
        {{"-q", "-o", "-", "-"}, "1 2\n3 4\n", {}},
        {{"-q", "-o", "out.txt"}, "", {"out.txt"}},
    };
    for (const Case& c : cases) {
        // The four cases have 1, 2, 4 and 3 arguments, so the count tells them apart in a failure.
        SCOPED_TRACE(c.args.size());
        TempDir dir;
        const Outcome run = RunMerge(dir, c.args, "1\n2\n3\n4\n");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(dir.Names(), c.files);
        if (!c.files.empty()) {
            EXPECT_EQ(TempDir::Read(dir.File("out.txt")), "1 2\n3 4\n");
        }
    }
}

// Several inputs: each is a run of its own, into its own output or all into one -o output,
// which a failing input leaves exactly as it was.
TEST(BatchCommand, SeveralInputsAreOneRunEach) {
    // a.txt holds three lines; with -n 3 they make one row.
    const std::string a = "a b c\r\n";         // a.txt with -n 3
    // b.txt holds four lines: "1 2 3", then "4" filled with two empty lines, which gives its two
    // trailing spaces.
    const std::string b = "1 2 3\r\n4  \r\n";  // b.txt with -n 3
    const std::string old = "old\r\n";
    // What big.txt leaves under the classic cap: 99999 lines of "x".
    const std::string capped = Repeat("x\r\n", 99999);
    // With several inputs each count block is headed by the input's name, and the output lines of
    // all inputs are totalled at the end.
    const std::string countsAB =
        "a.txt:\nLines In 3\nLines Out 1\nb.txt:\nLines In 6\nLines Out 2\nTotal Out 3\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input;                                       // standard input
        std::vector<std::pair<std::string, std::string>> files;  // made (or kept) and their bytes
        int status;
        std::string err;  // exactly, or with a leading '~' a part of it
        std::string out = {};
    };
    // A failing input stops nothing when each input has its own output, but with one -o output the
    // whole run is undone: a new file is not made, an existing one keeps its bytes, an append is
    // cut back. A capped input lets the later ones follow it with status 3; a failure's status 1
    // outweighs the cap's 3. Standard input gives "x y " as one filled row of three.
    const Case cases[] = {
        {"derived names",
         {"-n", "3", "a.txt", "b.txt"},
         "",
         {{"aMerge3.txt", a}, {"bMerge3.txt", b}},
         0,
         countsAB},
        {"one output, new",
         {"-n", "3", "-o", "all.txt", "a.txt", "b.txt"},
         "",
         {{"all.txt", a + b}},
         0,
         countsAB},
        {"one output, appended",
         {"-n", "3", "-a", "-o", "all.txt", "a.txt", "b.txt"},
         "",
         {{"all.txt", old + a + b}},
         0,
         countsAB},
        {"one output, standard output",
         {"-q", "-n", "3", "-o", "-", "b.txt", "a.txt"},
         "",
         {},
         0,
         "",
         b + a},
        {"a missing input, the others still run",
         {"-n", "3", "a.txt", "missing.txt", "b.txt"},
         "",
         {{"aMerge3.txt", a}, {"bMerge3.txt", b}},
         1,
         "a.txt:\nLines In 3\nLines Out 1\ntessimor-merge: cannot open 'missing.txt': No such file "
         "or directory\nb.txt:\nLines In 6\nLines Out 2\nTotal Out 3\n"},
        {"a missing input, nothing made in one new output",
         {"-n", "3", "-o", "new.txt", "a.txt", "b.txt", "missing.txt"},
         "",
         {},
         1,
         "tessimor-merge: cannot open 'missing.txt': No such file or directory\n"},
        {"a missing input, the one output as it was",
         {"-n", "3", "-o", "all.txt", "a.txt", "missing.txt", "b.txt"},
         "",
         {},
         1,
         "tessimor-merge: cannot open 'missing.txt': No such file or directory\n"},
        {"a missing input, the append cut back",
         {"-q", "-n", "3", "-a", "-o", "all.txt", "a.txt", "b.txt", "missing.txt"},
         "",
         {},
         1,
         "~cannot open 'missing.txt'"},
        {"an empty input adds nothing and ends nothing",
         {"-q", "-n", "3", "-a", "-o", "all.txt", "a.txt", "empty.txt", "b.txt"},
         "",
         {{"all.txt", old + a + b}},
         0,
         ""},
        {"a capped input: the others follow it",
         {"--classic-limits", "-q", "-n", "1", "-o", "all.txt", "big.txt", "c.txt"},
         "",
         {{"all.txt", capped + "c\r\n"}},
         3,
         "tessimor-merge: warning: the output of big.txt stopped at 99999 lines; 99999 input "
         "lines were taken and the rest was not written\n"},
        {"a failure outweighs the cap",
         {"--classic-limits", "-q", "-n", "1", "big.txt", "missing.txt"},
         "",
         {{"bigMerge1.txt", capped}},
         1,
         "~cannot open 'missing.txt'"},
        {"standard input among files",
         {"-n", "3", "-o", "all.txt", "a.txt", "-", "b.txt"},
         "x\r\ny\r\n",
         {{"all.txt", a + "x y \r\n" + b}},
         0,
         "a.txt:\nLines In 3\nLines Out 1\nstandard input:\nLines In 3\nLines Out 1\nb.txt:\nLines "
         "In "
         "6\nLines Out 2\nTotal Out 4\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("a.txt", "a\r\nb\r\nc\r\n");
        dir.Write("b.txt", "1\r\n2\r\n3\r\n4\r\n");
        dir.Write("c.txt", "c\r\n");
        dir.Write("empty.txt", "");
        dir.Write("big.txt", Repeat("x\r\n", 100001));
        dir.Write("all.txt", old);
        // The names before the run; the expected outputs are added to them below.
        std::set<std::string> names = dir.Names();
        const Outcome run = RunMerge(dir, c.args, c.input);
        EXPECT_EQ(run.status, c.status);
        if (c.err.rfind('~', 0) == 0) {
            EXPECT_NE(run.err.find(c.err.substr(1)), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(run.err, c.err);
        }
        EXPECT_EQ(run.out, c.out);
        for (const auto& [name, bytes] : c.files) {
            names.insert(name);
            EXPECT_TRUE(TempDir::Read(dir.File(name)) == bytes) << name;
        }
        // Any name more or less than the inputs and the expected outputs fails here.
        EXPECT_EQ(dir.Names(), names);  // nothing else made, nothing left behind
        // all.txt starts as "old" in every folder; where no case expects it changed, it must still
        // hold exactly that.
        if (std::none_of(c.files.begin(), c.files.end(),
                         [](const auto& file) { return file.first == "all.txt"; })) {
            EXPECT_EQ(TempDir::Read(dir.File("all.txt")), old);
        }
    }
}

TEST(BatchCommand, LineEndsFollowTheSetting) {
    struct Case {
        const char* name;
        std::string text;
        const char* mode;
        std::string expected;
    };
    const std::string lf = "a\nb\nc\n";
    const std::string crlf = "a\r\nb\r\nc\r\n";
    const std::string mixed = "a\nb\r\nc\rd\n";
    // auto follows the first line end it sees: LF in mixed, CR LF once "x\r\n" leads. Under
    // windows a lone CR ends a line as CR LF does, and a bare LF stays inside the line: the LF
    // file is one unended line "a\nb\nc\n", filled with an empty line and ended with CR LF; mixed
    // splits into "a\nb", "c" and "d\n". Under unix CR LF input is written with LF only, and
    // "c\rd" stays one line.
    const Case cases[] = {
        {"LF, auto", lf, "auto", "a b\nc \n"},
        {"LF, windows", lf, "windows", "a\nb\nc\n \r\n"},
        {"LF, unix", lf, "unix", "a b\nc \n"},
        {"CR LF, auto", crlf, "auto", "a b\r\nc \r\n"},
        {"CR LF, windows", crlf, "windows", "a b\r\nc \r\n"},
        {"CR LF, unix", crlf, "unix", "a b\nc \n"},
        {"mixed, auto reads unix", mixed, "auto", "a b\nc\rd \n"},
        {"mixed, windows", mixed, "windows", "a\nb c\r\nd\n \r\n"},
        {"mixed, unix", mixed, "unix", "a b\nc\rd \n"},
        {"mixed starting with CR, auto reads windows", "x\r\n" + mixed, "auto",
         "x a\nb\r\nc d\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("in.txt", c.text);
        const Outcome run = RunMerge(dir, {"-q", "-L", c.mode, "-o", "-", "in.txt"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.expected);
        // The same text through standard input with the long option name must give the same bytes.
        const Outcome long_form =
            RunMerge(dir, {"-q", std::string("--line-ends=") + c.mode, "-o", "-", "-"}, c.text);
        EXPECT_EQ(long_form.out, c.expected);
    }
}

TEST(BatchCommand, AnLfFileJoinsAsLinuxToolsWriteIt) {
    TempDir dir;
    dir.Write("lf.txt", "a\nb\nc\nd\ne\n");
    const Outcome run = RunMerge(dir, {"-n", "2", "-o", "-", "lf.txt"});
    EXPECT_EQ(run.status, 0);
    // Five lines by two make three rows, the last "e " filled; Lines In counts the fill, 6. The
    // rows keep the LF that auto found.
    EXPECT_EQ(run.out, "a b\nc d\ne \n");
    EXPECT_EQ(run.err, "Lines In 6\nLines Out 3\n");
    const Outcome rows = RunMerge(dir, {"-p", "output", "lf.txt"});
    // The preview leaves out the group of "e", whose second line never comes.
    EXPECT_EQ(rows.out, "a b\nc d\n");
    const Outcome windows = RunMerge(dir, {"-p", "input", "-L", "windows", "lf.txt"});
    EXPECT_EQ(windows.out, "");  // no CR: no line ends, so no rows
}

TEST(BatchCommand, SeparatorOfAnyLength) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string expected;
    };
    const std::string wide(5000, '=');
    const Case cases[] = {
        {"two characters", {"-d", ", "}, "a, b, c\r\nd, , \r\n"},
        {"tab escape", {"-d", "\\t"}, "a\tb\tc\r\nd\t\t\r\n"},
        {"backslash and NUL escapes",
         {"--separator=\\\\\\0"},
         std::string("a\\\0b\\\0c\r\nd\\\0\\\0\r\n", 16)},
        {"other backslashes stay", {"-d", "\\n"}, "a\\nb\\nc\r\nd\\n\\n\r\n"},
        {"empty is no space", {"-d", ""}, "abc\r\nd\r\n"},
        {"no space wins", {"-S", "-d", "+"}, "abc\r\nd\r\n"},
        {"padded lines keep the separator outside the width",
         {"-d", "|", "-w", "2"},
         "a |b |c \r\nd |  |  \r\n"},
        {"longer than a line",
         {"-d", wide},
         "a" + wide + "b" + wide + "c\r\nd" + wide + wide + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("in.txt", "a\r\nb\r\nc\r\nd\r\n");
        std::vector<std::string> args = {"-q", "-n", "3", "-o", "-"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("in.txt");
        const Outcome run = RunMerge(dir, args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.expected);
    }
}

TEST(BatchCommand, BadLineEndModesAreUsageErrors) {
    // The empty text, capitalized names and other words are refused; only the lowercase auto,
    // windows and unix are modes.
    for (const char* mode : {"", "Unix", "lf", "crlf", "automatic"}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        dir.Write("in.txt", "a\r\n");
        const Outcome run = RunMerge(dir, {"-L", mode, "in.txt"});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("-L: MODE must be \"auto\", \"windows\" or \"unix\""),
                  std::string::npos)
            << run.err;
        // A refused mode reads nothing and makes no output file.
        EXPECT_EQ(dir.Names(), std::set<std::string>{"in.txt"});
    }
}

// Reads from `fd` until `wanted` bytes came or the writer closed; gives up after 20 s so that a
// command that holds its lines back fails the test instead of hanging it.
std::string ReadUpTo(int fd, std::size_t wanted) {
    std::string got;
    char buffer[256];
    while (got.size() < wanted) {
        pollfd ready{fd, POLLIN, 0};
        // poll gives 0 on the timeout and -1 on an error; either ends the read with what came so
        // far.
        if (poll(&ready, 1, 20000) != 1) {
            break;
        }
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // A read of 0 bytes is the writer's close.
        if (n <= 0) {
            break;
        }
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

// The command started with `options` as a filter between two pipes: the test writes its input
// to `in` and reads its output from `out`.
struct Filter {
    // -1 marks a filter that could not be started: the Filter returned when a pipe cannot be made.
    pid_t pid = -1;
    int in = -1;
    int out = -1;
};

Filter StartFilter(const std::vector<const char*>& options) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return {};
    }
    // TESSIMOR_MERGE is both the program run and its argv[0]; execv needs the list ended by
    // nullptr.
    std::vector<const char*> argv{TESSIMOR_MERGE};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // In the child the read end of in becomes standard input and the write end of out standard
        // output. Closing the child's copy of in[1] matters: while it is open the child never sees
        // its input end.
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        execv(TESSIMOR_MERGE, const_cast<char* const*>(argv.data()));
        // _exit with 127 when execv fails, so the copied test process ends without running its
        // exit handlers.
        _exit(127);
    }
    // The parent closes the ends it does not use; with out[1] still open here, reading out would
    // never see the end of the output.
    close(in[0]);
    close(out[1]);
    return Filter{pid, in[1], out[0]};
}

// Closes the filter's output and waits for it: true when it ended with status 0.
bool FilterSucceeded(Filter& filter) {
    // The parent's read end is closed before waiting, so the descriptor does not outlive the
    // filter.
    close(filter.out);
    int status = 0;
    waitpid(filter.pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A line goes out as soon as its group is complete and no more input is waiting: the first
// line arrives while the input is still open.
TEST(BatchCommand, StreamsEachLineThroughAPipeOnceItIsComplete) {
    Filter filter = StartFilter({"-q", "-o", "-", "-"});
    ASSERT_NE(filter.pid, -1);
    // Seven bytes: "a" and "b" complete the first pair, and "c" has no line end yet, so only "a b"
    // may arrive.
    ASSERT_EQ(write(filter.in, "a\r\nb\r\nc", 7), 7);
    EXPECT_EQ(ReadUpTo(filter.out, 5), "a b\r\n");
    // The end of "c" and the line "d" complete the second pair.
    ASSERT_EQ(write(filter.in, "\r\nd\r\n", 5), 5);
    EXPECT_EQ(ReadUpTo(filter.out, 5), "c d\r\n");
    close(filter.in);
    // Four lines make two full groups, so closing the input adds nothing.
    EXPECT_EQ(ReadUpTo(filter.out, 100), "");
    EXPECT_TRUE(FilterSucceeded(filter));
}

// A record goes out once it is known to be complete: under --start at the next start line,
// under --end at its end line, and the last one when the input ends.
TEST(BatchCommand, StreamsEachRecordThroughAPipeOnceItIsComplete) {
    struct Step {
        const char* write;
        const char* expect;
    };
    struct Case {
        std::vector<const char*> grouping;
        std::vector<Step> steps;
        const char* atEnd;
    };
    // Under --start the first record waits, since " x" could be followed by more; "2 b" completes
    // it as "1 a" plus the separator plus " x". Under --end "b;" ends its record at once, and "c"
    // waits for the input to end. Under --paragraphs blank lines close "p q"; the unended "r" is
    // written with a line end when the input closes.
    const Case cases[] = {
        {{"--start", "^\\d"}, {{"1 a\n x\n", ""}, {"2 b\n", "1 a  x\n"}, {"3\n", "2 b\n"}}, "3\n"},
        {{"--end", ";$"}, {{"a\nb;\n", "a b;\n"}, {"c\n", ""}}, "c\n"},
        {{"--paragraphs"}, {{"p\nq\n", ""}, {"\n\nr", "p q\n"}}, "r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grouping[0]);
        std::vector<const char*> options{"-q", "-o", "-"};
        options.insert(options.end(), c.grouping.begin(), c.grouping.end());
        options.push_back("-");
        Filter filter = StartFilter(options);
        ASSERT_NE(filter.pid, -1);
        for (const Step& step : c.steps) {
            const auto length = static_cast<ssize_t>(std::strlen(step.write));
            ASSERT_EQ(write(filter.in, step.write, static_cast<std::size_t>(length)), length);
            // The complete records arrive, and nothing of an incomplete one follows them.
            std::string got = ReadUpTo(filter.out, std::strlen(step.expect));
            // After the expected bytes, a 300 ms wait catches anything sent early; an extra byte
            // makes the compare below fail.
            pollfd more{filter.out, POLLIN, 0};
            if (poll(&more, 1, 300) == 1) {
                got += ReadUpTo(filter.out, 1);
            }
            EXPECT_EQ(got, step.expect) << step.write;
        }
        close(filter.in);
        EXPECT_EQ(ReadUpTo(filter.out, 100), c.atEnd);
        EXPECT_TRUE(FilterSucceeded(filter));
    }
}

// The groupings from the command line: the derived name, the previews, standard output.
TEST(BatchCommand, GroupingsJoinRecords) {
    TempDir dir;
    // Start lines begin with a date, a continuation line begins with a tab, and the last line "c"
    // has no end.
    dir.Write("app.log", "2026-01-01 a\n\tat x\n2026-01-02 b\nc");
    const Outcome run = RunMerge(dir, {"--start", "^\\d{4}-\\d\\d-\\d\\d ", "app.log"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "Lines In 4\nLines Out 2\n");
    // Under a grouping the derived name takes "Merged" in place of a count.
    EXPECT_EQ(TempDir::Read(dir.File("appMerged.log")), "2026-01-01 a \tat x\n2026-01-02 b c\n");
    const Outcome output =
        RunMerge(dir, {"--start", "^\\d", "-w", "14", "-p", "output", "app.log"});
    // With -w 14 the 12-character first line gets two spaces, then the separator; "\tat x" is 5
    // columns and gets nine. The second record is not shown because its last line has no end.
    EXPECT_EQ(output.out, "2026-01-01 a   \tat x         \n");  // the last record lacks its end
    const Outcome input = RunMerge(dir, {"--end", "x$", "-S", "-p", "input", "app.log"});
    // The input preview under --end shows the three ended lines; "c" is left out.
    EXPECT_EQ(input.out, "2026-01-01 a\n\tat x\n2026-01-02 b\n");
    dir.Write("notes.txt", "one\ntwo\n\n\nthree\n");
    const Outcome paragraphs = RunMerge(dir, {"-q", "--paragraphs", "-o", "-", "notes.txt"});
    // The two blank lines end one paragraph and add no empty record.
    EXPECT_EQ(paragraphs.out, "one two\nthree\n");
    const Outcome fasta =
        RunMerge(dir, {"-q", "--start", "^>", "-S", "-o", "joined.fa", "app.log"});
    EXPECT_EQ(fasta.status, 0);
    // "^>" matches no line, so the whole file is one record, joined with no space under -S and
    // ended with LF.
    EXPECT_EQ(TempDir::Read(dir.File("joined.fa")), "2026-01-01 a\tat x2026-01-02 bc\n");
}

TEST(BatchCommand, AllLinesAndAlignedColumns) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        std::string out;
        std::string err;
    };
    const std::string seq10 = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n";
    // Under -A each column is as wide as its widest field: "10" makes the first column 2 wide,
    // numbers (including "-3.5" and "+7") go right and text goes left, and no padding follows a
    // row's last field. -w sets the least column width: "1" and "22" take 3 columns. A short last
    // row gets no fill lines. --down fills columns top to bottom: 10 lines in 4 rows of 3 give
    // columns 1 to 4, 5 to 7 and 8 to 10.
    const Case cases[] = {
        {"every line into one",
         {"--all", "-d", ","},
         seq10,
         "1,2,3,4,5,6,7,8,9,10\n",
         "Lines In 10\nLines Out 1\n"},
        {"every line into one, padded",
         {"-q", "--all", "-w", "3"},
         "a\r\nbb\r\n",
         "a   bb \r\n",
         ""},
        {"numbers line up at their right end",
         {"-n", "3", "-A"},
         seq10,
         " 1 2 3\n 4 5 6\n 7 8 9\n10\n",
         "Lines In 10\nLines Out 4\n"},
        {"text on the left, numbers on the right",
         {"-q", "-A", "-d", " | "},
         "apple\n12\nfig\n-3.5\nbanana\n+7\n",
         "apple  |   12\nfig    | -3.5\nbanana |   +7\n",
         ""},
        {"aligned with a width",
         {"-q", "--align", "-w", "3"},
         "a\n1\nbbbb\n22\n",
         "a      1\nbbbb  22\n",
         ""},
        {"aligned records",
         {"-q", "-A", "--paragraphs"},
         "a\nbb\n\nccc\n\nd\ne\nf\n",
         "a   bb\nccc\nd   e  f\n",
         ""},
        {"aligned, every line into one", {"-q", "-A", "--all"}, "3\n22\n", "3 22\n", ""},
        {"filled down",
         {"-n", "3", "--down"},
         seq10,
         "1 5 8\n2 6 9\n3 7 10\n4\n",
         "Lines In 10\nLines Out 4\n"},
        {"filled down and aligned",
         {"-q", "-n", "3", "--down", "-A", "-d", "|"},
         seq10,
         "1|5| 8\n2|6| 9\n3|7|10\n4\n",
         ""},
        {"filled down, preview",
         {"-n", "2", "--down", "-p", "output"},
         "a\nb\nc\nd\n",
         "a c\nb d\n",
         ""},
        {"aligned preview",
         {"-A", "-n", "2", "-p", "output"},
         "1\n2\n333\n4\n5\n",
         "  1 2\n333 4\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const Outcome run = RunMerge(dir, c.args, c.input);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        // Every case reads standard input and writes standard output, so the folder stays empty.
        EXPECT_EQ(dir.Names(), std::set<std::string>{});  // nothing left behind
    }
    TempDir dir;
    dir.Write("list.txt", "x\nyyy\nzz\nw\n");
    const Outcome file = RunMerge(dir, {"-q", "-A", "list.txt"});
    EXPECT_EQ(file.status, 0) << file.err;
    // The first column is 2 wide because of "zz".
    EXPECT_EQ(TempDir::Read(dir.File("listMerge2.txt")), "x  yyy\nzz w\n");
    const Outcome all = RunMerge(dir, {"-q", "--all", "list.txt"});
    EXPECT_EQ(TempDir::Read(dir.File("listMerged.txt")), "x yyy zz w\n");
    const Outcome several = RunMerge(dir, {"-q", "--all", "-o", "-", "list.txt", "list.txt"});
    // With two inputs into one output, --all makes one row from each input.
    EXPECT_EQ(several.out, "x yyy zz w\nx yyy zz w\n");
}

TEST(BatchCommand, AllAndAlignUsageErrors) {
    TempDir dir;
    // Each of these pairs is refused with status 2, whatever the input.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--all", "-n", "3"},
                                                 {"--all", "--paragraphs"},
                                                 {"--start", "x", "--all"},
                                                 {"--down", "--paragraphs"},
                                                 {"--all", "--down"}}) {
        const Outcome run = RunMerge(dir, args, "a\n");
        EXPECT_EQ(run.status, 2) << args[0] << " " << args[1];
        EXPECT_NE(run.err.find("cannot be given together"), std::string::npos) << run.err;
    }
    // The run plan refuses columns filled down under a grouping; the command names the options.
    for (const auto& [args, message] : {std::pair<std::vector<std::string>, std::string>{
                                            {"--down", "--paragraphs"}, "--down and --paragraphs"},
                                        {{"--all", "--down"}, "--down and --all"},
                                        {{"--down", "-A", "--end", "x"}, "--down and --end"}}) {
        const Outcome run = RunMerge(dir, args, "a\n");
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(message + " cannot be given together"), std::string::npos)
            << run.err;
    }
}

// A temporary folder that is missing, or a temporary file that cannot grow: an input failure
// before anything is written, the output left as it was.
TEST(BatchCommand, AnAlignedPipeThatCannotBeKeptAsideWritesNothing) {
    TempDir dir;
    dir.Write("out.txt", "before\n");
    // 1000 lines of 5 bytes, 5000 bytes of standard input; aligned columns need every row before
    // the first is written, so the input is copied aside first.
    const std::string input = Repeat("line\n", 1000);
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old != nullptr ? old : "";
    setenv("TMPDIR", dir.File("missing").c_str(), 1);
    const Outcome missing = RunMerge(dir, {"-A", "-o", "out.txt"}, input);
    // The old TMPDIR, or its absence, is put back at once so later runs are unaffected.
    old != nullptr ? setenv("TMPDIR", saved.c_str(), 1) : unsetenv("TMPDIR");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err,
              "tessimor-merge: cannot keep standard input aside in a temporary file in '" +
                  dir.File("missing") + "': No such file or directory\n");
    EXPECT_EQ(TempDir::Read(dir.File("out.txt")), "before\n");
    ChildSetup small;
    // A file size limit of 100 on the child makes the copy of the 5000-byte input fail with "File
    // too large".
    small.fileSizeLimit = 100;
    const Outcome full = RunMerge(dir, {"-A", "-o", "out.txt"}, input, small);
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("File too large"), std::string::npos) << full.err;
    EXPECT_EQ(TempDir::Read(dir.File("out.txt")), "before\n");
}

TEST(BatchCommand, ANamedPipeWaitsForItsWriter) {
    TempDir dir;
    // A named pipe in the folder: the command's open for reading blocks until a writer opens it.
    ASSERT_EQ(mkfifo(dir.File("pipe.txt").c_str(), 0644), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        usleep(300000);  // the command is already waiting in its open
        const int fd = open(dir.File("pipe.txt").c_str(), O_WRONLY);
        const bool written = write(fd, "1\r\n2\r\n3\r\n", 9) == 9;
        _exit(written && close(fd) == 0 ? 0 : 1);
    }
    const Outcome run = RunMerge(dir, {"-q", "-o", "out.txt", "pipe.txt"});
    int status = 0;
    // The writer is reaped so that no child outlives the test.
    waitpid(writer, &status, 0);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(TempDir::Read(dir.File("out.txt")), "1 2\r\n3 \r\n");
}

// A run that is refused before it reads leaves a named pipe unopened, so its writer's lines are
// still there for the next reader.
TEST(BatchCommand, ARefusedRunLeavesANamedPipesDataUnread) {
    struct Case {
        const char* name;
        const char* pipe;
        std::vector<std::string> args;
        std::string err;
    };
    // An empty -o name fails when the output is opened; "pipe" has no dot, so no output name can
    // be derived; a bad -L mode is a usage error. Only the first message is compared, as the err
    // field is empty for the others.
    const Case cases[] = {
        {"an empty output name",
         "pipe.txt",
         {"-q", "-o", "", "pipe.txt"},
         "tessimor-merge: cannot open '': No such file or directory\n"},
        {"no output name to derive", "pipe", {"-q", "pipe"}, ""},
        {"a usage error", "pipe.txt", {"-q", "-L", "sideways", "pipe.txt"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string pipe = dir.File(c.pipe);
        ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
        const pid_t writer = fork();
        if (writer == 0) {
            const int fd = open(pipe.c_str(), O_WRONLY);  // waits for a reader
            const bool written = write(fd, "keep1\nkeep2\n", 12) == 12;
            _exit(written && close(fd) == 0 ? 0 : 1);
        }
        const Outcome run = RunMerge(dir, c.args);
        EXPECT_NE(run.status, 0);
        if (!c.err.empty()) {
            EXPECT_EQ(run.err, c.err);
        }
        // Opened for reading and writing, the pipe never waits for a writer, and its reads wait
        // at most two seconds for the writer's lines.
        const int fd = open(pipe.c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        std::string got;
        pollfd ready{fd, POLLIN, 0};
        char buffer[64];
        // Reading stops at the writer's 12 bytes or after two seconds without data.
        while (got.size() < 12 && poll(&ready, 1, 2000) == 1) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            got.append(buffer, static_cast<std::size_t>(n));
        }
        close(fd);
        int status = 0;
        // The writer can finish once the test opened the pipe; it is reaped before the check.
        waitpid(writer, &status, 0);
        EXPECT_EQ(got, "keep1\nkeep2\n");
    }
}

// A regular file is read to the size it had when the run began: appended to itself, it is
// merged once and not read back, even when it is larger than the blocks, so that output goes
// out before the reading ends.
TEST(BatchCommand, AppendingAFileToItselfReadsOnlyWhatItHeld) {
    TempDir dir;
    const std::string line = std::string(100, 'x') + "\r\n";
    std::string text;
    // 30000 lines of 102 bytes: 3060000 bytes, more than one block, so output reaches the file
    // while it is still being read.
    for (int i = 0; i < 30000; ++i) {
        text += line;
    }
    dir.Write("list.txt", text);
    const Outcome run = RunMerge(dir, {"-a", "-o", "list.txt", "list.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "Lines In 30000\nLines Out 15000\n");
    const std::string joined = std::string(100, 'x') + " " + line;
    // Each of the 15000 rows is 100 x's, a space, 100 x's and CR LF, 203 bytes: 3060000 + 15000 *
    // 203 = 6105000 bytes in all.
    EXPECT_EQ(TempDir::Read(dir.File("list.txt")).size(), text.size() + 15000 * joined.size());
}

TEST(BatchCommand, AFileThatShowsNoSizeIsReadToItsEnd) {
    // Files in /proc report a size of 0 while holding text, so the command must read to the end
    // instead of to the size.
    const std::string version = TempDir::Read("/proc/version");
    if (version.empty()) {
        GTEST_SKIP() << "/proc/version cannot be read here";
    }
    TempDir dir;
    const Outcome run = RunMerge(dir, {"-q", "-n", "1", "-L", "unix", "-o", "-", "/proc/version"});
    EXPECT_EQ(run.status, 0) << run.err;
    // -L unix adds LF to a last line that lacks one.
    EXPECT_EQ(run.out, version.back() == '\n' ? version : version + "\n");
}

// An input beyond 2 GiB (the window's limit) is merged in constant memory; written where the
// file system has room, and skipped with a message otherwise.
TEST(BatchCommand, MergesAnInputBeyondTwoGigabytes) {
    constexpr std::size_t kLine = 1024;                   // 1022 characters and CR LF
    // 3 << 20 = 3145728 lines of 1024 bytes, 3 GiB; 4 GiB free is asked for to leave room beyond
    // the file.
    constexpr std::size_t kLines = std::size_t{3} << 20;  // 3 GiB
    TempDir dir;
    struct statvfs fs {};
    if (statvfs(dir.File("").c_str(), &fs) != 0 ||
        static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < (4ULL << 30)) {
        GTEST_SKIP() << "the file system holds less than 4 GiB free: no 3 GiB input written";
    }
    std::string block;
    for (std::size_t i = 0; i < 1024; ++i) {
        block.append(kLine - 2, static_cast<char>('a' + i % 26)).append("\r\n");
    }
    const std::string path = dir.File("big.txt");
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // Each block is 1024 lines, 1 MiB, written 3072 times.
    for (std::size_t written = 0; written < kLines; written += 1024) {
        ASSERT_EQ(write(fd, block.data(), block.size()), static_cast<ssize_t>(block.size()));
    }
    ASSERT_EQ(close(fd), 0);
    const Outcome run = RunMerge(dir, {"-n", "32", "-o", "/dev/null", "big.txt"});
    // The 3 GiB file is removed as soon as the run ends, before any check can stop the test.
    std::remove(path.c_str());
    EXPECT_EQ(run.status, 0) << run.err;
    // 3145728 lines in rows of 32 make 98304 rows, with no fill needed.
    EXPECT_EQ(run.err, "Lines In 3145728\nLines Out 98304\n");
}

TEST(BatchCommand, HelpAndVersion) {
    TempDir dir;
    const Outcome version = RunMerge(dir, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tessimor-merge 1.9.0.30\n");
    const Outcome help = RunMerge(dir, {"-h"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: tessimor-merge [OPTION]... [INPUT]"), std::string::npos);
    // Each of these must appear in the help as it is written there, short and long names together.
    for (const char* option : {"-d, --separator TEXT", "-L, --line-ends MODE"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
}

// The manual page keeps in step with --help: every option the help lists is in the page.
TEST(BatchCommand, TheManualPageNamesEveryOptionOfTheHelp) {
    TempDir dir;
    const Outcome help = RunMerge(dir, {"--help"});
    std::string page = TempDir::Read(TESSIMOR_MERGE_MAN_PAGE);
    ASSERT_FALSE(page.empty());
    for (std::size_t at; (at = page.find("\\-")) != std::string::npos;) {
        page.erase(at, 1);  // roff writes a minus as \-
    }
    std::vector<std::string> options;
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        // The leading words of each help line that start with "-" and are longer than one
        // character are taken as options; a trailing comma, as in "-d,", is cut off, and the first
        // other word ends the line's options.
        for (std::string word; words >> word && word.rfind("-", 0) == 0 && word.size() > 1;) {
            if (word.back() == ',') {
                word.pop_back();
            }
            options.push_back(word);
        }
    }
    // At least 20 options, so that an empty help or one whose lines no longer start with options
    // cannot pass.
    ASSERT_GE(options.size(), 20u);
    for (const std::string& option : options) {
        // Each option must appear in the page between the roff markers \fB and \fR.
        EXPECT_NE(page.find("\\fB" + option + "\\fR"), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace tessimor
