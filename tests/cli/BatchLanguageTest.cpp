// The batch command in the user's language: its help, usage errors and messages in German and
// French through its message catalogues, and in English under the C locale.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace tessimor {
namespace {

using Environment = std::vector<std::pair<std::string, std::string>>;

// The language as a user's desktop asks for it. LANGUAGE picks the catalogue; the UTF-8
// locale beside it is C.UTF-8, which every system has (de_DE.UTF-8 may not be generated).
Environment Language(const std::string& language) {
    return {{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", language}};
}

ProgramRun Merge(const TempDir& dir, std::vector<std::string> args, const Environment& env) {
    args.insert(args.begin(), TESSIMOR_MERGE);
    return RunProgram(dir, args, env);
}

struct UsageCase {
    const char* name;
    Environment environment;
    std::vector<std::string> args;
    std::string err;
};

TEST(BatchLanguage, UsageErrorsSpeakTheLanguageAndKeepTheProgramPrefix) {
    const std::vector<UsageCase> cases = {
        {"German",
         Language("de"),
         {"--bogus"},
         "tessimor-merge: Unbekannte Option „--bogus“\n"
         "„tessimor-merge --help“ gibt weitere Informationen.\n"},
        {"French",
         Language("fr"),
         {"--bogus"},
         "tessimor-merge: option non reconnue « --bogus »\n"
         "Saisissez « tessimor-merge --help » pour plus d'informations.\n"},
        {"German, a value",
         Language("de_AT:de"),
         {"-L", "mac", "a.txt"},
         "tessimor-merge: -L: MODE muss „auto“, „windows“ oder „unix“ sein, nicht „mac“\n"
         "„tessimor-merge --help“ gibt weitere Informationen.\n"},
        {"German, missing argument",
         Language("de"),
         {"-n"},
         "tessimor-merge: Die Option „-n“ verlangt ein Argument\n"
         "„tessimor-merge --help“ gibt weitere Informationen.\n"},
        // Under the C locale gettext takes no catalogue, whatever LANGUAGE says.
        {"C locale",
         {{"LC_ALL", "C"}, {"LANGUAGE", "de"}},
         {"--bogus"},
         "tessimor-merge: unrecognized option '--bogus'\n"
         "Try 'tessimor-merge --help' for more information.\n"},
        {"a language without a catalogue",
         Language("sv"),
         {"--bogus"},
         "tessimor-merge: unrecognized option '--bogus'\n"
         "Try 'tessimor-merge --help' for more information.\n"},
    };
    TempDir dir;
    for (const UsageCase& c : cases) {
        const ProgramRun run = Merge(dir, c.args, c.environment);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
    }
}

TEST(BatchLanguage, HelpIsWhollyInGermanAndUnchangedInEnglish) {
    TempDir dir;
    const ProgramRun german = Merge(dir, {"--help"}, Language("de"));
    ASSERT_EQ(german.status, 0);
    EXPECT_EQ(german.out.rfind("Aufruf: tessimor-merge [OPTION]... [EINGABE]...\n", 0), 0u)
        << german.out;
    for (const char* part : {"  -n, --lines N         je N Zeilen zu einer verbinden (Vorgabe 2)\n",
                             "  -h, --help            diese Hilfe anzeigen und beenden\n",
                             "\nRückgabewert: 0 Erfolg", "\nBeispiele:\n"}) {
        EXPECT_NE(german.out.find(part), std::string::npos) << part;
    }
    // No paragraph stayed English, and the paragraphs are apart as in English.
    for (const char* english : {"Usage:", "Exit status:", "Examples:", "show this help"}) {
        EXPECT_EQ(german.out.find(english), std::string::npos) << english;
    }
    const ProgramRun english = Merge(dir, {"--help"}, {{"LC_ALL", "C"}, {"LANGUAGE", "de"}});
    ASSERT_EQ(english.status, 0);
    EXPECT_EQ(english.out.rfind("Usage: tessimor-merge [OPTION]... [INPUT]...\n", 0), 0u);
    EXPECT_NE(english.out.find("\n\nExit status: 0 success"), std::string::npos);
    // Both have the same paragraphs: one blank line between each two.
    auto blankLines = [](const std::string& text) {
        std::size_t count = 0;
        for (std::size_t at = text.find("\n\n"); at != std::string::npos;
             at = text.find("\n\n", at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(blankLines(german.out), blankLines(english.out));
}

TEST(BatchLanguage, RunMessagesNameThePathFirstInEveryLanguage) {
    TempDir dir;
    dir.Write("two.txt", "a\nb\n");
    struct Case {
        Environment environment;
        std::string counts;
        std::string cannotOpen;  // the start of the message for a missing file; %1 its path
    };
    const std::vector<Case> cases = {
        {Language("de"), "Zeilen ein 2\nZeilen aus 1\n",
         "tessimor-merge: „%1“ kann nicht geöffnet werden: "},
        {Language("fr"), "Lignes lues 2\nLignes écrites 1\n",
         "tessimor-merge: impossible d'ouvrir « %1 » : "},
        {{{"LC_ALL", "C"}}, "Lines In 2\nLines Out 1\n", "tessimor-merge: cannot open '%1': "},
    };
    for (const Case& c : cases) {
        const ProgramRun merged =
            Merge(dir, {"-o", dir.File("out.txt"), dir.File("two.txt")}, c.environment);
        EXPECT_EQ(merged.status, 0);
        EXPECT_EQ(merged.err, c.counts);
        // The output is the same in every language.
        EXPECT_EQ(TempDir::Read(dir.File("out.txt")), "a b\n");
        // An engine message (the reason after it is the C library's, in its own language).
        const std::string missing = dir.File("missing.txt");
        const ProgramRun failed = Merge(dir, {missing}, c.environment);
        EXPECT_EQ(failed.status, 1);
        std::string start = c.cannotOpen;
        start.replace(start.find("%1"), 2, missing);
        EXPECT_EQ(failed.err.rfind(start, 0), 0u) << failed.err;
    }
}

}  // namespace
}  // namespace tessimor
