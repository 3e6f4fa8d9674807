/*
 * Tests the engine's tables: columns aligned across rows, columns filled down, every line joined
 * into one, the core's framed output, input read twice, the spool, widths measured in pieces, and
 * the number test. The main check compares the engine with a plain model. ModelRows cuts a text
 * into rows as the options say, and ModelTable lays them out through PlainLayout using ModelWidth
 * and ModelNumber. EngineTable runs the engine over an in-memory file, either with one DownMerge
 * pass for filled-down columns, or with MeasureTable and then WriteTable, each pass reading from
 * the file's start. Failures are kept as messages, so tests compare them with an empty string.
 */
#include "engine/table/TableMerge.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/input/BlockReader.h"
#include "engine/input/InputStream.h"
#include "engine/input/LoadedInput.h"
#include "engine/join/MergeCore.h"
#include "engine/run/BuildPreview.h"
#include "engine/run/RunMerge.h"
#include "engine/table/ColumnWidths.h"
#include "engine/table/InputSpool.h"
#include "engine/table/NumberScan.h"
#include "engine/table/PieceMeasure.h"
#include "engine/table/TwiceReadInput.h"
#include "tests/support/MemorySink.h"
#include "tests/support/PlainTable.h"
#include "tests/support/RecordingProgress.h"
#include "tests/support/TempDir.h"

namespace tessimor {
namespace {

// ---- A plainly written table, to hold the engine's against -------------------------------

// Display columns as the tests' texts need them: ASCII 1, the CJK block 2, a combining acute
// accent 0, any other character 1. Bytes: one a byte.
std::uint64_t ModelWidth(const std::string& piece, Encoding encoding) {
    // Under Bytes every byte is a column, so "café" is 5 wide, against 4 under UTF-8.
    if (encoding == Encoding::Bytes) {
        return piece.size();
    }
    std::uint64_t width = 0;
    for (std::size_t i = 0; i < piece.size();) {
        const auto lead = static_cast<unsigned char>(piece[i]);
        // The length comes from the lead byte: below 0x80 one byte, below 0xE0 two, below 0xF0
        // three, otherwise four. Valid UTF-8 is assumed.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The lead keeps only its payload bits: the mask 0x3F >> (length − 1) is 0x1F for two
        // bytes, 0x0F for three and 0x07 for four.
        unsigned code = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
        for (std::size_t k = 1; k < length; ++k) {
            // Each continuation byte adds six bits. For example, é takes two bytes and gives 0xE9,
            // which is outside both ranges and counts 1.
            code = (code << 6) | (static_cast<unsigned char>(piece[i + k]) & 0x3Fu);
        }
        width += code >= 0x3000 && code <= 0x9FFF ? 2 : code >= 0x300 && code <= 0x36F ? 0 : 1;
        i += length;
    }
    return width;
}

bool ModelNumber(const std::string& piece) {
    // An optional sign, then digits with an optional point and more digits, or a point and digits.
    // "1." and ".5" match; "." and "-" alone do not.
    static const std::regex kNumber(R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+))");
    return std::regex_match(piece, kNumber);
}

// The rows of `text` (LF line ends) as options say: by N (the last row short), every line into
// one, paragraphs, or rows starting at lines that begin with the pattern's text after '^'; or
// the lines filled down in N columns.
std::vector<std::vector<std::string_view>> ModelRows(std::string_view text,
                                                     const MergeOptions& options) {
    // A text ending in LF gives no empty last line, a text without one keeps its last part as a
    // line, and "" gives no lines.
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        // find gives npos when no LF is left, and min turns that into the text's end.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (options.fillDown) {
        return PlainDownRows(lines, static_cast<std::size_t>(options.linesPerOutput));
    }
    std::vector<std::vector<std::string_view>> rows;
    std::vector<std::string_view> row;
    // end closes the row being built but skips an empty one, so a run of blank lines between
    // paragraphs makes no empty rows.
    const auto end = [&] {
        if (!row.empty()) {
            rows.push_back(row);
        }
        row.clear();
    };
    for (const std::string_view line : lines) {
        switch (options.groupBy) {
            case GroupBy::Lines:
                row.push_back(line);
                // A row closes at N lines. The last row stays short and is closed by the end()
                // after the loop.
                if (row.size() == static_cast<std::size_t>(options.linesPerOutput)) {
                    end();
                }
                break;
            case GroupBy::All:
            // End is modelled as All: every line joins the one row.
            case GroupBy::End:
                row.push_back(line);
                break;
            case GroupBy::Paragraphs:
                // A line that is empty or holds only spaces and tabs ends a paragraph and is not
                // kept.
                if (line.find_first_not_of(" \t") == std::string::npos) {
                    end();
                } else {
                    row.push_back(line);
                }
                break;
            case GroupBy::Start:
                // The pattern's first character, taken to be '^', is dropped and the rest is
                // matched as a plain prefix. With "^#", a row starts at each line beginning with
                // '#'; lines before the first match form a row of their own.
                if (line.starts_with(std::string_view(options.groupPattern).substr(1))) {
                    end();
                }
                row.push_back(line);
                break;
        }
    }
    end();
    return rows;
}

