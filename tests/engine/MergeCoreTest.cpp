#include "engine/join/MergeCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/base/Encoding.h"
#include "engine/base/Expected.h"
#include "engine/base/GroupBy.h"
#include "engine/base/InputBuffer.h"
#include "engine/base/LineEnds.h"
#include "engine/base/MergeOptions.h"
#include "engine/base/MergeProgress.h"
#include "engine/grouping/Grouping.h"
#include "engine/input/BlockReader.h"
#include "engine/join/WindowJoin.h"
#include "engine/output/DeriveOutputName.h"
#include "engine/output/OutputSink.h"
#include "engine/run/BuildPreview.h"
#include "engine/run/RunMerge.h"
#include "engine/text/TranslateNonPrinting.h"
#include "engine/text/Utf8Translation.h"
#include "tests/support/MemorySink.h"
#include "tests/support/ReaderRun.h"
#include "tests/support/RecordingProgress.h"

namespace tessimor {
namespace {

// What one pass gave: the bytes, the counts and the progress reports, or the failure.
struct Pass {
    bool ok = false;
    std::string bytes;
    MergeResult result;
    std::string log;
    std::int64_t reports = 0;
    EngineError::Kind kind{};
    std::string message;
};

// A line too long that crosses a block fails before its whole length is known: the message
// names the same line, with "more than 32767" for its length.
std::string WithoutLength(const std::string& message) {
    static const std::regex kKnown("has [0-9]+ bytes, more than the 32767 a line may have");
    return std::regex_replace(message, kKnown,
                              "has more than 32767 bytes, the most a line may have");
}

bool operator==(const Pass& a, const Pass& b) {
    return a.ok == b.ok && a.bytes == b.bytes && a.result.linesIn == b.result.linesIn &&
           a.result.linesOut == b.result.linesOut &&
           a.result.stoppedAtCap == b.result.stoppedAtCap && a.log == b.log &&
           a.reports == b.reports && a.kind == b.kind &&
           WithoutLength(a.message) == WithoutLength(b.message);
}

std::ostream& operator<<(std::ostream& out, const Pass& p) {
    return out << (p.ok ? "ok " : "failed ") << p.message << " in " << p.result.linesIn << " out "
               << p.result.linesOut << (p.result.stoppedAtCap ? " cap" : "") << " bytes "
               << p.bytes.size() << " log " << p.log;
}

// Feeds `text` to a core in blocks of `blockSize` bytes (0: the whole text as one block), or,
// with `reader`, streams it as the batch command does, read in such blocks by a BlockReader
// in that mode (with output blocks of about that size too, so that a thread writing behind has
// many blocks to take).
Pass RunInBlocks(std::string_view text, const MergeOptions& options, std::size_t blockSize,
                 CoreSetup setup = {}, std::optional<ReadAhead> reader = std::nullopt) {
    MemorySink sink;
    RecordingProgress progress;
    if (reader) {
        setup.expectedInput = blockSize == 0 ? text.size() : blockSize;
    }
    MergeCore core(options, setup, progress);
    core.SetSink(sink);
    Pass pass;
    const Expected<MergeResult> result = RunCore(core, text, blockSize, reader);
    pass.bytes = sink.bytes();
    pass.log = progress.log;
    pass.reports = progress.lines;
    pass.ok = result.ok();
    if (result) {
        pass.result = result.value();
    } else {
        pass.kind = result.error().kind;
        pass.message = result.error().message;
    }
    return pass;
}

MergeOptions Options(int n, bool space, bool pad, int width,
                     LineEnds lineEnds = LineEnds::Windows) {
    MergeOptions o;
    o.linesPerOutput = static_cast<std::int16_t>(n);
    o.spaceBetween = space;
    o.padToWidth = pad;
    o.minWidth = static_cast<std::int16_t>(width);
    o.lineEnds = lineEnds;
    return o;
}

std::string Repeat(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += line;
    }
    return text;
}

// Options for a grouping other than by count; the rest as Options gives them.
MergeOptions Grouped(GroupBy by, std::string pattern, bool space = true,
                     LineEnds lineEnds = LineEnds::Automatic) {
    MergeOptions o = Options(2, space, false, 0, lineEnds);
    o.groupBy = by;
    o.groupPattern = std::move(pattern);
    return o;
}

// Records of one to five lines under a dated first line, as a log has them.
std::string LogRecords(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "2026-01-" + std::to_string(10 + i % 20) + " record " + std::to_string(i) + "\n";
        for (int j = 0; j < i % 5; ++j) {
            text += "\tat frame " + std::to_string(j) + "\n";
        }
    }
    return text;
}

