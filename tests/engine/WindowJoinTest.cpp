#include "engine/join/WindowJoin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/MergeLimits.h"
#include "engine/join/MergeCore.h"
#include "engine/text/TranslateNonPrinting.h"
#include "tests/support/MemorySink.h"
#include "tests/support/ReaderRun.h"
#include "tests/support/RecordingProgress.h"

namespace tessimor {
namespace {

// A reproducible text of lines of 0 to `longest` bytes (printable, control and high bytes),
// ended by CR LF, CR, LF or CR CR LF at random.
std::string RandomLines(std::uint64_t seed, std::size_t lines, std::size_t longest) {
    std::string text;
    const auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return seed >> 33;
    };
    static const char* const kEnds[] = {"\r\n", "\r\n", "\r\n", "\n", "\r", "\r\r\n", "\n\r"};
    for (std::size_t i = 0; i < lines; ++i) {
        const std::size_t length = next() % (longest + 1);
        for (std::size_t j = 0; j < length; ++j) {
            const auto pick = next() % 16;
            text += pick == 0 ? '\x01' : pick == 1 ? '\xe9' : static_cast<char>('a' + pick);
        }
        text += kEnds[next() % 7];
    }
    return text;
}

// The join of groups of N written out plainly: lines cut by the convention, the separator
// between them, each group followed by the output line end, a last short group filled.
std::string PlainJoin(std::string_view text, std::int64_t n, const std::string& separator,
                      bool unix) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!unix && c == '\r') {
            lines.push_back(line);
            line.clear();
            i += i + 1 < text.size() && text[i + 1] == '\n' ? 1 : 0;
        } else if (unix && c == '\n') {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    const std::string end = unix ? "\n" : "\r\n";
    std::string out;
    for (std::size_t i = 0; i < lines.size(); i += static_cast<std::size_t>(n)) {
        for (std::int64_t k = 0; k < n; ++k) {
            if (k != 0) {
                out += separator;
            }
            const std::size_t at = i + static_cast<std::size_t>(k);
            out += at < lines.size() ? lines[at] : std::string();
        }
        out += end;
    }
    return out;
}

// Every way of the vector join (plain, baseline, AVX2 and AVX-512 where the processor has them)
// joins the same stretch and writes the same bytes, for each convention, separator, translation and
// limit, from every start.
TEST(WindowJoin, EveryWayJoinsTheSame) {
    const std::string text = RandomLines(7, 400, 90) + std::string(300, 'z') + "\r\n";
    using Way = void (*)(WindowJoin&, char*);
    std::vector<Way> ways = {JoinWindowsPlain, JoinWindowsBaseline};
    if (HasAvx2Set()) {
        ways.push_back(JoinWindowsAvx2);
    }
    if (HasAvx512Set()) {
        ways.push_back(JoinWindowsAvx512);
    }
    for (const bool unix : {false, true}) {
        for (const bool translate : {false, true}) {
            for (const bool separated : {false, true}) {
                for (const std::size_t maxLine : {std::size_t{0}, std::size_t{40}}) {
                    for (const std::int64_t n : {8, 64, 300}) {
                        for (std::size_t start = 0; start < 200; start += 37) {
                            SCOPED_TRACE(testing::Message()
                                         << unix << translate << separated << maxLine << " n " << n
                                         << " at " << start);
                            WindowJoin first;
                            std::string firstOut;
                            for (std::size_t w = 0; w < ways.size(); ++w) {
                                WindowJoin job;
                                job.data = text.data();
                                job.size = text.size();
                                job.unix = unix;
                                job.translate = translate;
                                job.to = '.';
                                job.separated = separated;
                                job.separator = '\t';
                                job.maxLine = maxLine;
                                job.n = n;
                                job.room = 1 << 20;
                                job.pos = start;
                                job.k = 2;
                                std::string out(text.size() + 256, '\0');
                                ways[w](job, out.data());
                                out.resize(job.written);
                                if (w == 0) {
                                    first = job;
                                    firstOut = out;
                                    continue;
                                }
                                EXPECT_EQ(job.pos, first.pos);
                                EXPECT_EQ(job.k, first.k);
                                EXPECT_EQ(job.lines, first.lines);
                                EXPECT_EQ(out, firstOut);
                            }
                        }
                    }
                }
            }
        }
    }
}