// Every model row ends in LF, which matches the Unix line ends that Options sets.
std::string ModelTable(const std::string& text, const MergeOptions& options) {
    return PlainLayout(
        ModelRows(text, options), options, "\n",
        [&](std::string_view piece) { return ModelWidth(std::string(piece), options.encoding); },
        [](std::string_view piece) { return ModelNumber(std::string(piece)); });
}

// ---- The engine's table -------------------------------------------------------------------

struct Table {
    // The bytes written, the result's counts, and the failure's message, which is empty when every
    // pass succeeded.
    std::string bytes;
    MergeResult result;
    std::string failure;
};

// Both passes over `text`, read from a file in memory in blocks of `blockSize` bytes.
Table EngineTable(const std::string& text, const MergeOptions& options, std::size_t blockSize,
                  CoreSetup setup = {}, ReadAhead readAhead = ReadAhead::Never) {
    Table table;
    // The text goes into an anonymous memory file, so each pass can seek back to byte 0 and read
    // it again through a descriptor.
    const int fd = memfd_create("table", MFD_CLOEXEC);
    EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    // Each pass gets a fresh stream and reader at byte 0. It reads the first block before reading
    // ahead starts, then hands the reader and that block to run and returns run's answer.
    const auto pass = [&](auto&& run) -> bool {
        InputStream input = InputStream::FromDescriptor(fd, "memory");
        EXPECT_EQ(lseek(fd, 0, SEEK_SET), 0);
        BlockReader reader(blockSize);
        EXPECT_TRUE(reader.Allocate());
        Expected<std::span<char>> first = reader.First(input);
        EXPECT_TRUE(first);
        reader.StartReadingAhead(readAhead);
        return run(reader, first.value());
    };
    // Keeps a writing pass's counts and bytes, or its failure's message.
    const auto keep = [&table](Expected<MergeResult> got, const MemorySink& sink) {
        if (!got) {
            table.failure = got.error().message;
            return false;
        }
        table.result = got.value();
        table.bytes = sink.bytes();
        return true;
    };
    // Filled-down columns need only one pass, which lays out and writes the rows.
    if (options.fillDown) {
        pass([&](BlockReader& reader, std::span<char> first) {
            MemorySink sink;
            RecordingProgress progress;
            return keep(DownMerge(reader, first, options, setup, progress, sink, "memory"), sink);
        });
        close(fd);
        return table;
    }
    ColumnWidths widths;
    // Across the rows, the first pass measures the column widths and the second writes with them.
    // When measuring fails there is no second pass, and the failure stays set.
    const bool measured = pass([&](BlockReader& reader, std::span<char> first) {
        Expected<ColumnWidths> got = MeasureTable(reader, first, options, setup);
        if (!got) {
            table.failure = got.error().message;
            return false;
        }
        widths = std::move(got).value();
        return true;
    });
    if (measured) {
        pass([&](BlockReader& reader, std::span<char> first) {
            MemorySink sink;
            RecordingProgress progress;
            return keep(WriteTable(reader, first, widths, options, setup, progress, sink), sink);
        });
    }
    close(fd);
    return table;
}

// The options most cases start from: Unix line ends, no classic limits so no count or long line is
// refused, and aligned columns.
MergeOptions Options(int n, GroupBy by = GroupBy::Lines) {
    MergeOptions options;
    options.linesPerOutput = n;
    options.groupBy = by;
    options.lineEnds = LineEnds::Unix;
    options.classicLimits = false;
    options.alignColumns = true;
    return options;
}

struct Case {
    const char* name;
    std::string text;
    MergeOptions options;
};

std::vector<Case> Cases() {
    std::string seq;
    // The numbers 1 to 100, one to a line, give columns of widths 1 to 3.
    for (int i = 1; i <= 100; ++i) {
        seq += std::to_string(i) + "\n";
    }
    std::vector<Case> cases = {
        {"numbers by ten", seq, Options(10)},
        {"numbers by three, last row short", seq, Options(3)},
        {"words and numbers", "apple\n12\nfig\n-3.5\nbanana\n+7\nkiwi\n.25\n", Options(2)},
        {"a column of numbers and one word", "1\nx\n22\ny\nzz\nw\n", Options(2)},
        {"utf-8 widths", "café\n日本\nab\nx\n日本語\nq\u0301\n", Options(2)},
        {"empty pieces", "a\n\nbbb\n\n\ncc\n1\n\n", Options(3)},
        {"empty pieces in a column of numbers", "1\n\n333\n\n\n22\n", Options(3)},
        {"one line", "only\n", Options(4)},
        {"one line without its line end", "only", Options(4)},
        {"no line", "", Options(2)},
        {"two numbers with two points", "1.2.3\n4\n", Options(1)},
        {"a sign alone", "-\n12\n", Options(1)},
        {"paragraphs", "a\nbb\n\nccc\nd\ne\n\n\nf\n", Options(1, GroupBy::Paragraphs)},
        {"all lines", "3\n22\n111\n", Options(1, GroupBy::All)},
    };
    // Each count is tried both aligned and not; 150 is more than the text's 100 lines.
    for (const int n : {1, 3, 7, 10, 150}) {
        MergeOptions down = Options(n);
        down.fillDown = true;
        cases.push_back({"down, aligned", seq, down});
        down.alignColumns = false;
        cases.push_back({"down", seq, down});
    }
    MergeOptions downWords = Options(2);
    downWords.fillDown = true;
    cases.push_back({"down, words and empty lines", "a\n\nccc\ndd\n\n", downWords});
    cases.push_back({"down, no line", "", downWords});
    MergeOptions downWidth = downWords;
    downWidth.padToWidth = true;
    downWidth.minWidth = 3;
    cases.push_back({"down, -w 3", "a\n\nccccc\ndd\n1\n", downWidth});
    MergeOptions width = Options(3);
    width.padToWidth = true;
    width.minWidth = 4;
    cases.push_back({"-w 4", "a\n123456\n7\nbb\n8\n99999\nc\n", width});
    MergeOptions wideColumns = width;
    wideColumns.minWidth = 2;
    // The numbers' widths, up to three, pass the minimum of 2 in the later columns, so those
    // widths decide.
    cases.push_back({"-w 2 under wider columns", seq, wideColumns});
    MergeOptions separator = Options(3);
    separator.separator = " | ";
    cases.push_back({"a separator", "a\nbb\nccc\ndddd\ne\nf\n", separator});
    MergeOptions none = Options(2);
    none.spaceBetween = false;
    cases.push_back({"nothing between pieces", "a\nbbb\ncc\nd\n", none});
    MergeOptions bytes = Options(2);
    bytes.encoding = Encoding::Bytes;
    // Under Bytes, "café" is one column wider than under UTF-8.
    cases.push_back({"bytes", "café\nx\nab\ny\n", bytes});
    MergeOptions start = Options(1, GroupBy::Start);
    start.groupPattern = "^#";
    // Rows start at each '#' line, so they hold 3, 2 and 1 lines.
    cases.push_back({"records of different sizes", "#a\n1\n22\n#bb\n333\n#c\n", start});
    return cases;
}