// Wherever the blocks are cut (before, inside or after a CR LF pair, inside a line or its
// padding, at a 32767-byte line, at the cap, at the end), the pass gives exactly what the whole
// text as one block gives, and that is what RunMerge gives.
TEST(MergeCore, BlockBoundariesChangeNothing) {
    struct Case {
        const char* name;
        std::string text;
        MergeOptions options;
        bool translate = false;
    };
    const std::string longest(32767, 'x');
    MergeOptions dashes = Options(3, true, true, 6);
    dashes.separator = "--";
    MergeOptions wide = Options(3, true, false, 0);
    wide.separator = std::string(70000, '+');
    const Case cases[] = {
        {"pairs with space", "a\r\nb\r\nc\r\n", Options(2, true, false, 0)},
        {"filler padded", "ab\r\ncd", Options(3, false, true, 5)},
        {"lone CR and CR CR LF", "x\ry\r\r\nz\r\n\r", Options(2, true, false, 0)},
        {"lone LF is text", "a\nb\r\nc\n", Options(1, false, false, 0)},
        {"ends with CR", "a\r\nb\r", Options(2, true, false, 0)},
        {"ends with CR LF", "a\r\nb\r\n", Options(1, true, true, 3)},
        {"no line end", "just text", Options(4, true, true, 12)},
        {"separator of two", "ab\r\ncd\r\nef\r\ngh\r\n", dashes},
        {"separator longer than a block", "a\r\nb\r\nc\r\nd\r\n", wide},
        {"longest line", "a\r\n" + longest + "\r\nb\r\n", Options(2, true, false, 0)},
        {"longest line last, padded", "a\r\n" + longest, Options(2, false, true, 32767)},
        {"line one too long", "a\r\n" + longest + "y\r\nb\r\n", Options(1, true, false, 0)},
        {"last line too long", "a\r\n" + longest + "yz", Options(1, true, false, 0)},
        {"unix: longest line with CR LF", longest + "\r\n" + longest + "\n",
         Options(1, false, false, 0, LineEnds::Unix)},
        {"unix: one too long", "a\n" + longest + "y\r\n",
         Options(1, false, false, 0, LineEnds::Unix)},
        {"unix: CR is text", "a\rb\r\n\r\r\nc\r", Options(2, true, false, 0, LineEnds::Unix)},
        {"automatic reads LF", "abc\ndef\r\n", Options(1, true, false, 0, LineEnds::Automatic)},
        {"automatic reads CR", "abc\r\ndef\n", Options(1, true, false, 0, LineEnds::Automatic)},
        {"automatic without line end", "abc", Options(2, true, false, 0, LineEnds::Automatic)},
        {"cap reached with text left", Repeat("x\r\n", 100001), Options(1, false, false, 0)},
        {"cap filled exactly", Repeat("x\r\n", 99999), Options(1, false, false, 0)},
        {"cap exactly, then a lone LF", Repeat("x\r", 99999) + "\n", Options(1, false, false, 0)},
        {"cap, then a line too long", Repeat("x\r\n", 99999) + longest + "z",
         Options(1, false, false, 0)},
        {"translated as it passes", "t\tab\x01\r\n\xe9\x1a\x7f\r\n\n", Options(2, true, true, 4),
         true},
        // Lines of ASCII alone (translated and padded as they are copied) among lines with
        // characters, C1 controls, invalid bytes and a sequence cut by the input's end.
        {"ascii and other lines, translated and padded",
         Repeat("ab\tc\r\nplain\r\n", 3) + "\xc3\xa9t\xc3\xa9\r\nx\xc2\x85y\x01\r\n" +
             Repeat("a\x1b\r\n", 4) + "\xe4\xb8\xad\xe4\xb8\xad\r\n\xff\x01z\r\nend\xe2\x82",
         Options(3, true, true, 6), true},
        {"ascii and other lines, padded", Repeat("abc\r\n\xe4\xb8\xad\r\n\xc3\xa9\xff\r\n", 5),
         Options(2, true, true, 5)},
        {"records at a start line", LogRecords(300), Grouped(GroupBy::Start, "^\\d{4}-")},
        {"records at an end line, CR LF", Repeat("a\r\nb \\\r\nc\r\n", 40),
         Grouped(GroupBy::End, "(?<!\\\\)$", false)},
        {"paragraphs with blank runs", Repeat("\r\n \t\r\nsome\r\ntext\r\n", 30) + "last",
         Grouped(GroupBy::Paragraphs, "")},
        {"one group over many blocks", Repeat("line of text\n", 20000),
         Grouped(GroupBy::Start, "^never")},
        {"start, translated before matching", Repeat("a\tb\r\nc\x01\r\n", 20),
         Grouped(GroupBy::Start, "^a b"), true},
        {"start at the cap", Repeat(">x\n", 100001), Grouped(GroupBy::Start, "^>")},
        {"paragraphs at the cap, then blank lines", Repeat("p\n\n", 99999) + Repeat("\n", 9),
         Grouped(GroupBy::Paragraphs, "")},
        {"end: the longest line crossing blocks", "x\n" + longest + "\nEND\ny",
         Grouped(GroupBy::End, "^END$")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoreSetup setup;
        setup.translate = c.translate;
        const Pass whole = RunInBlocks(c.text, c.options, 0, setup);

        // One block is what RunMerge gives on the (translated) buffer.
        std::string translated = c.text;
        if (c.translate && c.options.encoding == Encoding::Utf8) {
            Expected<InputBuffer> done =
                TranslateNonPrintingUtf8(c.text, c.options.translateCharUtf8);
            ASSERT_TRUE(done.ok());
            translated = std::string(done.value().view());
        } else if (c.translate) {
            TranslateNonPrinting(std::span<char>(translated.data(), translated.size()), ' ');
        }
        MemorySink sink;
        RecordingProgress progress;
        std::int64_t total = 0;
        const Expected<MergeResult> run = RunMerge(translated, c.options, sink, total, progress);
        ASSERT_EQ(run.ok(), whole.ok) << whole;
        EXPECT_EQ(sink.bytes(), whole.bytes);
        if (run) {
            EXPECT_EQ(run.value().linesIn, whole.result.linesIn);
            EXPECT_EQ(run.value().linesOut, whole.result.linesOut);
            EXPECT_EQ(run.value().stoppedAtCap, whole.result.stoppedAtCap);
        } else {
            EXPECT_EQ(run.error().message, whole.message);
        }

        for (const std::size_t block : {1, 2, 3, 7, 4096}) {
            SCOPED_TRACE("blocks of " + std::to_string(block));
            EXPECT_EQ(RunInBlocks(c.text, c.options, block, setup), whole);
            // Read ahead on a thread or read when asked for, the input gives the same pass (a
            // long text only in larger blocks: each block is a hand-over between the threads).
            if (block < 4096 && c.text.size() > 8192) {
                continue;
            }
            for (const ReadAhead mode : {ReadAhead::Always, ReadAhead::Never}) {
                SCOPED_TRACE(mode == ReadAhead::Always ? "read ahead" : "read when asked");
                EXPECT_EQ(RunInBlocks(c.text, c.options, block, setup, mode), whole);
            }
        }
    }
}

// A reproducible UTF-8 text with what the UTF-8 rules tell apart: ASCII and its controls,
// characters of two to four bytes (wide, combining), C1 controls, invalid bytes, a surrogate,
// an overlong form and sequences cut short, in lines of 0 to `longest` bytes.
std::string RandomUtf8Lines(std::uint64_t seed, std::size_t lines, std::size_t longest) {
    static const char* const kPieces[] = {"a",
                                          "b",
                                          "c",
                                          "d",
                                          " ",
                                          "\t",
                                          "\x01",
                                          "\x7f",
                                          "\x1a",
                                          "\xc3\xa9",
                                          "\xe4\xb8\xad",
                                          "\xf0\x9f\x98\x80",
                                          "\xcc\x81",
                                          "\xe2\x80\x8b",
                                          "\xc2\x85",
                                          "\xc2\x9f",
                                          "\xc2\xa0",
                                          "\xff",
                                          "\x80",
                                          "\xe4\xb8",
                                          "\xf0\x9f\x98",
                                          "\xc3",
                                          "\xed\xa0\x80",
                                          "\xe0\x80\x80",
                                          "\xf4\x90\x80\x80"};
    static const char* const kEnds[] = {"\r\n", "\r\n", "\n", "\r", "\r\r\n"};
    std::string text;
    const auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return seed >> 33;
    };
    for (std::size_t i = 0; i < lines; ++i) {
        const std::size_t length = next() % (longest + 1);
        std::string line;
        while (line.size() < length) {
            // Mostly ASCII, as text is, with long enough runs for whole windows.
            const auto pick = next() % 40;
            line += pick < 25 ? kPieces[pick % 4] : kPieces[4 + pick % 21];
        }
        text += line + kEnds[next() % 5];
    }
    return text;
}

