// The batch command as a plain Unix filter: a reader of its output that goes away, an input
// that gives no lines, and a help that reads in a terminal of 80 columns in every language.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace tessimor {
namespace {

// Lines enough for many blocks (so that a reader and a writer thread run beside the join
// where there is more than one processor) and far more output than a pipe holds.
std::string ManyLines() {
    std::string text;
    for (int i = 0; i < 600000; ++i) {
        text += "line " + std::to_string(i) + "\n";
    }
    return text;
}

// A pipeline, in bash: a reader of the output that never reads and ends at once, so every
// write of the command after the pipe's buffer fails or raises SIGPIPE. Prints the command's
// status; its messages go to err.txt.
TEST(BatchFilter, AClosedOutputPipeEndsByTheSignalUnlessTheCallerIgnoresIt) {
    TempDir dir;
    dir.Write("many.txt", ManyLines());
    struct Case {
        bool ignored;   // the caller ignores SIGPIPE
        bool oneCpu;    // pinned to one processor: no reader or writer thread
        bool fromPipe;  // the input comes through a pipe, not from the file
    };
    std::vector<Case> cases;
    for (const bool ignored : {false, true}) {
        for (const bool oneCpu : {false, true}) {
            for (const bool fromPipe : {false, true}) {
                cases.push_back({ignored, oneCpu, fromPipe});
            }
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ignored ? "SIGPIPE ignored" : "SIGPIPE default") +
                     (c.oneCpu ? ", one processor" : ", threads") +
                     (c.fromPipe ? ", from a pipe" : ", from a file"));
        const std::string merge = (c.oneCpu ? "taskset -c 0 " : "") + std::string(TESSIMOR_MERGE) +
                                  " -q -n 2 -o -" + (c.fromPipe ? "" : " many.txt");
        const std::string script =
            "cd '" + dir.File("") + "' || exit 99; " + (c.ignored ? "trap '' PIPE; " : "") +
            (c.fromPipe ? "cat many.txt | " : "") + merge +
            " 2>err.txt | true; echo ${PIPESTATUS[" + (c.fromPipe ? "1" : "0") + "]}";
        const ProgramRun run = RunProgram(dir, {"bash", "-c", script});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string err = TempDir::Read(dir.File("err.txt"));
        if (c.ignored) {
            EXPECT_EQ(run.out, "1\n");
            EXPECT_EQ(err, "tessimor-merge: cannot write 'standard output': Broken pipe\n");
        } else {
            EXPECT_EQ(run.out, "141\n");  // ended by SIGPIPE, silently
            EXPECT_EQ(err, "");
        }
    }
}