TEST(Table, MatchesThePlainlyWrittenModelWhereverTheBlocksAreCut) {
    for (const Case& c : Cases()) {
        // Blocks of 1 byte cut every piece and line end, 3 cut inside UTF-8 characters, and 4096
        // hold most texts whole.
        for (const std::size_t block : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
            const Table table = EngineTable(c.text, c.options, block);
            EXPECT_EQ(table.failure, "") << c.name;
            EXPECT_EQ(table.bytes, ModelTable(c.text, c.options))
                << c.name << ", blocks of " << block;
        }
    }
}

TEST(Table, CountsRowsAndTakesNoFillerLines) {
    // Five lines by two give three rows, the last holding one piece, with nothing added to fill
    // it.
    const Table table = EngineTable("1\n2\n3\n4\n5\n", Options(2), 4096);
    EXPECT_EQ(table.bytes, "1 2\n3 4\n5\n");
    EXPECT_EQ(table.result.linesIn, 5);
    EXPECT_EQ(table.result.linesOut, 3);
}

TEST(Table, TheCapCountsRows) {
    CoreSetup setup;
    setup.maxLines = 2;
    // Only the two rows written are measured. Column 0 is 3 wide from "333", so the number 1 is
    // padded on its left to "  1".
    const Table table = EngineTable("1\n2\n333\n4\n55555\n6\n", Options(2), 4096, setup);
    // Only the rows written are measured: the fifth line's width is not among them.
    EXPECT_EQ(table.bytes, "  1 2\n333 4\n");
    EXPECT_TRUE(table.result.stoppedAtCap);
}

TEST(Table, DownFillsTheFirstColumnsWithALineMore) {
    MergeOptions options = Options(3);
    options.fillDown = true;
    options.alignColumns = false;
    const Table table = EngineTable("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", options, 4096);
    // Ten lines in three columns make four rows: the first column takes 1 to 4, the others 5 to 7
    // and 8 to 10, and the fourth row holds only 4.
    EXPECT_EQ(table.bytes, "1 5 8\n2 6 9\n3 7 10\n4\n");
    EXPECT_EQ(table.result.linesIn, 10);
    EXPECT_EQ(table.result.linesOut, 4);
    // The cap counts rows; the columns are those of every line.
    CoreSetup setup;
    setup.maxLines = 2;
    const Table capped = EngineTable("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", options, 4096, setup);
    EXPECT_EQ(capped.bytes, "1 5 8\n2 6 9\n");
    EXPECT_TRUE(capped.result.stoppedAtCap);
    EXPECT_EQ(capped.result.linesIn, 6);
}

TEST(Table, DownKeepsLongLinesAndManyLinesInOrder) {
    // Far more lines than the places noted (one in 64), and a line longer than a cursor's block.
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        text += std::to_string(i) + "\n";
    }
    text += std::string(200000, 'x') + "\n";
    MergeOptions options = Options(7);
    options.fillDown = true;
    EXPECT_EQ(EngineTable(text, options, 1000).bytes, ModelTable(text, options));
    // A line whose frame end is the last byte of a cursor's buffer, its flag in the next: the
    // part read before is given whole, before the buffer is filled again.
    const std::string edge = std::string(65535, 'x') + "\ne\nf\n";
    for (const int n : {1, 2}) {
        options.linesPerOutput = n;
        // Compared with == rather than EXPECT_EQ, so a mismatch does not print both long texts.
        EXPECT_TRUE(EngineTable(edge, options, 4096).bytes == ModelTable(edge, options)) << n;
    }
}