// Translated by the UTF-8 rules on the way, a stream gives the bytes of its whole text
// translated first, whatever its blocks (a sequence cut by a block's edge, the first and last
// lines of a block), for each way of the vector join: a character or a C1 control across a
// 64-byte window's edge, an ASCII run over many windows, invalid bytes, wide characters padded
// to a width, a line that the translation brings under the classic limit or keeps over it.
TEST(MergeCore, Utf8TranslationOnTheWayIsThatOfTheWholeText) {
    const std::string mixed = RandomUtf8Lines(5, 250, 150);
    // A character at each place around a window's edge, wherever the join's windows begin.
    std::string edges;
    for (const char* piece : {"\xe4\xb8\xad", "\xf0\x9f\x98\x80", "\xc2\x85", "\xe4\xb8", "\xff"}) {
        for (std::size_t before = 56; before < 72; ++before) {
            edges += std::string(before, 'a') + piece + std::string(90, 'b') + "\r\n";
        }
    }
    // Each character 65 bytes after the last: one byte further on in its window each time, so
    // that it begins at every byte of a window (its last one too) and crosses every edge.
    std::string everyByte = "x\r\n";
    for (const std::string piece : {"\xc3\xa9", "\xe4\xb8\xad", "\xf0\x9f\x98\x80", "\xc2\x85"}) {
        for (int i = 0; i < 64; ++i) {
            everyByte += std::string(65 - piece.size(), 'a') + piece;
        }
        everyByte += "\r\n";
    }
    // 32766 bytes and a C1 control: 32767 once translated; with a character, one over.
    const std::string shrinks = "x\r\n" + std::string(32766, 'x') + "\xc2\x85\r\ny\r\n";
    const std::string over = "x\r\n" + std::string(32767, 'x') + "\xc3\xa9\r\ny\r\n";
    MergeOptions tab = Options(9, true, false, 0);
    tab.separator = "\t";
    MergeOptions classic = Options(2, true, true, 10);
    classic.classicLimits = true;
    struct Case {
        const char* name;
        const std::string& text;
        MergeOptions options;
    };
    const Case cases[] = {
        {"one a line", mixed, Options(1, false, false, 0)},
        {"three, padded", mixed, Options(3, true, true, 80)},
        {"groups for the vector join", mixed, Options(256, true, false, 0)},
        {"nothing between", mixed, Options(64, false, false, 0)},
        {"a tab between", mixed, tab},
        {"unix", mixed, Options(100, true, false, 0, LineEnds::Unix)},
        {"automatic, padded", mixed, Options(2, true, true, 30, LineEnds::Automatic)},
        {"start lines", mixed, Grouped(GroupBy::Start, "^[ab]")},
        {"paragraphs", mixed, Grouped(GroupBy::Paragraphs, "")},
        {"window edges", edges, Options(200, true, false, 0)},
        {"window edges, padded", edges, Options(5, true, true, 120)},
        {"a character at every byte of a window", everyByte, Options(200, true, false, 0)},
        {"shrinks under the classic limit", shrinks, classic},
        {"stays over the classic limit", over, classic},
        {"over the limit, streamed", over, Options(2, true, true, 10)},
    };
    const WindowJoinWay ways[] = {WindowJoinWay::Plain, WindowJoinWay::Baseline,
                                  WindowJoinWay::Avx2, WindowJoinWay::Avx512};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MergeOptions options = c.options;
        options.encoding = Encoding::Utf8;
        options.translateCharUtf8 = ".";
        Expected<InputBuffer> translated = TranslateNonPrintingUtf8(c.text, ".");
        ASSERT_TRUE(translated.ok());
        MergeOptions asTranslated = options;
        const Pass whole = RunInBlocks(translated.value().view(), asTranslated, 0);
        CoreSetup setup;
        setup.translate = true;
        for (const WindowJoinWay way : ways) {
            UseWindowJoin(way);
            SCOPED_TRACE(static_cast<int>(way));
            for (const std::size_t block : {0, 1, 2, 3, 5, 63, 64, 65, 127, 4096, 65536}) {
                if (block != 0 && block < 63 && c.text.size() > 25000) {
                    continue;  // the long lines alone: blocks of a few bytes add nothing there
                }
                SCOPED_TRACE("blocks of " + std::to_string(block));
                const Pass pass = RunInBlocks(c.text, options, block, setup);
                EXPECT_EQ(pass, whole);
                if (block == 0 || block == 65536) {
                    EXPECT_EQ(pass.message, whole.message);  // the line's length too
                }
            }
        }
    }
    UseWindowJoin(WindowJoinWay::Best);
}

