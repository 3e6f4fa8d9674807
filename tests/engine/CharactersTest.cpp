// The two ways of counting characters, UTF-8 and Bytes, through the one merge core: padding,
// translation, the preview, and sequences cut by block boundaries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Encoding.h"
#include "engine/base/Expected.h"
#include "engine/base/InputBuffer.h"
#include "engine/base/LineEnds.h"
#include "engine/base/MergeOptions.h"
#include "engine/base/MergeProgress.h"
#include "engine/join/MergeCore.h"
#include "engine/run/BuildPreview.h"
#include "engine/text/Utf8Text.h"
#include "engine/text/Utf8Translation.h"
#include "tests/support/MemorySink.h"
#include "tests/support/ReaderRun.h"

namespace tessimor {
namespace {

// The output of the core on `text` fed in blocks of `block` bytes (0: one block), or the
// failure's message.
std::string Merge(std::string_view text, const MergeOptions& options, bool translate,
                  std::size_t block) {
    MemorySink sink;
    MergeProgress silent;
    CoreSetup setup;
    setup.translate = translate;
    MergeCore core(options, setup, silent);
    core.SetSink(sink);
    const Expected<MergeResult> done = RunCore(core, text, block);
    return done ? sink.bytes() : done.error().message;
}

MergeOptions OneLinePerLine(Encoding encoding) {
    MergeOptions options;
    options.linesPerOutput = 1;
    options.lineEnds = LineEnds::Unix;
    options.encoding = encoding;
    options.translateChar = '#';
    options.translateCharUtf8 = "#";
    return options;
}

// Each text as one line: padded to 6 and translated to "#", under each setting.
TEST(Characters, PaddingAndTranslationFollowTheSetting) {
    struct Case {
        const char* name;
        std::string text;
        std::string utf8Padded, bytesPadded;
        std::string utf8Translated, bytesTranslated;
    };
    const Case cases[] = {
        {"ASCII", "abc", "abc   ", "abc   ", "abc", "abc"},
        {"e acute", "\xc3\xa9", "\xc3\xa9     ", "\xc3\xa9    ", "\xc3\xa9", "##"},
        {"sharp s (second byte 0x9F)", "\xc3\x9f", "\xc3\x9f     ", "\xc3\x9f    ", "\xc3\x9f",
         "##"},
        {"euro", "\xe2\x82\xac", "\xe2\x82\xac     ", "\xe2\x82\xac   ", "\xe2\x82\xac", "###"},
        {"Cyrillic", "\xd0\x96\xd1\x83\xd0\xba", "\xd0\x96\xd1\x83\xd0\xba   ",
         "\xd0\x96\xd1\x83\xd0\xba", "\xd0\x96\xd1\x83\xd0\xba", "######"},
        {"CJK, two columns each", "\xe6\x97\xa5\xe6\x9c\xac", "\xe6\x97\xa5\xe6\x9c\xac  ",
         "\xe6\x97\xa5\xe6\x9c\xac", "\xe6\x97\xa5\xe6\x9c\xac", "######"},
        {"Hangul syllable", "\xed\x95\x9c", "\xed\x95\x9c    ", "\xed\x95\x9c   ", "\xed\x95\x9c",
         "###"},
        {"fullwidth letter", "\xef\xbc\xa1", "\xef\xbc\xa1    ", "\xef\xbc\xa1   ", "\xef\xbc\xa1",
         "###"},
        {"combining accent", "e\xcc\x81", "e\xcc\x81     ", "e\xcc\x81   ", "e\xcc\x81", "e##"},
        {"zero-width joiner",
         "a\xe2\x80\x8d"
         "b",
         "a\xe2\x80\x8d"
         "b    ",
         "a\xe2\x80\x8d"
         "b ",
         "a\xe2\x80\x8d"
         "b",
         "a###b"},
        {"invalid byte 0xFF", "a\xff", "a\xff    ", "a\xff    ", "a#", "a#"},
        {"lone lead byte", "\xc3x", "\xc3x    ", "\xc3x    ", "#x", "#x"},
        {"lead byte at the line's end", "x\xe2\x82", "x\xe2\x82   ", "x\xe2\x82   ", "x##", "x##"},
        {"overlong slash", "\xc0\xaf", "\xc0\xaf    ", "\xc0\xaf    ", "##", "##"},
        {"overlong three bytes", "\xe0\x80\xaf", "\xe0\x80\xaf   ", "\xe0\x80\xaf   ", "###",
         "###"},
        {"encoded surrogate", "\xed\xa0\x80", "\xed\xa0\x80   ", "\xed\xa0\x80   ", "###", "###"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\xf4\x90\x80\x80  ", "\xf4\x90\x80\x80  ", "####",
         "####"},
        {"four-byte character", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80    ", "\xf0\x9f\x98\x80  ",
         "\xf0\x9f\x98\x80", "####"},
        {"C0 controls, DEL and SUB", "a\tb\x01\x7f\x1a", "a\tb\x01\x7f\x1a", "a\tb\x01\x7f\x1a",
         "a#b#\x7f\x1a", "a#b#\x7f\x1a"},
        {"C1 controls", "\xc2\x85x\xc2\x9f", "\xc2\x85x\xc2\x9f   ", "\xc2\x85x\xc2\x9f ", "#x#",
         "##x##"},
        {"first character after C1", "\xc2\xa0", "\xc2\xa0     ", "\xc2\xa0    ", "\xc2\xa0", "##"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = c.text + "\n";
        for (const Encoding encoding : {Encoding::Utf8, Encoding::Bytes}) {
            const bool utf8 = encoding == Encoding::Utf8;
            SCOPED_TRACE(utf8 ? "UTF-8" : "Bytes");
            MergeOptions padded = OneLinePerLine(encoding);
            padded.padToWidth = true;
            padded.minWidth = 6;
            const std::string translated = (utf8 ? c.utf8Translated : c.bytesTranslated) + "\n";
            for (const std::size_t block : {0, 1, 2, 3, 4, 4096}) {
                SCOPED_TRACE("blocks of " + std::to_string(block));
                EXPECT_EQ(Merge(text, padded, false, block),
                          (utf8 ? c.utf8Padded : c.bytesPadded) + "\n");
                EXPECT_EQ(Merge(text, OneLinePerLine(encoding), true, block), translated);
            }
            // The preview's input row is padded the same way.
            const Expected<Preview> preview = BuildPreview(text, padded);
            ASSERT_TRUE(preview.ok());
            ASSERT_EQ(preview.value().inputRows.size(), 1u);
            EXPECT_EQ(preview.value().inputRows[0].str(), utf8 ? c.utf8Padded : c.bytesPadded);
            if (utf8) {
                // The window's translation of its held text gives what the run translates.
                const Expected<InputBuffer> held = TranslateNonPrintingUtf8(text, "#");
                ASSERT_TRUE(held.ok());
                EXPECT_EQ(held.value().view(), translated);
            }
        }
    }
}

// The replacement is one character of any length: the text grows or shrinks, and padding
// counts the translated text's columns.
TEST(Characters, ReplacementOfSeveralBytes) {
    MergeOptions options = OneLinePerLine(Encoding::Utf8);
    options.translateCharUtf8 = "\xc2\xb7";  // U+00B7 middle dot
    const std::string text = "a\tb\xff\xc2\x85\r\nc\n";
    for (const std::size_t block : {0, 1, 2, 3, 4096}) {
        SCOPED_TRACE(block);
        EXPECT_EQ(Merge(text, options, true, block),
                  "a\xc2\xb7"
                  "b\xc2\xb7\xc2\xb7\nc\n");
    }
    MergeOptions padded = options;
    padded.padToWidth = true;
    padded.minWidth = 7;
    EXPECT_EQ(Merge(text, padded, true, 0),
              "a\xc2\xb7"
              "b\xc2\xb7\xc2\xb7  \nc      \n");
    // A replacement of two columns.
    options.translateCharUtf8 = "\xe3\x80\x80";
    padded.translateCharUtf8 = options.translateCharUtf8;
    EXPECT_EQ(Merge("\x01\x02\n", padded, true, 1), "\xe3\x80\x80\xe3\x80\x80   \n");
    // Under Bytes the replacement is one byte, and the length never changes.
    MergeOptions bytes = OneLinePerLine(Encoding::Bytes);
    bytes.translateChar = '\xb7';
    EXPECT_EQ(Merge(text, bytes, true, 0),
              "a\xb7"
              "b\xb7\xb7\xb7\nc\n");
}

// A replacement that is a line end makes new lines, under UTF-8 in the core itself.
TEST(Characters, ReplacementByALineEnd) {
    MergeOptions options = OneLinePerLine(Encoding::Utf8);
    options.translateCharUtf8 = std::string(1, '\n');
    for (const std::size_t block : {0, 1, 2, 4096}) {
        SCOPED_TRACE(block);
        EXPECT_EQ(Merge("a\tb\xc2\x80"
                        "c\n",
                        options, true, block),
                  "a\nb\nc\n");
    }
}

// The limit of a line counts bytes under both settings, padding or not; under UTF-8 a line of
// 32767 bytes and few columns is padded beyond it.
TEST(Characters, LineLimitCountsBytes) {
    std::string cjk;
    while (cjk.size() + 3 <= 32767) {
        cjk += "\xe6\x97\xa5";
    }
    cjk += "x";  // 32767 bytes, 10922 characters of two columns and one of one
    ASSERT_EQ(cjk.size(), 32767u);
    MergeOptions options = OneLinePerLine(Encoding::Utf8);
    options.padToWidth = true;
    options.minWidth = 32767;
    const std::string out = Merge(cjk + "\n", options, false, 4096);
    EXPECT_EQ(out, cjk + std::string(32767 - 21845, ' ') + "\n");
    EXPECT_EQ(Merge(cjk + "y\n", options, false, 0),
              "input line 1 has 32768 bytes, more than the 32767 a line may have");
}

TEST(Characters, ColumnsOfText) {
    struct Case {
        const char* text;
        std::size_t columns;
    };
    const Case cases[] = {
        {"", 0},
        {"plain ASCII text of more than sixteen bytes", 43},
        {"sixteen bytes!!!\xc3\xa9", 17},
        {"\xe2\x80\x8b\xe2\x80\x8c\xe2\x80\x8d", 0},  // zero-width space and joiners
        {"\xe2\x83\x9d", 0},                          // an enclosing mark (Me)
        {"\x01\x1b\x7f", 3},                          // control characters count one
        {"\xe3\x80\x80\xef\xbf\xa5", 4},              // ideographic space, fullwidth yen
        {"\xe1\x84\x80\xe1\x85\xa1", 3},              // a leading jamo (wide), a vowel jamo
        // ASCII runs between characters, across 16-byte pieces; a character and an invalid
        // byte at each end; a sequence cut short, a surrogate and an overlong form.
        {"\xe4\xb8\xad seventeen bytes!!\xe4\xb8\xad and so on, past 32\xff", 42},
        {"\xf0\x9f\x98\x80x\xcc\x81\xe4\xb8", 5},
        {"\xed\xa0\x80\xe0\x80\x80"
         "ab",
         8},
        // Invalid bytes count one each, wherever they stand among ASCII runs and sequences.
        {"ab\xe9"
         "cd\xff"
         "ef\x80",
         9},
        {"\xe9\xe3\x80\x80\xc3", 4},  // a lone lead, an ideographic space, a cut sequence
        {"\xf0\x9f\x98x caf\xc3\xa9 and seventeen more bytes \xa0", 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utf8Columns(c.text), c.columns);
        // Told which bytes are from 0x80 on (and some others, which it skips), the count is
        // the same.
        const std::string_view text(c.text);
        if (text.size() <= 128) {
            std::uint64_t high[2] = {0, 0};
            std::uint64_t more[2] = {0, 0};
            for (std::size_t i = 0; i < text.size(); ++i) {
                const std::uint64_t bit = std::uint64_t{1} << (i % 64);
                high[i / 64] |= static_cast<unsigned char>(text[i]) >= 0x80 ? bit : 0;
                more[i / 64] |= static_cast<unsigned char>(text[i]) >= 0x80 || i % 3 == 0 ? bit : 0;
            }
            EXPECT_EQ(Utf8ColumnsMarked(text, high), c.columns);
            EXPECT_EQ(Utf8ColumnsMarked(text, more), c.columns);
        }
    }
    EXPECT_EQ(FirstUtf8Character("\xc2\xb7x"), "\xc2\xb7");
    EXPECT_EQ(FirstUtf8Character("\xffx"), "\xff");
    EXPECT_EQ(FirstUtf8Character(""), "");
}

TEST(Characters, TranslationOfTheHeldTextReportsProgress) {
    std::vector<std::int64_t> reports;
    const std::string text = std::string(125, '\x01') + std::string(125, 'a');
    const Expected<InputBuffer> done = TranslateNonPrintingUtf8(
        text, "\xc2\xb7", [&](std::int64_t position) { reports.push_back(position); });
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(done.value().size(), 125u * 2 + 125u);
    EXPECT_EQ(reports, (std::vector<std::int64_t>{100, 200}));
}

}  // namespace
}  // namespace tessimor