TEST(Table, ALargeMixedTextMatchesTheModel) {
    // Enough lines of many lengths, some of them UTF-8 and one column of numbers, that pieces
    // cross the blocks read, the blocks written and the cursors' 64 KiB buffers.
    std::string text;
    std::uint32_t seed = 12345;
    // A fixed seed and multiplier give the same text on every run; each draw keeps the upper 16
    // bits.
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    for (int i = 0; i < 12000; ++i) {
        // Every fifth line is a signed number from −50000 to 49999, so one column holds only
        // numbers.
        if (i % 5 == 2) {
            text += std::to_string(static_cast<int>(next() % 100000) - 50000) + "\n";
            continue;
        }
        // Every 97th line can be up to 399 characters long, the others up to 89.
        const std::size_t length = next() % (i % 97 == 0 ? 400 : 90);
        for (std::size_t k = 0; k < length; ++k) {
            const unsigned pick = next() % 40;
            // One pick in 40 adds a CJK character of width 2, one adds a two-byte letter, and the
            // rest add ASCII letters.
            text += pick == 0 ? "\u65e5" : pick == 1 ? "\u00e9" : std::string(1, 'a' + pick % 26);
        }
        text += "\n";
    }
    MergeOptions across = Options(5);
    MergeOptions down = Options(5);
    down.fillDown = true;
    MergeOptions downPlain = down;
    downPlain.alignColumns = false;
    MergeOptions width = Options(5);
    width.padToWidth = true;
    width.minWidth = 20;
    for (const MergeOptions& options : {across, down, downPlain, width}) {
        for (const std::size_t block : {std::size_t{4096}, std::size_t{1} << 20}) {
            // Read ahead, the rows are laid out and written on threads of their own.
            const Table table = EngineTable(text, options, block, {},
                                            block == 4096 ? ReadAhead::Never : ReadAhead::Always);
            EXPECT_EQ(table.failure, "");
            EXPECT_TRUE(table.bytes == ModelTable(text, options))
                << "down " << options.fillDown << ", aligned " << options.alignColumns << ", -w "
                << options.padToWidth << ", blocks of " << block;
        }
    }
}

TEST(Table, WindowsLineEndsGiveCrLfRows) {
    MergeOptions options = Options(2);
    options.lineEnds = LineEnds::Automatic;
    const Table table = EngineTable("a\r\nbbb\r\ncc\r\nd\r\n", options, 2);
    // Automatic takes the input's CR LF for each row. Column 0 is 2 wide from "cc", so "a" gets
    // one space of padding before the space between pieces, and the last column is not padded.
    EXPECT_EQ(table.bytes, "a  bbb\r\ncc d\r\n");
}

TEST(Table, ALongPieceStreamsThroughAndIsMeasuredWhole) {
    const std::string longLine(100000, 'x');
    const std::string text = longLine + "\ny\nz\nw\n";
    const Table table = EngineTable(text, Options(2), 4096);
    // Column 0 is 100000 wide, so z gets 99999 spaces. The last column, y and w, is not padded.
    EXPECT_EQ(table.bytes, longLine + " y\nz" + std::string(99999, ' ') + " w\n");
}

// ---- The core's frames --------------------------------------------------------------------

// The frames the core writes for a table of `text`, fed in blocks of `block` bytes (0: whole),
// or the failure's message.
std::string CoreFrames(const std::string& text, const MergeOptions& options, std::size_t block) {
    // framed makes the core write its frames instead of a table.
    CoreSetup setup;
    setup.framed = true;
    MemorySink sink;
    MergeProgress silent;
    MergeCore core(options, setup, silent);
    core.SetSink(sink);
    if (Status started = core.Start(); !started) {
        return "failed: " + started.error().message;
    }
    // A block of 0 feeds the whole text in one call.
    const std::size_t step = block == 0 ? std::max<std::size_t>(text.size(), 1) : block;
    for (std::size_t at = 0; at < text.size(); at += step) {
        if (Status fed = core.Feed(std::string_view(text).substr(at, step)); !fed) {
            return "failed: " + fed.error().message;
        }
    }
    Expected<MergeResult> done = core.Finish();
    return done ? sink.bytes() : "failed: " + done.error().message;
}