// Lines padded to a width in groups long enough for the padded join give, in every way of it and
// whatever the blocks, what blocks of one byte give (there every line goes by the line rules):
// lines across 64-byte windows, of exactly the width, wider, of 127 and 128 bytes, tabs, wide and
// combining characters (padded past the bytes a line's stores hold), invalid bytes, C1 controls,
// a character across the 64th byte of a line, CR LF, LF and lone CR line ends, with and without
// translation by either rule.
TEST(MergeCore, PaddedLinesAreThoseOfTheLineRules) {
    const std::string mixed = RandomUtf8Lines(11, 300, 140);
    std::string edges;
    for (const char* piece : {"\xe4\xb8\xad", "\xcc\x81", "\xc3", "\xff", "\xc2\x85", "\t"}) {
        for (const std::size_t before : {0, 1, 62, 63, 64, 79, 80, 124, 125, 126, 127}) {
            edges += std::string(before, 'a') + piece + "\r\n";
            edges += std::string(before, 'b') + piece + "z\r\n";
        }
    }
    std::string marks;  // characters of no width: more padding than a line's bytes
    for (const std::size_t count : {1, 30, 40, 63}) {
        std::string line;
        for (std::size_t i = 0; i < count; ++i) {
            line += "\xcc\x81";
        }
        marks += line + "\r\n" + line + "\xe4\xb8\xad\r\n";
    }
    MergeOptions none = Options(12, true, true, 100);
    none.separator = "";
    struct Case {
        const char* name;
        const std::string& text;
        MergeOptions options;
    };
    const Case cases[] = {
        {"width 80, space", mixed, Options(9, true, true, 80)},
        {"widest, nothing between", mixed, Options(8, false, true, 127)},
        {"width 1", mixed, Options(300, true, true, 1)},
        {"unix", mixed, Options(16, true, true, 64, LineEnds::Unix)},
        {"automatic", mixed, Options(10, true, true, 80, LineEnds::Automatic)},
        {"an empty separator", mixed, none},
        {"at the windows' edges", edges, Options(9, true, true, 80)},
        {"at the windows' edges, widest", edges, Options(8, true, true, 127)},
        {"characters of no width", marks, Options(8, true, true, 127)},
        {"characters of no width, width 100", marks, Options(9, false, true, 100)},
    };
    const WindowJoinWay ways[] = {WindowJoinWay::Plain, WindowJoinWay::Baseline,
                                  WindowJoinWay::Avx2, WindowJoinWay::Avx512};
    for (const Case& c : cases) {
        for (const Encoding encoding : {Encoding::Utf8, Encoding::Bytes}) {
            for (const bool translate : {false, true}) {
                SCOPED_TRACE(std::string(c.name) +
                             (encoding == Encoding::Utf8 ? ", UTF-8" : ", bytes") +
                             (translate ? ", translated" : ""));
                MergeOptions options = c.options;
                options.encoding = encoding;
                options.translateChar = '.';
                options.translateCharUtf8 = ".";
                CoreSetup setup;
                setup.translate = translate;
                UseWindowJoin(WindowJoinWay::Best);
                const Pass lineByLine = RunInBlocks(c.text, options, 1, setup);
                ASSERT_TRUE(lineByLine.ok) << lineByLine;
                for (const WindowJoinWay way : ways) {
                    UseWindowJoin(way);
                    SCOPED_TRACE(static_cast<int>(way));
                    for (const std::size_t block : {0, 129, 130, 200, 4096}) {
                        SCOPED_TRACE("blocks of " + std::to_string(block));
                        EXPECT_EQ(RunInBlocks(c.text, options, block, setup), lineByLine);
                    }
                }
            }
        }
    }
    UseWindowJoin(WindowJoinWay::Best);
}