// Groups of N long enough for the vector join give the plain join's bytes and counts, however
// the input is cut into blocks (a few bytes, a window and one more, large ones), with lines and
// line ends across the blocks' edges, a line too long to carry across many blocks, translation
// on the way and the cap.
TEST(WindowJoin, TheCoreJoinsAsThePlainJoinInBlocksOfAnySize) {
    struct Case {
        const char* name;
        std::string text;
        int n;
        std::string separator;
        LineEnds lineEnds;
        bool translate = false;
        bool classic = false;
    };
    const std::string lines = RandomLines(11, 3000, 120);
    const std::string longLine = "a\r\n" + std::string(100000, 'L') + "\r\nb\r\n" + lines;
    std::string capped;
    for (int i = 0; i < 8 * 99999 + 5; ++i) {
        capped += "ab\r\n";
    }
    const Case cases[] = {
        {"windows, a space", lines, 256, " ", LineEnds::Windows},
        {"windows, nothing between", lines, 9, "", LineEnds::Windows},
        {"unix, a tab", lines, 64, "\t", LineEnds::Unix},
        {"automatic", lines, 1000, " ", LineEnds::Automatic},
        {"translated", lines, 100, " ", LineEnds::Windows, true},
        {"unix, translated", lines, 17, "", LineEnds::Unix, true},
        {"a long line streamed", longLine, 50, " ", LineEnds::Windows},
        {"a long line, classic limits", longLine, 50, " ", LineEnds::Windows, false, true},
        {"the cap", capped, 8, " ", LineEnds::Windows, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MergeOptions options;
        options.linesPerOutput = static_cast<std::int16_t>(c.n);
        options.spaceBetween = true;
        options.separator = c.separator;
        options.lineEnds = c.lineEnds;
        options.encoding = Encoding::Bytes;
        options.classicLimits = c.classic;
        options.translateChar = '.';
        std::string translated = c.text;
        if (c.translate) {
            TranslateNonPrinting(translated, '.');
        }
        const bool unix = c.lineEnds == LineEnds::Unix ||
                          (c.lineEnds == LineEnds::Automatic &&
                           ResolveLineEnds(LineEnds::Automatic, c.text) == LineEnds::Unix);
        std::string expected = PlainJoin(translated, c.n, c.separator, unix);
        const std::size_t lineEnd = unix ? 1 : 2;
        bool failsAtLongLine = false;
        if (c.classic && c.text == longLine) {
            failsAtLongLine = true;
        }
        if (c.text == capped) {
            // 99999 output lines, then the cap.
            std::size_t at = 0;
            for (int i = 0; i < 99999; ++i) {
                at = expected.find("\r\n", at) + lineEnd;
            }
            expected.resize(at);
        }
        for (const std::size_t block :
             {std::size_t{0}, std::size_t{1}, std::size_t{5}, std::size_t{63}, std::size_t{65},
              std::size_t{4093}, std::size_t{65536}}) {
            if (block != 0 && block < 63 && c.text.size() > 500000) {
                continue;  // the cap in blocks of a few bytes takes long for nothing more
            }
            SCOPED_TRACE(block);
            MemorySink sink;
            RecordingProgress progress;
            CoreSetup setup;
            setup.translate = c.translate;
            MergeCore core(options, setup, progress);
            core.SetSink(sink);
            const Expected<MergeResult> result = RunCore(core, c.text, block);
            if (failsAtLongLine) {
                ASSERT_FALSE(result.ok());
                EXPECT_EQ(result.error().kind, EngineError::Kind::SegmentTooLong);
                continue;
            }
            ASSERT_TRUE(result.ok()) << result.error().message;
            EXPECT_EQ(sink.bytes(), expected);
            EXPECT_EQ(result.value().linesOut * c.n, result.value().linesIn);
            EXPECT_EQ(result.value().stoppedAtCap, c.text == capped);
        }
    }
}

}  // namespace
}  // namespace tessimor