TEST(TableFrames, TheVectorPassFramesAsTheLineByLinePassDoes) {
    // A block of 7 bytes holds no 64-byte window with a byte after it, so it is framed line by
    // line: the reference for a text given whole, framed 64 bytes at a time where it can be.
    // Line ends of every kind, lone ones and pairs, fall on and across the windows' edges.
    const std::string tokens[] = {"a",
                                  "bb",
                                  "\r",
                                  "\n",
                                  "\r\n",
                                  "\r\n",
                                  "\n",
                                  "caf\xc3\xa9",
                                  std::string(61, 'x'),
                                  std::string(63, 'y'),
                                  "1.5",
                                  " "};
    std::vector<std::pair<const char*, std::string>> texts;
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        std::uint32_t state = seed;
        std::string text;
        while (text.size() < 30000) {
            state = state * 1103515245u + 12345u;
            // The first seed draws CR LF pairs alone, the second LF alone, the third any.
            const std::size_t pick = (state >> 16) % std::size(tokens);
            const std::string& token = tokens[pick];
            // Under seed 1 a lone CR or LF token becomes CR LF, and under seed 2 a lone CR becomes
            // LF. Every other token, and every token under seed 3, goes in as drawn.
            if ((seed == 1 && (token == "\r" || token == "\n")) || (seed == 2 && token == "\r")) {
                text += seed == 1 ? "\r\n" : "\n";
            } else {
                text += token;
            }
        }
        texts.emplace_back(seed == 1 ? "CR LF" : seed == 2 ? "LF" : "mixed", text);
    }
    texts.emplace_back("a line past the classic limit",
                       "a\r\nb\r\n" + std::string(40000, 'z') + "\r\nc\r\n");
    texts.emplace_back("no line end", std::string(5000, 'q'));
    for (const auto& [name, text] : texts) {
        for (const LineEnds ends : {LineEnds::Windows, LineEnds::Unix, LineEnds::Automatic}) {
            // N 0 stands for every line joined into one.
            for (const int n : {8, 9, 64, 0}) {
                for (const bool classic : {false, true}) {
                    MergeOptions options =
                        Options(n == 0 ? 1 : n, n == 0 ? GroupBy::All : GroupBy::Lines);
                    options.lineEnds = ends;
                    options.classicLimits = classic;
                    const std::string whole = CoreFrames(text, options, 0);
                    const std::string byLines = CoreFrames(text, options, 7);
                    // A line past the limit fails either way (a line the blocks cut, in
                    // progress, with a message of its own).
                    const bool fails = classic && text.size() > 40000;
                    EXPECT_EQ(whole.starts_with("failed: input line 3 has 40000 bytes"), fails);
                    EXPECT_EQ(byLines.starts_with("failed"), fails);
                    EXPECT_TRUE(fails || whole == byLines)
                        << name << ", line ends " << static_cast<int>(ends) << ", N " << n
                        << ", classic " << classic;
                }
            }
        }
    }
}

TEST(TableFrames, LineEndsBecomeTheFrameEndAndWhatFollows) {
    MergeOptions options = Options(1, GroupBy::All);
    const std::string line(70, 'x');  // longer than a window
    options.lineEnds = LineEnds::Windows;
    EXPECT_EQ(CoreFrames(line + "\r\n" + line + "\r" + line + "\n" + line + "\r\n", options, 0),
              line + "\rc" + line + "\rc" + line + "\n" + line + "\re");
    options.lineEnds = LineEnds::Unix;
    // Under Unix ends, each CR LF and the LF close a line, written as LF and then 'c' or 'e'. The
    // lone CR stays in the line.
    EXPECT_EQ(CoreFrames(line + "\r\n" + line + "\r" + line + "\n" + line + "\n", options, 0),
              line + "\nc" + line + "\r" + line + "\nc" + line + "\ne");
}

// ---- Every line into one ------------------------------------------------------------------

struct AllCase {
    const char* name;
    std::string text;
    std::string joined;
    std::int64_t linesIn;
    std::int64_t linesOut;
};

TEST(AllLines, JoinEveryLineIntoOneAndFillNothing) {
    const std::string longLine(100000, 'y');
    const AllCase cases[] = {
        {"three lines", "a\nb\nc\n", "a,b,c\n", 3, 1},
        {"a last line without its line end", "a\nb", "a,b\n", 2, 1},
        {"empty lines kept", "a\n\nb\n\n", "a,,b,\n", 4, 1},
        {"one empty line", "\n", "\n", 1, 1},
        {"no line", "", "", 0, 0},
        {"a line longer than a block streams", "x\n" + longLine + "\nz\n", "x," + longLine + ",z\n",
         3, 1},
        {"CR LF lines", "a\r\nb\r\n", "a,b\r\n", 2, 1},
    };
    for (const AllCase& c : cases) {
        MergeOptions options;
        options.groupBy = GroupBy::All;
        options.separator = ",";
        options.classicLimits = false;
        // Each case is fed whole (block 0) and in pieces of 5 bytes, so the long line and the CR
        // LF pairs are cut between calls.
        for (const std::size_t block : {std::size_t{0}, std::size_t{5}}) {
            MemorySink sink;
            RecordingProgress progress;
            CoreSetup setup;
            MergeCore core(options, setup, progress);
            core.SetSink(sink);
            ASSERT_TRUE(core.Start());
            const std::size_t step = block == 0 ? std::max<std::size_t>(c.text.size(), 1) : block;
            for (std::size_t at = 0; at < c.text.size(); at += step) {
                ASSERT_TRUE(core.Feed(std::string_view(c.text).substr(at, step))) << c.name;
            }
            Expected<MergeResult> result = core.Finish();
            ASSERT_TRUE(result) << c.name;
            EXPECT_EQ(sink.bytes(), c.joined) << c.name << ", blocks of " << block;
            EXPECT_EQ(result.value().linesIn, c.linesIn) << c.name;
            EXPECT_EQ(result.value().linesOut, c.linesOut) << c.name;
        }
    }
}

TEST(AllLines, PadWithTheWidthAndShowAsOnePreviewRow) {
    MergeOptions options;
    options.groupBy = GroupBy::All;
    options.padToWidth = true;
    options.minWidth = 3;
    // Under -w 3 every piece is padded, the last one too: "a" becomes "a  ", then a space, then
    // "bb ".
    Expected<Preview> preview = BuildPreview("a\r\nbb\r\n", options);
    ASSERT_TRUE(preview);
    ASSERT_EQ(preview.value().outputRows.size(), 1u);
    EXPECT_EQ(preview.value().outputRows[0], "a   bb ");
    EXPECT_EQ(preview.value().inputRows.size(), 2u);
    // A last line without its line end may go on: the row is not shown.
    Expected<Preview> unended = BuildPreview("a\r\nbb", options);
    ASSERT_TRUE(unended);
    EXPECT_TRUE(unended.value().outputRows.empty());
}