TEST(MergeCore, FailuresNameTheLineAndItsLength) {
    const std::string text = "a\r\nb\r\n" + std::string(40000, 'x') + "\r\nc\r\n";
    for (const std::size_t block : {0, 1, 4096, 65536}) {
        SCOPED_TRACE(block);
        const Pass pass = RunInBlocks(text, Options(2, true, false, 0), block);
        EXPECT_FALSE(pass.ok);
        EXPECT_EQ(pass.kind, EngineError::Kind::SegmentTooLong);
        // Seen whole in one block, the line's length is known; a line that crosses a block
        // fails as soon as it passes the limit.
        EXPECT_EQ(pass.message, block == 0 || block == 65536
                                    ? "input line 3 has 40000 bytes, more than the 32767 "
                                      "a line may have"
                                    : "input line 3 has more than 32767 bytes, the most a "
                                      "line may have");
    }
}

// An input without line ends that never ends fails once its line passes the limit, however it
// is cut, in each line-end setting and in both scan modes; at the limit it is still a line.
TEST(MergeCore, AnEndlessLineFailsOnceItPassesTheLimit) {
    for (const LineEnds ends : {LineEnds::Windows, LineEnds::Unix, LineEnds::Automatic}) {
        for (const ScanMode mode : {ScanMode::Remainder, ScanMode::Stop}) {
            for (const std::size_t block : {std::size_t{1000}, std::size_t{1} << 20}) {
                SCOPED_TRACE(std::to_string(static_cast<int>(ends)) + " " +
                             std::to_string(static_cast<int>(mode)) + " " + std::to_string(block));
                const MergeOptions options = Options(1, true, false, 0, ends);
                CoreSetup setup;
                setup.mode = mode;
                MemorySink sink;
                RecordingProgress progress;
                MergeCore core(options, setup, progress);
                core.SetSink(sink);
                ASSERT_TRUE(core.Start().ok());
                const std::string zeros(block, '\0');
                std::size_t fed = 0;
                Status status;
                while (status.ok() && fed < (std::size_t{1} << 24)) {
                    status = core.Feed(zeros);
                    fed += block;
                }
                ASSERT_FALSE(status.ok());
                EXPECT_LE(fed, std::max<std::size_t>(block, 32768 + block));
                EXPECT_EQ(status.error().message,
                          "input line 1 has more than 32767 bytes, the most a line may have");
            }
        }
    }
    // 32767 bytes in pieces, and under Unix line ends a CR before the LF, are still a line.
    const std::string longest(32767, 'x');
    for (const std::size_t block : {1, 4096}) {
        EXPECT_TRUE(RunInBlocks(longest, Options(1, true, false, 0), block).ok);
        EXPECT_TRUE(
            RunInBlocks(longest + "\r\n", Options(1, true, false, 0, LineEnds::Unix), block).ok);
    }
}

// Each line-end setting on the texts that tell them apart: the run's bytes and counts, and the
// preview's rows (cut the same way, without the last line when it has no line end).
TEST(MergeCore, LineEndSettingsCutAndEndLines) {
    struct Expect {
        std::string output;
        int lines;  // lines in = lines out (N = 1)
        int previewRows;
    };
    struct Case {
        const char* name;
        std::string text;
        Expect windows, unix, automatic;
    };
    const Case cases[] = {
        {"LF only", "a\nb\nc\n", {"a\nb\nc\n\r\n", 1, 0}, {"a\nb\nc\n", 3, 3}, {"a\nb\nc\n", 3, 3}},
        {"CR LF", "a\r\nb\r\n", {"a\r\nb\r\n", 2, 2}, {"a\nb\n", 2, 2}, {"a\r\nb\r\n", 2, 2}},
        {"lone CR", "a\rb\r", {"a\r\nb\r\n", 2, 2}, {"a\rb\r\n", 1, 0}, {"a\r\nb\r\n", 2, 2}},
        {"CR CR LF",
         "a\r\r\nb",
         {"a\r\n\r\nb\r\n", 3, 2},
         {"a\r\nb\n", 2, 1},
         {"a\r\n\r\nb\r\n", 3, 2}},
        {"CR at the end", "a\r", {"a\r\n", 1, 1}, {"a\r\n", 1, 0}, {"a\r\n", 1, 1}},
        {"LF before CR",
         "a\nb\rc\n",
         {"a\nb\r\nc\n\r\n", 2, 1},
         {"a\nb\rc\n", 2, 2},
         {"a\nb\rc\n", 2, 2}},
        {"no line end", "abc", {"abc\r\n", 1, 0}, {"abc\n", 1, 0}, {"abc\r\n", 1, 0}},
        {"empty LF lines", "\n\n", {"\n\n\r\n", 1, 0}, {"\n\n", 2, 2}, {"\n\n", 2, 2}},
        {"empty CR LF lines", "\r\n\r\n", {"\r\n\r\n", 2, 2}, {"\n\n", 2, 2}, {"\r\n\r\n", 2, 2}},
    };
    for (const Case& c : cases) {
        for (const auto& [setting, expect] :
             {std::pair{LineEnds::Windows, c.windows}, std::pair{LineEnds::Unix, c.unix},
              std::pair{LineEnds::Automatic, c.automatic}}) {
            SCOPED_TRACE(std::string(c.name) + ", setting " +
                         std::to_string(static_cast<int>(setting)));
            const MergeOptions options = Options(1, true, false, 0, setting);
            MemorySink sink;
            RecordingProgress progress;
            std::int64_t total = 0;
            const Expected<MergeResult> run = RunMerge(c.text, options, sink, total, progress);
            ASSERT_TRUE(run.ok());
            EXPECT_EQ(sink.bytes(), expect.output);
            EXPECT_EQ(run.value().linesIn, expect.lines);
            EXPECT_EQ(run.value().linesOut, expect.lines);

            const Expected<Preview> preview = BuildPreview(c.text, options);
            ASSERT_TRUE(preview.ok());
            EXPECT_EQ(preview.value().inputRows.size(),
                      static_cast<std::size_t>(expect.previewRows));
            ASSERT_EQ(preview.value().outputRows.size(),
                      static_cast<std::size_t>(expect.previewRows));
            const std::string_view end = OutputLineEnd(ResolveLineEnds(setting, c.text));
            std::size_t at = 0;
            for (const std::string& row : preview.value().outputRows) {
                EXPECT_EQ(sink.bytes().substr(at, row.size() + end.size()), row + std::string(end));
                at += row.size() + end.size();
            }
        }
    }
}

