// The bash completion of both commands, run in bash as bash runs it: the function registered
// for the command is called with COMP_WORDS and COMP_CWORD set, and COMPREPLY is read back.
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace {

using tessimor::RunProgram;
using tessimor::TempDir;
using Words = std::set<std::string>;

// Loads `script`, completes the last of `words` (the command first) in `folder` and prints one
// offered word a line.
const char* const kComplete = R"(
    cd "$1" && source "$2" || exit 9
    shift 2
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    function=$(complete -p "$1" | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
    [ -n "$function" ] || exit 8
    "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}"
)";

class Completion : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_.Write("names.txt", "a\n");
        folder_.Write("notes one.txt", "a\n");
        folder_.Write("-dash.txt", "a\n");
        std::filesystem::create_directory(folder_.File("nested"));
    }

    // What bash offers for the last of `words`, `words[0]` being the command.
    Words Complete(const std::string& script, const std::vector<std::string>& words) {
        std::vector<std::string> argv{"bash",    "--norc", "--noprofile",    "-c",
                                      kComplete, "bash",   folder_.File(""), script};
        argv.insert(argv.end(), words.begin(), words.end());
        const tessimor::ProgramRun run = RunProgram(scratch_, argv);
        EXPECT_EQ(run.status, 0) << run.err;
        Words offered;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty()) {
                offered.insert(line);
            }
        }
        return offered;
    }

    // The options that `program --help` lists in its table of options.
    Words HelpOptions(const std::string& program) {
        const tessimor::ProgramRun help = RunProgram(scratch_, {program, "--help"});
        EXPECT_EQ(help.status, 0);
        Words options;
        const std::regex row(R"(^ {2,}(-.*?)( {2,}|$))");
        const std::regex option(R"(--?[A-Za-z0-9][A-Za-z0-9-]*)");
        std::istringstream lines(help.out);
        for (std::string line; std::getline(lines, line);) {
            std::smatch names;
            if (!std::regex_search(line, names, row)) {
                continue;
            }
            const std::string head = names[1];
            for (auto match = std::sregex_iterator(head.begin(), head.end(), option);
                 match != std::sregex_iterator(); ++match) {
                options.insert(match->str());
            }
        }
        return options;
    }

    TempDir folder_;   // the files a name is completed from
    TempDir scratch_;  // the programs' output
};

const Words kFiles{"names.txt", "nested", "notes one.txt"};

struct Case {
    std::vector<std::string> words;  // after the command; the last one is completed
    Words offered;
};

TEST_F(Completion, BatchCommandOffersValuesAndFiles) {
    const Case cases[] = {
        {{"-L", ""}, {"auto", "windows", "unix"}},
        {{"--line-ends", "w"}, {"windows"}},
        {{"--line-ends", "=", "u"}, {"unix"}},  // --line-ends=u as bash splits it
        {{"--line-ends", "="}, {"auto", "windows", "unix"}},
        {{"-E", ""}, {"utf-8", "bytes"}},
        {{"--encoding", "u"}, {"utf-8"}},
        {{"-p", ""}, {"input", "output"}},
        {{"-p", "o"}, {"output"}},
        {{"-o", "n"}, kFiles},
        {{"--output", "=", "na"}, {"names.txt"}},
        {{"-n", "3", "n"}, kFiles},      // INPUT
        {{"-q", "nam"}, {"names.txt"}},  // INPUT after an option without a value
        {{"-n", ""}, {}},                // free text
        {{"-d", "n"}, {}},               // free text, even when a file matches
        {{"--", "-"}, {"-dash.txt"}},    // after "--" a name may start with "-"
        {{"--li"}, {"--lines", "--line-ends"}},
        {{"--no-"}, {"--no-space", "--no-wait"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words{"tessimor-merge"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        EXPECT_EQ(Complete(TESSIMOR_MERGE_COMPLETION, words), c.offered)
            << "completing \"" << c.words.back() << "\" after " << c.words.size() - 1 << " words";
    }
}

TEST_F(Completion, BatchCommandOffersEveryOptionOfHelp) {
    const Words offered = Complete(TESSIMOR_MERGE_COMPLETION, {"tessimor-merge", "-"});
    const Words options = HelpOptions(TESSIMOR_MERGE);
    EXPECT_GE(options.size(), 20u);  // -n, --lines, ... as --help lists them today
    for (const std::string& option : options) {
        EXPECT_TRUE(offered.contains(option)) << option << " is not completed";
    }
}

#ifdef TESSIMOR_WINDOW
TEST_F(Completion, WindowProgramOffersItsOptionsAndAFile) {
    const Case cases[] = {
        {{"--v"}, {"--version"}},
        {{"n"}, kFiles},
        {{"--", "-"}, {"-dash.txt"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words{"tessimor"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        EXPECT_EQ(Complete(TESSIMOR_WINDOW_COMPLETION, words), c.offered) << c.words.back();
    }
    const Words offered = Complete(TESSIMOR_WINDOW_COMPLETION, {"tessimor", "-"});
    const Words options = HelpOptions(TESSIMOR_WINDOW);
    EXPECT_GE(options.size(), 3u);
    for (const std::string& option : options) {
        EXPECT_TRUE(offered.contains(option)) << option << " is not completed";
    }
}
#endif

}  // namespace