// ---- The input read twice -----------------------------------------------------------------

// Reads `stream` to its end.
std::string ReadAll(InputStream& stream) {
    // A 7-byte buffer makes the read take many calls.
    std::string all;
    char block[7];
    for (;;) {
        Expected<std::size_t> got = stream.Read(block, sizeof block);
        EXPECT_TRUE(got);
        // A failure or a read of 0 ends the text.
        if (!got || got.value() == 0) {
            return all;
        }
        all.append(block, got.value());
    }
}

// Sets $TMPDIR for the length of a test.
class TmpDirScope {
  public:
    explicit TmpDirScope(const std::string& folder) {
        // The old value is kept, or its absence, so the destructor can restore it or remove the
        // variable.
        const char* old = std::getenv("TMPDIR");
        had_ = old != nullptr;
        old_ = had_ ? old : "";
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TmpDirScope() { had_ ? setenv("TMPDIR", old_.c_str(), 1) : unsetenv("TMPDIR"); }

  private:
    bool had_ = false;
    std::string old_;
};

TEST(TwiceReadInput, AFileIsReadAgainAndAChangeBetweenThePassesFails) {
    TempDir dir;
    const std::string path = dir.Write("in.txt", "a\nb\n");
    Expected<TwiceReadInput> twice = TwiceReadInput::Open(path);
    ASSERT_TRUE(twice);
    // A file is read again from its own bytes, so no spool filter is offered.
    EXPECT_EQ(twice.value().FirstFilter(), nullptr);  // a file is not copied
    EXPECT_EQ(ReadAll(twice.value().First()), "a\nb\n");
    Expected<InputStream*> again = twice.value().Second();
    ASSERT_TRUE(again);
    EXPECT_EQ(ReadAll(*again.value()), "a\nb\n");
    EXPECT_TRUE(twice.value().Unchanged());

    Expected<TwiceReadInput> changed = TwiceReadInput::Open(path);
    ASSERT_TRUE(changed);
    EXPECT_EQ(ReadAll(changed.value().First()), "a\nb\n");
    // Appending between the passes changes the file, so Second must refuse it.
    std::ofstream(path, std::ios::app) << "c\n";
    Expected<InputStream*> refused = changed.value().Second();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, EngineError::Kind::InputFailed);
    EXPECT_NE(refused.error().message.find("changed while it was read"), std::string::npos);
}

TEST(TwiceReadInput, APipeIsKeptAsideWhereNothingIsLeft) {
    TempDir dir;
    // TMPDIR points at the test's folder, so any spool file would be made there and Names() can
    // look for it.
    TmpDirScope tmp(dir.File(""));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "x\ny\n", 4), 4);
    close(fds[1]);
    // The /dev/fd name of the pipe's read end makes Open see a pipe, not a file.
    const std::string name = "/dev/fd/" + std::to_string(fds[0]);
    {
        Expected<TwiceReadInput> twice = TwiceReadInput::Open(name);
        ASSERT_TRUE(twice);
        BlockFilter* spool = twice.value().FirstFilter();
        ASSERT_NE(spool, nullptr);
        std::string first = ReadAll(twice.value().First());
        // The first pass's bytes go through the spool's filter, which keeps them. Second then
        // reads them back, since the pipe has nothing left.
        ASSERT_TRUE(spool->Filter(std::span<char>(first.data(), first.size())));
        Expected<InputStream*> again = twice.value().Second();
        ASSERT_TRUE(again);
        EXPECT_EQ(ReadAll(*again.value()), "x\ny\n");
        EXPECT_TRUE(dir.Names().empty());  // the file has no name, even while it is open
    }
    close(fds[0]);
    // Closing the spool leaves nothing in the folder either.
    EXPECT_TRUE(dir.Names().empty());
}

// ---- Columns filled down from a file read itself -----------------------------------------

// System calls that change a file once, as its read number `at` (counted from 1) begins: cut to
// one byte, or its bytes rewritten in place with the same size and a later modification time.
class ChangingFile final : public SystemCalls {
  public:
    ChangingFile(std::string path, int at, bool shorter)
        : path_(std::move(path)), at_(at), shorter_(shorter) {}
    ssize_t Pread(int fd, void* into, std::size_t size, off_t offset) override {
        // Reads are counted from 1, so an at of 0 never matches and the file never changes.
        if (++reads_ == at_) {
            const int out = ::open(path_.c_str(), O_WRONLY);
            EXPECT_GE(out, 0);
            if (shorter_) {
                EXPECT_EQ(::ftruncate(out, 1), 0);
            } else {
                EXPECT_EQ(::pwrite(out, "#", 1, 0), 1);
                // The access time is left alone and the modification time is set 100 seconds
                // ahead, so a rewrite of the same size still shows in the file's times.
                timespec later[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 100, 0}};
                EXPECT_EQ(::futimens(out, later), 0);
            }
            ::close(out);
        }
        // The real read follows, so the read that made the change already sees the new bytes.
        return SystemCalls::Pread(fd, into, size, offset);
    }

  private:
    std::string path_;
    int at_;
    bool shorter_;
    int reads_ = 0;
};