TEST(MergeCore, ReadWithShowsTheResolvedConvention) {
    struct Case {
        const char* text;
        LineEnds expected;
    };
    const Case cases[] = {{"ab\ncd\r\n", LineEnds::Unix},
                          {"ab\r\ncd\n", LineEnds::Windows},
                          {"ab", LineEnds::Windows}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ResolveLineEnds(LineEnds::Automatic, c.text), c.expected);
        MemorySink sink;
        MergeProgress silent;
        MergeOptions options = Options(1, true, false, 0, LineEnds::Automatic);
        MergeCore core(options, {}, silent);
        core.SetSink(sink);
        ASSERT_TRUE(core.Start().ok());
        for (const char* p = c.text; *p != '\0'; ++p) {
            ASSERT_TRUE(core.Feed(std::string_view(p, 1)).ok());
        }
        EXPECT_EQ(core.ReadWith(), c.expected);
    }
}

// The preview stops after its rows; the input rows it gives view the buffer.
TEST(MergeCore, PreviewRowsViewTheBufferAndFollowTheSeparator) {
    MergeOptions options = Options(2, true, true, 3, LineEnds::Unix);
    options.separator = "|";
    const std::string text = Repeat("ab\n", 60);
    const Expected<Preview> preview = BuildPreview(text, options);
    ASSERT_TRUE(preview.ok());
    ASSERT_EQ(preview.value().outputRows.size(), 20u);
    EXPECT_EQ(preview.value().inputRows.size(), 40u);
    EXPECT_EQ(preview.value().outputRows[0], "ab |ab ");
    EXPECT_EQ(preview.value().inputRows[1].text.data(), text.data() + 3);
    EXPECT_EQ(preview.value().inputRows[1].str(), "ab ");
}

