// The loaded text: the input file kept open and read as it was loaded, the translations made to
// it read in turn, and the preview read from its start only.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "engine/base/Encoding.h"
#include "engine/base/Expected.h"
#include "engine/base/InputBuffer.h"
#include "engine/base/MergeOptions.h"
#include "engine/input/LoadedInput.h"
#include "engine/input/LoadedText.h"
#include "engine/join/MergeCore.h"
#include "engine/run/BuildPreview.h"
#include "engine/run/LoadedPreview.h"
#include "engine/text/TranslateNonPrinting.h"
#include "engine/text/TranslationChain.h"
#include "engine/text/Utf8Translation.h"
#include "tests/support/TempDir.h"

namespace tessimor {
namespace {

// Opens the file and wraps it in a LoadedText, failing the test unless Open succeeds and sets the
// outcome to Loaded; the outcome starts at Empty so that a call which leaves it alone is caught.
LoadedText Load(const std::string& path) {
    LoadedInput::Outcome outcome = LoadedInput::Outcome::Empty;
    Expected<LoadedInput> input = LoadedInput::Open(path, outcome);
    EXPECT_TRUE(input) << (input ? "" : input.error().message);
    EXPECT_EQ(outcome, LoadedInput::Outcome::Loaded);
    return LoadedText(std::move(input).value());
}

// Reads a prefix as long as the whole loaded input and expects both success and the whole flag
// set, so the comparisons that use it cover the full text.
std::string Whole(const LoadedText& text) {
    bool whole = false;
    Expected<InputBuffer> read = text.Prefix(text.Input().size(), whole);
    EXPECT_TRUE(read && whole);
    return std::string(read.value().view());
}

// A translation of a copy in memory, as the window once made it in place.
std::string Translated(const std::string& text, const TranslationChain::Layer& layer) {
    // A byte layer rewrites the copy in place; a UTF-8 layer builds a new buffer, and its success
    // is assumed here.
    if (layer.encoding == Encoding::Bytes) {
        std::string copy = text;
        TranslateNonPrinting(std::span<char>(copy), layer.byteChar);
        return copy;
    }
    return std::string(TranslateNonPrintingUtf8(text, layer.utf8Char).value().view());
}

// Layers are {encoding, byte character, UTF-8 character}; each helper gives the other encoding's
// field an empty string or a space.
TranslationChain::Layer Bytes(char c) {
    return {Encoding::Bytes, c, {}};
}
TranslationChain::Layer Utf8(const char* c) {
    return {Encoding::Utf8, ' ', c};
}

TEST(LoadedInput, ReadsAsLoadedAfterARenameOverItOrItsRemoval) {
    TempDir dir;
    const std::string path = dir.Write("in.txt", "a\r\nb\r\n");
    const LoadedText text = Load(path);
    // The rename points the path at a new file, yet the loaded text still reads its own bytes, and
    // this does not count as a change in place.
    ASSERT_EQ(::rename(dir.Write("new.txt", "something else\r\n").c_str(), path.c_str()), 0);
    EXPECT_EQ(Whole(text), "a\r\nb\r\n");
    EXPECT_FALSE(text.Input().ChangedInPlace());
    // After the path is unlinked, the kept-open file is read just as before.
    ASSERT_EQ(::unlink(path.c_str()), 0);
    EXPECT_EQ(Whole(text), "a\r\nb\r\n");
}

TEST(LoadedInput, ReadsTheLoadedLengthAndTellsAChangeInPlace) {
    TempDir dir;
    const std::string path = dir.Write("in.txt", "a\r\nb\r\n");
    LoadedText text = Load(path);
    // Appending 3 bytes makes the file 9 bytes long, against the 6 that were loaded.
    FILE* file = std::fopen(path.c_str(), "ab");
    ASSERT_NE(file, nullptr);
    std::fputs("c\r\n", file);
    std::fclose(file);
    EXPECT_TRUE(text.Input().ChangedInPlace());
    EXPECT_EQ(Whole(text), "a\r\nb\r\n");  // only the length it had
    text.Input().AcceptCurrentState();
    EXPECT_FALSE(text.Input().ChangedInPlace());
    // Truncating to 2 bytes leaves less than the length Prefix asks for, so the read fails instead
    // of returning fewer bytes.
    ASSERT_EQ(::truncate(path.c_str(), 2), 0);
    EXPECT_TRUE(text.Input().ChangedInPlace());
    bool whole = false;
    const Expected<InputBuffer> shorter = text.Prefix(text.Input().size(), whole);
    ASSERT_FALSE(shorter);
    EXPECT_EQ(shorter.error().message,
              "cannot read '" + path + "': the file became shorter while it was read");
}

TEST(LoadedInput, OpensOnlyRegularFiles) {
    TempDir dir;
    // A FIFO and a folder made here, plus a missing path, give three refusals: the pipe with the
    // loader's own reason, the folder with the system's reason at read time, and the missing file
    // at open time.
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(dir.File("folder").c_str(), 0700), 0);
    struct Case {
        std::string path;
        std::string message;
    };
    for (const Case& c : std::vector<Case>{
             Case{dir.File("pipe"),
                  "cannot read '" + dir.File("pipe") + "': it is a named pipe, not a regular file"},
             Case{dir.File("folder"), "cannot read '" + dir.File("folder") + "': Is a directory"},
             Case{dir.File("none"),
                  "cannot open '" + dir.File("none") + "': No such file or directory"}}) {
        LoadedInput::Outcome outcome = LoadedInput::Outcome::Empty;
        const Expected<LoadedInput> input = LoadedInput::Open(c.path, outcome);
        ASSERT_FALSE(input) << c.path;
        EXPECT_EQ(input.error().message, c.message);
    }
    // The outcome starts at Loaded so the check below shows that Open set Empty for a file of 0
    // bytes.
    LoadedInput::Outcome outcome = LoadedInput::Outcome::Loaded;
    EXPECT_TRUE(LoadedInput::Open(dir.Write("empty.txt", ""), outcome));
    EXPECT_EQ(outcome, LoadedInput::Outcome::Empty);
}

// Each chain of translations, read in blocks cut anywhere, gives what translating a copy in
// place after each run gave.
TEST(TranslationChain, ReadsAsTheTranslationsInTurn) {
    // These 25 bytes mix controls, CR LF ends and non-ASCII bytes, so byte layers and UTF-8 layers
    // both have bytes to replace.
    const std::string original =
        "a\tb\r\n\xc3\xa9\x01"
        "c\xff\r\n\xc2\x85"
        "d\xe2\x82\r\n\xf0\x9f\x98\x80\x7f\x1a";
    const std::vector<std::vector<TranslationChain::Layer>> chains = {
        {Bytes('#')},
        {Bytes('#'), Bytes(' ')},
        {Bytes('\xe9'), Bytes('*')},
        {Bytes('\t'), Bytes('\x01'), Bytes('+')},
        {Utf8("#"), Utf8("*")},
        {Utf8("\xc2\x85"), Utf8("\xc2\xb7")},
        {Bytes('\xe9'), Utf8("\xc2\xb7")},
        {Utf8("\xc2\xb7"), Bytes('*')},
        {Utf8("\xc2\xb7"), Bytes('\xe9'), Utf8("\xe2\x82\xac"), Bytes('\n')},
    };
    std::mt19937 random(7);
    for (const auto& layers : chains) {
        TranslationChain chain;
        std::string expected = original;
        for (const TranslationChain::Layer& layer : layers) {
            chain.Add(layer);
            expected = Translated(expected, layer);
        }
        // Add may fold a layer into the one before, so the chain can hold fewer layers than were
        // added, while the expected text still applies each one in turn.
        EXPECT_LE(chain.Layers().size(), layers.size());
        for (int cut = 0; cut < 20; ++cut) {
            std::string input = original;
            // The output of each Block and the final End are appended in order, so only their
            // concatenation is compared, not the length of each block's output.
            TranslationChain::Pass pass(chain, chain.Layers().size());
            std::string got;
            for (std::size_t at = 0; at < input.size();) {
                // Blocks are 1 to 5 bytes, the last clipped to what remains; 20 seeded cuts of the
                // 25 bytes put the block edges in different places.
                const std::size_t size = std::min<std::size_t>(input.size() - at, 1 + random() % 5);
                const std::span<char> out = pass.Block(std::span<char>(input.data() + at, size));
                got.append(out.data(), out.size());
                at += size;
            }
            const std::span<char> tail = pass.End();
            got.append(tail.data(), tail.size());
            ASSERT_EQ(got, expected) << "chain of " << layers.size();
        }
    }
}

// Two byte layers fold into one when the later one changes nothing or replaces all that the
// earlier one put in; a UTF-8 layer after a byte layer stays separate.
TEST(TranslationChain, ATranslationUnderTheSameSettingFoldsIntoTheOneBefore) {
    TranslationChain chain;
    chain.Add(Bytes('#'));
    chain.Add(Bytes(' '));  // '#' is printable: nothing changes
    EXPECT_EQ(chain.Layers(), std::vector<TranslationChain::Layer>({Bytes('#')}));
    chain.Clear();
    chain.Add(Bytes('\t'));
    chain.Add(Bytes('#'));  // every tab is replaced
    EXPECT_EQ(chain.Layers(), std::vector<TranslationChain::Layer>({Bytes('#')}));
    chain.Add(Utf8("#"));
    EXPECT_EQ(chain.Layers().size(), 2u);
}

// The preview of a loaded text is the preview of the whole text, whatever it needs to read.
TEST(LoadedText, PreviewIsThatOfTheWholeText) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string text;
        int n;
        bool readsLess = false;  // the rows lie in the first read
    };
    std::string longLines;
    for (int i = 0; i < 200; ++i) {
        longLines += std::string(20000, static_cast<char>('a' + i % 26)) + "\r\n";
    }
    // 200000 short numbered lines, so a count of 1000 needs rows beyond the first read while a
    // count of 2 fits within it.
    std::string manyLines;
    for (int i = 0; i < 200000; ++i) {
        manyLines += "line " + std::to_string(i) + "\r\n";
    }
    const Case cases[] = {
        {"short", "a\r\nb\r\nc\r\n", 2},
        {"no line end", std::string(300000, 'x'), 2},
        {"lines longer than the first read", longLines, 3},
        {"a count that needs more than the first read", manyLines, 1000},
        {"rows in the first read", manyLines, 2, true},
        {"the last line without an end", "a\r\nb\r\nc", 2},
    };
    for (const Case& c : cases) {
        const LoadedText text = Load(dir.Write("in.txt", c.text));
        MergeOptions options;
        options.linesPerOutput = c.n;
        // The preview built from the file is compared with the one built from the whole text in
        // memory; input rows are compared by their text because they lie in different buffers.
        const Expected<LoadedPreview> loaded = BuildLoadedPreview(text, options);
        const Expected<Preview> whole = BuildPreview(c.text, options);
        ASSERT_TRUE(loaded && whole) << c.name;
        EXPECT_FALSE(loaded.value().cut) << c.name;
        EXPECT_EQ(loaded.value().preview.outputRows, whole.value().outputRows) << c.name;
        ASSERT_EQ(loaded.value().preview.inputRows.size(), whole.value().inputRows.size())
            << c.name;
        for (std::size_t i = 0; i < whole.value().inputRows.size(); ++i) {
            ASSERT_EQ(loaded.value().preview.inputRows[i].str(), whole.value().inputRows[i].str())
                << c.name << " row " << i;
        }
        // Only where the rows lie in the first read does the loaded text stop at exactly
        // kFirstPreviewRead bytes.
        if (c.readsLess) {
            EXPECT_EQ(loaded.value().text.size(), LoadedText::kFirstPreviewRead) << c.name;
        }
    }
}

}  // namespace
}  // namespace tessimor