// Columns filled down from `text` in a file that the rows read themselves (DownMergeFile),
// changed as ChangingFile says at the read `changeAt` (0: never).
Table FileDown(const std::string& text, const MergeOptions& options, bool threaded,
               int changeAt = 0, bool shorter = false) {
    TempDir dir;
    const std::string path = dir.Write("in.txt", text);
    ChangingFile calls(path, changeAt, shorter);
    LoadedInput::Outcome outcome{};
    // Passing calls routes each of LoadedInput's reads through ChangingFile.
    Expected<LoadedInput> file = LoadedInput::Open(path, outcome, calls);
    EXPECT_TRUE(file);
    Table table;
    MemorySink sink;
    RecordingProgress progress;
    Expected<MergeResult> got =
        DownMergeFile(file.value(), options, CoreSetup{}, progress, sink, threaded);
    if (!got) {
        table.failure = got.error().message;
        return table;
    }
    table.result = got.value();
    table.bytes = sink.bytes();
    return table;
}

TEST(TableDown, AFileIsReadItselfAsItsLinesWouldBeKeptAside) {
    // The reference: the same lines framed by the core and kept aside (DownMerge of the text).
    // The texts put line ends of every kind at the edges of the cursors' 64 KiB buffers, CR LF
    // pairs cut between two of them, and lines longer than a buffer.
    const std::string tokens[] = {"a", "bb", "\r", "\n", "\r\n", "1.5", "-20", "caf\xc3\xa9", " "};
    std::string mixed;
    for (std::uint32_t state = 9; mixed.size() < 30000;) {
        state = state * 1103515245u + 12345u;
        mixed += tokens[(state >> 16) % std::size(tokens)];
    }
    std::string numbers;
    for (int i = 1; i <= 5000; ++i) {
        // Every third line ends in CR LF and the others in LF.
        numbers += std::to_string(i) + (i % 3 == 0 ? "\r\n" : "\n");
    }
    const std::string edge(65535, 'x');
    // Lines of 65535 and 65534 bytes with their ends put CR, LF and the CR LF pairs at and across
    // the edges of 64 KiB buffers. The 100000-byte line is longer than a buffer, and the text ends
    // on a lone CR.
    const std::string across = "a\r\n" + edge + "\r\nb\r\n" + std::string(65534, 'y') + "\r\n" +
                               edge + "\rc\r\n" + edge + "\nd\n" + std::string(100000, 'z') +
                               "\r\ne\r\n" + edge + "\r";
    const std::pair<const char*, std::string> texts[] = {
        {"numbers", numbers},
        {"mixed line ends", mixed},
        {"a last line without its line end", "a\nbb\nccc"},
        {"lines across the buffers", across},
        {"one line", "only"},
    };
    for (const auto& [name, text] : texts) {
        for (const LineEnds ends : {LineEnds::Automatic, LineEnds::Windows, LineEnds::Unix}) {
            for (const int n : {1, 3, 7, 64}) {
                for (const bool aligned : {false, true}) {
                    MergeOptions options = Options(n);
                    options.fillDown = true;
                    options.alignColumns = aligned;
                    options.lineEnds = ends;
                    MemorySink kept;
                    RecordingProgress progress;
                    Expected<MergeResult> expected =
                        DownMerge(text, options, CoreSetup{}, progress, kept);
                    ASSERT_TRUE(expected);
                    // Both the single-threaded and the threaded reads must give DownMerge's bytes
                    // and counts.
                    for (const bool threaded : {false, true}) {
                        const Table table = FileDown(text, options, threaded);
                        EXPECT_EQ(table.failure, "");
                        EXPECT_TRUE(table.bytes == kept.bytes())
                            << name << ", line ends " << static_cast<int>(ends) << ", N " << n
                            << ", aligned " << aligned << ", threaded " << threaded;
                        EXPECT_EQ(table.result.linesIn, expected.value().linesIn) << name;
                        EXPECT_EQ(table.result.linesOut, expected.value().linesOut) << name;
                    }
                }
            }
        }
    }
}

TEST(TableDown, AFileThatChangesWhileItIsReadFailsTheRun) {
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        text += "line " + std::to_string(i) + "\n";
    }
    MergeOptions options = Options(4);
    options.fillDown = true;
    struct Change {
        const char* name;
        int at;  // the read that finds it changed: the first counts the lines, the later rows
        bool shorter;
        const char* failure;
    };
    const Change changes[] = {
        {"shorter before the lines are counted", 1, true, "became shorter while it was read"},
        {"shorter once they are counted", 2, true, "became shorter while it was read"},
        {"rewritten once they are counted", 2, false,
         "changed while it was read to fill its columns down"},
        {"rewritten while the rows are read", 5, false,
         "changed while it was read to fill its columns down"},
    };
    for (const Change& change : changes) {
        const Table table = FileDown(text, options, false, change.at, change.shorter);
        EXPECT_NE(table.failure.find(change.failure), std::string::npos)
            << change.name << ": " << table.failure;
    }
    // The same text with no change succeeds, so each failure above comes from its change.
    EXPECT_EQ(FileDown(text, options, false).failure, "");
}