// Each grouping on the inputs that tell its rules apart: the bytes written and the counts.
TEST(MergeCore, GroupingsEndOutputLinesWhereTheirRuleSays) {
    struct Case {
        const char* name;
        std::string text;
        MergeOptions options;
        std::string output;
        int linesIn;
        int linesOut;
        bool translate = false;
    };
    MergeOptions bytesStart = Grouped(GroupBy::Start, "^.\\d");
    bytesStart.encoding = Encoding::Bytes;
    MergeOptions combined = Grouped(GroupBy::Start, "^H");
    combined.separator = "--";
    combined.padToWidth = true;
    combined.minWidth = 4;
    MergeOptions padded = Grouped(GroupBy::End, "^ab$");
    padded.padToWidth = true;
    padded.minWidth = 5;
    MergeOptions bytesTranslated = Grouped(GroupBy::End, "^a b$");
    bytesTranslated.encoding = Encoding::Bytes;
    const Case cases[] = {
        {"start: log records", "2026-01-01 a\n  at x\n  at y\n2026-01-02 b\nc\n",
         Grouped(GroupBy::Start, "^\\d{4}-\\d\\d-\\d\\d "),
         "2026-01-01 a   at x   at y\n2026-01-02 b c\n", 5, 2},
        {"start: lines before the first match", "pre\nmore\n>s1\nACG\n>s2\nTT\n",
         Grouped(GroupBy::Start, "^>", false), "premore\n>s1ACG\n>s2TT\n", 6, 3},
        {"start: every line matches", ">a\n>b\n", Grouped(GroupBy::Start, "^>"), ">a\n>b\n", 2, 2},
        {"start: empty lines belong to their record", "x\n\n>y\n\n", Grouped(GroupBy::Start, "^>"),
         "x \n>y \n", 4, 2},
        {"start: never matches, last line without line end", "a\nb\nc",
         Grouped(GroupBy::Start, "^zzz"), "a b c\n", 3, 1},
        {"start: (?i)", "ERROR a\nb\nerror c\n", Grouped(GroupBy::Start, "(?i)^error"),
         "ERROR a b\nerror c\n", 3, 2},
        {"start: UTF-8 characters, an invalid byte matches none",
         "\xc3\xa9"
         "1\n\xff"
         "2\nx\n",
         Grouped(GroupBy::Start, "^.\\d"),
         "\xc3\xa9"
         "1 \xff"
         "2 x\n",
         3, 1},
        {"start: bytes",
         "\xc3\xa9"
         "1\n\xff"
         "2\nx\n",
         bytesStart,
         "\xc3\xa9"
         "1\n\xff"
         "2 x\n",
         3, 2},
        {"start: options combined, CR LF", "H1\r\nx\r\nH2\r\n", combined, "H1  --x   \r\nH2  \r\n",
         3, 2},
        {"end: continued with a backslash (lookbehind)", "a \\\nb\nc \\\nd \\\ne\n",
         Grouped(GroupBy::End, "(?<!\\\\)$", false), "a \\b\nc \\d \\e\n", 5, 2},
        {"end: lines after the last match", "BEGIN\nx\nEND\ny\nz\n", Grouped(GroupBy::End, "^END$"),
         "BEGIN x END\ny z\n", 5, 2},
        {"end: matched before padding", "ab\ncd\n", padded, "ab   \ncd   \n", 2, 2},
        {"end: matched after translation", "a\tb\nc\n", bytesTranslated, "a b\nc\n", 2, 2, true},
        {"end: without translation", "a\tb\nc\n", bytesTranslated, "a\tb c\n", 2, 1},
        {"paragraphs: blank runs, leading and trailing",
         "\n\n  \npara one\nwraps\n\t \n\nsecond\n\n", Grouped(GroupBy::Paragraphs, ""),
         "para one wraps\nsecond\n", 9, 2},
        {"paragraphs: CR LF, last line without line end", "a\r\nb\r\n\r\nc",
         Grouped(GroupBy::Paragraphs, ""), "a b\r\nc\r\n", 4, 2},
        {"paragraphs: only blank lines", "\n \n\t\n", Grouped(GroupBy::Paragraphs, ""), "", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoreSetup setup;
        setup.translate = c.translate;
        const Pass pass = RunInBlocks(c.text, c.options, 0, setup);
        ASSERT_TRUE(pass.ok) << pass;
        EXPECT_EQ(pass.bytes, c.output);
        EXPECT_EQ(pass.result.linesIn, c.linesIn);
        EXPECT_EQ(pass.result.linesOut, c.linesOut);
        EXPECT_EQ(pass.reports, c.linesOut);
        for (const std::size_t block : {1, 3}) {
            EXPECT_EQ(RunInBlocks(c.text, c.options, block, setup), pass) << block;
        }
    }
}

// The cap counts groups: a start line past the last group stops the run there; blank lines after
// the last paragraph make nothing, so they leave nothing unwritten.
TEST(MergeCore, GroupingsAtTheCap) {
    const Pass records = RunInBlocks(Repeat(">x\ny\n", 100001), Grouped(GroupBy::Start, "^>"), 0);
    ASSERT_TRUE(records.ok);
    EXPECT_TRUE(records.result.stoppedAtCap);
    EXPECT_EQ(records.result.linesOut, 99999);
    EXPECT_EQ(records.result.linesIn, 2 * 99999);
    const Pass paragraphs =
        RunInBlocks(Repeat("p\n\n", 99999) + "\n \n", Grouped(GroupBy::Paragraphs, ""), 4096);
    ASSERT_TRUE(paragraphs.ok);
    EXPECT_FALSE(paragraphs.result.stoppedAtCap);
    EXPECT_EQ(paragraphs.result.linesOut, 99999);
    const Pass more =
        RunInBlocks(Repeat("p\n\n", 99999) + "\nq\n", Grouped(GroupBy::Paragraphs, ""), 4096);
    EXPECT_TRUE(more.result.stoppedAtCap);
}

// A pattern that does not compile is refused when the pass starts, with PCRE2's reason and the
// offset; a line the matcher gives up on fails the run, naming the line.
TEST(MergeCore, PatternFailures) {
    MemorySink sink;
    MergeProgress silent;
    const MergeOptions invalid = Grouped(GroupBy::End, "ab(c");
    MergeCore core(invalid, {}, silent);
    core.SetSink(sink);
    const Status started = core.Start();
    ASSERT_FALSE(started.ok());
    EXPECT_EQ(started.error().kind, EngineError::Kind::InvalidPattern);
    EXPECT_EQ(started.error().message,
              "invalid pattern \"ab(c\": missing closing parenthesis at offset 4");
    EXPECT_EQ(PatternProblem("ab(c", Encoding::Utf8), "missing closing parenthesis at offset 4");
    EXPECT_EQ(PatternProblem("^\\d+", Encoding::Bytes), "");
    // Under bytes a pattern is no UTF-8 text: a \x{100} cannot be matched.
    EXPECT_NE(PatternProblem("\\x{100}", Encoding::Bytes), "");
    EXPECT_EQ(PatternProblem("\\x{100}", Encoding::Utf8), "");

    const Pass backtracking =
        RunInBlocks("ok\n" + std::string(40, 'a') + "b\n", Grouped(GroupBy::Start, "^(a+)+$"), 0);
    EXPECT_FALSE(backtracking.ok);
    EXPECT_EQ(backtracking.kind, EngineError::Kind::PatternFailed);
    EXPECT_EQ(
        backtracking.message.rfind("the pattern could not be matched against input line 2: ", 0),
        0u)
        << backtracking.message;
}

// Without the classic limits a line of any length up to the one a grouping may look at is asked
// about whole, wherever the blocks cut it; a longer one fails the run, naming it.
TEST(MergeCore, GroupingsOnLongLines) {
    MergeOptions options = Grouped(GroupBy::End, ";$");
    options.classicLimits = false;
    options.padToWidth = true;
    options.minWidth = 70000;
    const std::string longLine(100000, 'y');
    const std::string text = "a\n" + longLine + ";\nb\n" + longLine + "\nc;\n";
    const Pass whole = RunInBlocks(text, options, 0);
    ASSERT_TRUE(whole.ok) << whole;
    EXPECT_EQ(whole.bytes, "a" + std::string(69999, ' ') + " " + longLine + ";\nb" +
                               std::string(69999, ' ') + " " + longLine + " c;" +
                               std::string(69998, ' ') + "\n");
    for (const std::size_t block : {1000, 65536}) {
        EXPECT_EQ(RunInBlocks(text, options, block), whole) << block;
    }
    const std::string tooLong = "a\n" + std::string(kMaxMatchedLine + 1, 'z') + "\n";
    for (const std::size_t block : {std::size_t{0}, std::size_t{1} << 20}) {
        const Pass failed = RunInBlocks(tooLong, options, block);
        EXPECT_FALSE(failed.ok);
        EXPECT_EQ(failed.message,
                  "input line 2 is longer than 8 MiB, the longest line a grouping can look at");
    }
}

// A group of any size streams: a pattern that never matches makes one line of the whole input,
// handed to the sink in blocks while it is built.
TEST(MergeCore, AHugeGroupStreams) {
    const std::string line(100, 'x');
    class Counting final : public OutputSink {
      public:
        Status Write(std::string_view bytes) override {
            ++writes;
            size += bytes.size();
            last = bytes.empty() ? last : bytes.back();
            return {};
        }
        Status Commit() override { return {}; }
        void Abandon() noexcept override {}
        int writes = 0;
        std::size_t size = 0;
        char last = 0;
    } sink;
    MergeProgress silent;
    const MergeOptions options = Grouped(GroupBy::Start, "^never", false, LineEnds::Unix);
    MergeCore core(options, {}, silent);
    core.SetSink(sink);
    ASSERT_TRUE(core.Start().ok());
    const std::string block = Repeat(line + "\n", 10000);  // about 1 MiB
    for (int i = 0; i < 64; ++i) {
        ASSERT_TRUE(core.Feed(block).ok());
    }
    const Expected<MergeResult> done = core.Finish();
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(done.value().linesIn, 640000);
    EXPECT_EQ(done.value().linesOut, 1);
    EXPECT_EQ(sink.size, 640000 * line.size() + 1);
    EXPECT_EQ(sink.last, '\n');
    EXPECT_GT(sink.writes, 32);
}

// The preview of a grouping shows exactly lines the run writes: the end of the buffer ends the
// last group unless a last line without a line end follows, and blank lines are input rows.
TEST(MergeCore, PreviewOfAGrouping) {
    struct Case {
        const char* name;
        std::string text;
        MergeOptions options;
        std::vector<std::string> inputRows;
        std::vector<std::string> outputRows;
    };
    const Case cases[] = {
        {"start, ends with a line end",
         "a\n>b\nc\n",
         Grouped(GroupBy::Start, "^>"),
         {"a", ">b", "c"},
         {"a", ">b c"}},
        {"start, a last line without line end",
         "a\n>b\nc",
         Grouped(GroupBy::Start, "^>"),
         {"a", ">b"},
         {"a"}},
        {"paragraphs",
         "\na\nb\n\n\nc\n",
         Grouped(GroupBy::Paragraphs, ""),
         {"", "a", "b", "", "", "c"},
         {"a b", "c"}},
        {"end", "a\nb;\nc\n", Grouped(GroupBy::End, ";$"), {"a", "b;", "c"}, {"a b;", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Expected<Preview> preview = BuildPreview(c.text, c.options);
        ASSERT_TRUE(preview.ok());
        std::vector<std::string> inputRows;
        for (const PreviewRow& row : preview.value().inputRows) {
            inputRows.push_back(row.str());
        }
        EXPECT_EQ(inputRows, c.inputRows);
        EXPECT_EQ(preview.value().outputRows, c.outputRows);
    }
    // 20 records at most, with the input rows of those 20 only.
    const Expected<Preview> many =
        BuildPreview(Repeat(">x\ny\n", 30), Grouped(GroupBy::Start, "^>"));
    ASSERT_TRUE(many.ok());
    EXPECT_EQ(many.value().outputRows.size(), 20u);
    EXPECT_EQ(many.value().inputRows.size(), 40u);
    // A group longer than a preview reads is not shown, and the rows it read stay bounded.
    const std::string endless = Repeat("x\n", kMaxPreviewInputRows + 10);
    const Expected<Preview> huge = BuildPreview(endless, Grouped(GroupBy::Start, "^never"));
    ASSERT_TRUE(huge.ok());
    EXPECT_TRUE(huge.value().outputRows.empty());
    EXPECT_EQ(huge.value().inputRows.size(), static_cast<std::size_t>(kMaxPreviewInputRows));
}

// The proposed output name of a grouping has "Merged" where a count has "Merge<N>".
TEST(MergeCore, GroupedOutputName) {
    EXPECT_EQ(DeriveMergedOutputName("/var/log/app.log").value(), "/var/log/appMerged.log");
    EXPECT_EQ(DeriveMergedOutputName("a.b/notes").error().kind, EngineError::Kind::NoDotInPath);
}

}  // namespace
}  // namespace tessimor