TEST(BatchFilter, AnEmptyInputGivesNoLinesAndSucceeds) {
    struct Case {
        const char* name;
        std::string script;  // run in the folder, with empty.txt, list.txt and old.txt there
        std::string out;
        std::string err;
        const char* file;  // an output file and its content after the run
        std::string content;
    };
    const std::string m = std::string(TESSIMOR_MERGE) + " ";
    const Case cases[] = {
        {"a file", m + "empty.txt", "", "Lines In 0\nLines Out 0\n", "emptyMerge2.txt", ""},
        {"a file, a grouping", m + "--paragraphs empty.txt", "", "Lines In 0\nLines Out 0\n",
         "emptyMerged.txt", ""},
        {"standard input", m + "< empty.txt", "", "Lines In 0\nLines Out 0\n", nullptr, ""},
        {"standard input through a pipe", "cat empty.txt | " + m + "-q", "", "", nullptr, ""},
        {"standard input, a preview", m + "-p input < empty.txt", "", "", nullptr, ""},
        {"append adds nothing", m + "-a -o old.txt empty.txt", "", "Lines In 0\nLines Out 0\n",
         "old.txt", "old\n"},
        {"replacing makes the file empty", m + "-o old.txt empty.txt", "",
         "Lines In 0\nLines Out 0\n", "old.txt", ""},
        {"a named pipe whose writer writes nothing",
         "mkfifo pipe.txt && { : > pipe.txt & } && " + m + "-o old.txt pipe.txt", "",
         "Lines In 0\nLines Out 0\n", "old.txt", ""},
        {"several inputs into one", m + "-o all.txt empty.txt - list.txt < empty.txt", "",
         "empty.txt:\nLines In 0\nLines Out 0\nstandard input:\nLines In 0\nLines Out 0\n"
         "list.txt:\nLines In 2\nLines Out 1\nTotal Out 1\n",
         "all.txt", "a b\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("empty.txt", "");
        dir.Write("list.txt", "a\nb\n");
        dir.Write("old.txt", "old\n");
        const ProgramRun run =
            RunProgram(dir, {"bash", "-c", "cd '" + dir.File("") + "' && " + c.script});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        if (c.file != nullptr) {
            EXPECT_EQ(TempDir::Read(dir.File(c.file)), c.content);
        }
    }
}

// A preview's rows are those of whole lines: a last line without a line end is left out, as
// long as it is, from a file and from a pipe, as the output rows leave out its group.
TEST(BatchFilter, APreviewLeavesOutALastLineWithoutItsLineEnd) {
    TempDir dir;
    for (const std::size_t length : {std::size_t{100}, std::size_t{40000}, std::size_t{3} << 20}) {
        dir.Write("list.txt", "a\nb\n" + std::string(length, 'x'));
        for (const char* which : {"input", "output"}) {
            for (const char* feed : {"list.txt", "< list.txt", "cat list.txt |"}) {
                SCOPED_TRACE(std::to_string(length) + " bytes, " + which + ", " + feed);
                const std::string merge = std::string(TESSIMOR_MERGE) + " -n 1 -p " + which + " ";
                const std::string command = std::string(feed).back() == '|'
                                                ? std::string(feed) + " " + merge
                                                : merge + feed;
                const ProgramRun run =
                    RunProgram(dir, {"bash", "-c", "cd '" + dir.File("") + "' && " + command});
                EXPECT_EQ(run.status, 0) << run.err;
                EXPECT_EQ(run.out, "a\nb\n");
            }
        }
    }
}

// Standard input is named so in every message, in every language.
TEST(BatchFilter, StandardInputIsNamedSoInEveryLanguage) {
    TempDir dir;
    const std::pair<const char*, std::string> cases[] = {
        {"C", "tessimor-merge: cannot read 'standard input': Is a directory\n"},
        {"de", "tessimor-merge: „Standardeingabe“ kann nicht gelesen werden: "},
        {"fr", "tessimor-merge: impossible de lire « entrée standard » : "},
    };
    for (const auto& [language, start] : cases) {
        SCOPED_TRACE(language);
        const ProgramRun run = RunProgram(
            dir, {"bash", "-c", std::string(TESSIMOR_MERGE) + " -q < /"},
            {{"LC_ALL", std::string(language) == "C" ? "C" : "C.UTF-8"}, {"LANGUAGE", language}});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind(start, 0), 0u) << run.err;
    }
}

// Counts the columns of a UTF-8 line: one for each character (the help has no wide ones).
std::size_t Columns(const std::string& line) {
    std::size_t columns = 0;
    for (const char byte : line) {
        columns += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return columns;
}

TEST(BatchFilter, HelpFitsIn80ColumnsInEveryLanguage) {
    TempDir dir;
    for (const char* language : {"C", "de", "fr"}) {
        SCOPED_TRACE(language);
        const ProgramRun help = RunProgram(
            dir, {TESSIMOR_MERGE, "--help"},
            {{"LC_ALL", std::string(language) == "C" ? "C" : "C.UTF-8"}, {"LANGUAGE", language}});
        ASSERT_EQ(help.status, 0);
        std::istringstream lines(help.out);
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count) {
            EXPECT_LE(Columns(line), 80u) << line;
            EXPECT_EQ(line.find('\t'), std::string::npos) << line;
        }
        EXPECT_GT(count, 20);
    }
}

}  // namespace
}  // namespace tessimor