// ---- The measure in pieces --------------------------------------------------------------

TEST(PieceMeasure, PiecesMeasuredAtOnceGiveTheWidthsOfOnePass) {
    // Pieces of a few bytes, cut at line starts of every kind, each begun in the middle of a
    // row: turned by the lines before them, their widths are those of the file read whole.
    std::string mixed;
    const std::string tokens[] = {"a",  "bb",   "\r",          "\n",  "\r\n",
                                  "12", "-3.5", "caf\xc3\xa9", "x y", "\xe6\x97\xa5\xe6\x9c\xac"};
    for (std::uint32_t state = 5; mixed.size() < 20000;) {
        state = state * 1103515245u + 12345u;
        mixed += tokens[(state >> 16) % std::size(tokens)];
    }
    std::string numbers;
    for (int i = 0; i < 3000; ++i) {
        // i × 37 mod 1001 gives numbers from 0 to 1000. After every seventh one a word line
        // follows, so no column stays all numbers.
        numbers += std::to_string(i * 37 % 1001) + (i % 7 == 3 ? "\nword\n" : "\n");
    }
    const std::pair<const char*, std::string> texts[] = {
        {"mixed line ends", mixed},
        {"numbers and a word now and then", numbers},
        {"a long line, no last line end", "a\n" + std::string(70000, 'l') + "\nb\nccc"},
        {"CR LF lines of one length, cut between CR and LF or not",
         [] {
             std::string same;
             for (int i = 0; i < 2000; ++i) {
                 same += "ab\r\n";
             }
             return same;
         }()},
    };
    for (const auto& [name, text] : texts) {
        TempDir dir;
        const std::string path = dir.Write("in.txt", text);
        LoadedInput::Outcome outcome{};
        Expected<LoadedInput> file = LoadedInput::Open(path, outcome);
        ASSERT_TRUE(file);
        for (const LineEnds ends : {LineEnds::Automatic, LineEnds::Windows, LineEnds::Unix}) {
            for (const int n : {1, 3, 7, 256}) {
                MergeOptions options = Options(n);
                options.lineEnds = ends;
                // The reference widths come from one pass over the whole text in memory.
                Expected<ColumnWidths> whole = MeasureTable(text, options, CoreSetup{});
                ASSERT_TRUE(whole);
                for (const std::size_t workers : {std::size_t{2}, std::size_t{5}}) {
                    Expected<ColumnWidths> pieces =
                        MeasureTableInPieces(file.value(), options, workers, 100);
                    ASSERT_TRUE(pieces) << name;
                    // The same column count, then each column's width and whether it holds numbers
                    // only.
                    ASSERT_EQ(pieces.value().Count(), whole.value().Count()) << name;
                    for (std::size_t c = 0; c < whole.value().Count(); ++c) {
                        EXPECT_EQ(pieces.value().Width(c), whole.value().Width(c))
                            << name << ", N " << n << ", column " << c;
                        EXPECT_EQ(pieces.value().Numeric(c), whole.value().Numeric(c))
                            << name << ", N " << n << ", column " << c;
                    }
                }
            }
        }
    }
}

// System calls whose writes fail as on a full file system.
class FullDisk final : public SystemCalls {
  public:
    // Every write fails with ENOSPC and moves no bytes.
    ssize_t Write(int, const void*, std::size_t) override {
        errno = ENOSPC;
        return -1;
    }
};

TEST(InputSpool, FailuresNameTheFolderAndTheReason) {
    TempDir dir;
    {
        // TMPDIR names a folder that does not exist, so Make fails with the folder and the
        // system's reason in its message.
        TmpDirScope tmp(dir.File("missing"));
        Expected<InputSpool> spool = InputSpool::Make("standard input");
        ASSERT_FALSE(spool);
        EXPECT_EQ(spool.error().kind, EngineError::Kind::InputFailed);
        EXPECT_EQ(spool.error().message,
                  "cannot keep standard input aside in a temporary file in '" +
                      dir.File("missing") + "': No such file or directory");
    }
    TmpDirScope tmp(dir.File(""));
    FullDisk full;
    // The folder exists, so Make succeeds; the failure comes with the first bytes written through
    // Filter.
    Expected<InputSpool> spool = InputSpool::Make("standard input", full);
    ASSERT_TRUE(spool);
    char bytes[] = "abc";
    Expected<std::span<char>> kept = spool.value().Filter(std::span<char>(bytes, 3));
    ASSERT_FALSE(kept);
    EXPECT_NE(kept.error().message.find("No space left on device"), std::string::npos);
}

TEST(NumberScan, TellsNumbers) {
    // A sign, a point at either end, and a sign before a point are all allowed.
    for (const char* number : {"0", "12", "-3", "+4", "1.5", "1.", ".5", "-0.25"}) {
        EXPECT_TRUE(NumberScan::IsNumber(number)) << number;
    }
    // Refused: an empty text, a sign or point alone, two points, an inner or doubled sign, an
    // exponent, a leading space, a hex prefix and a digit outside ASCII.
    for (const char* text : {"", "-", "+", ".", "1.2.3", "1-2", "--1", "1e5", " 1", "0x1", "١"}) {
        EXPECT_FALSE(NumberScan::IsNumber(text)) << text;
    }
}

}  // namespace
}  // namespace tessimor
