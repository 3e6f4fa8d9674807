#include "engine/base/MergeLimits.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Encoding.h"
#include "engine/base/Expected.h"
#include "engine/base/InputBuffer.h"
#include "engine/base/LineEnds.h"
#include "engine/base/MergeOptions.h"
#include "engine/base/MergeProgress.h"
#include "engine/input/BlockReader.h"
#include "engine/join/MergeCore.h"
#include "engine/output/OutputSink.h"
#include "engine/text/Utf8ColumnCounter.h"
#include "engine/text/Utf8Text.h"
#include "engine/text/Utf8Translation.h"
#include "tests/support/MemorySink.h"
#include "tests/support/ReaderRun.h"
#include "tests/support/RecordingProgress.h"

namespace tessimor {
namespace {

// The join written out plainly for LF input: split at each LF (a CR before it belongs to the
// line end), pad each line to `width` (columns under UTF-8, bytes otherwise), put `separator`
// between the lines of a group, fill the last group with empty lines, end each output line
// with LF. Stops after `cap` output lines.
std::string ReferenceJoin(const std::string& text, int n, const std::string& separator,
                          std::uint64_t width, Encoding encoding, std::int64_t cap = kNoLineCap) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t lf = text.find('\n', at);
        std::string line = text.substr(at, lf == std::string::npos ? std::string::npos : lf - at);
        if (lf != std::string::npos && !line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        at = lf == std::string::npos ? text.size() : lf + 1;
    }
    while (lines.size() % static_cast<std::size_t>(n) != 0) {
        lines.emplace_back();
    }
    std::string out;
    std::int64_t written = 0;
    for (std::size_t i = 0; i < lines.size() && written < cap; ++i) {
        const std::size_t k = i % static_cast<std::size_t>(n);
        if (k != 0) {
            out += separator;
        }
        const std::uint64_t count =
            encoding == Encoding::Utf8 ? Utf8Columns(lines[i]) : lines[i].size();
        out += lines[i];
        out.append(count < width ? width - count : 0, ' ');
        if (k + 1 == static_cast<std::size_t>(n)) {
            out += '\n';
            ++written;
        }
    }
    return out;
}

struct Outcome {
    bool ok = false;
    std::string bytes;
    MergeResult result;
    std::string message;
};

// Feeds `text` in blocks of `block` bytes (0: whole), or streams it through a reader.
Outcome MergeOf(const std::string& text, const MergeOptions& options, std::size_t block,
                bool translate, std::optional<ReadAhead> reader = std::nullopt) {
    MemorySink sink;
    RecordingProgress progress;
    CoreSetup setup;
    setup.translate = translate;
    MergeCore core(options, setup, progress);
    core.SetSink(sink);
    const Expected<MergeResult> result = RunCore(core, text, block, reader);
    Outcome outcome;
    outcome.ok = result.ok();
    outcome.bytes = sink.bytes();
    if (result) {
        outcome.result = result.value();
    } else {
        outcome.message = result.error().message;
    }
    return outcome;
}

std::string Lines(int count, const std::string& line = "x") {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += line + "\n";
    }
    return text;
}

// The bytes at the classic boundaries and beyond them, with and without the classic limits,
// however the input is cut: without them every line is joined (a line crossing many blocks is
// padded by its whole count of columns or bytes), with them the classic failures and cap hold.
TEST(MergeLimits, BoundariesWithAndWithoutTheClassicLimits) {
    struct Case {
        const char* name;
        std::string text;
        int n = 1;
        std::uint64_t width = 0;  // 0: no padding
        Encoding encoding = Encoding::Utf8;
        const char* classicFailure = nullptr;  // the classic failure whole, or nullptr
        bool classicCap = false;               // the classic run stops at 99999 output lines
        bool translate = false;
    };
    const std::string longest(32767, 'a');
    // 150007 bytes of characters of one, two and zero columns, an invalid byte among them.
    std::string mixed;
    while (mixed.size() < 150000) {
        mixed +=
            "ab\xe4\xb8\xad\xc3\xa9"
            "e\xcc\x81\xff";
    }
    std::string cjk;  // 12000 characters of two columns: 36000 bytes
    for (int i = 0; i < 12000; ++i) {
        cjk += "\xe6\x97\xa5";
    }
    // CRs inside a long line, one right before a 4096-byte cut, and CR CR LF at its end.
    std::string crs = std::string(40959, 'c') + "\r" + std::string(5000, 'd') + "\r\r\n";
    const Case cases[] = {
        {"32767 bytes", "a\n" + longest + "\nb\n", 2},
        {"32768 bytes", "a\n" + longest + "b\nc\n", 2, 0, Encoding::Utf8,
         "input line 2 has 32768 bytes, more than the 32767 a line may have"},
        {"12000 wide characters", cjk + "\n", 1, 0, Encoding::Utf8,
         "input line 1 has 36000 bytes, more than the 32767 a line may have"},
        {"wide characters padded by columns", cjk + "\nz\n", 2, 30000, Encoding::Utf8,
         "input line 1 has 36000 bytes, more than the 32767 a line may have"},
        {"a long mixed line padded by columns", "s\n" + mixed + "\n" + mixed, 3, 140000,
         Encoding::Utf8, "input line 2 has 150007 bytes, more than the 32767 a line may have"},
        {"a long mixed line padded by bytes", "s\n" + mixed + "\n" + mixed, 3, 160000,
         Encoding::Bytes, "input line 2 has 150007 bytes, more than the 32767 a line may have"},
        {"a long mixed line translated", mixed + "\n\x01\n", 2, 0, Encoding::Utf8,
         "input line 1 has 150007 bytes, more than the 32767 a line may have", false, true},
        {"CRs in a long line", crs + "e\n", 2, 0, Encoding::Utf8,
         "input line 1 has 45961 bytes, more than the 32767 a line may have"},
        {"a long last line cut by the end, CR last", "q\n" + std::string(50000, 'r') + "\r", 3, 0,
         Encoding::Utf8, "input line 2 has more than 32767 bytes, the most a line may have"},
        {"a width beyond 32767 pads short lines and the filler", "ab\n\xc3\xa9\n", 3, 40000},
        {"99999 output lines", Lines(99999), 1},
        {"100000 output lines", Lines(100000), 1, 0, Encoding::Utf8, nullptr, true},
        {"N = 32766", Lines(70000), 32766},
        {"N = 32767", Lines(70000), 32767, 0, Encoding::Utf8,
         "a line count of 32767 is too large: at most 32766 lines can be joined"},
        {"N = 100000", Lines(250000, "12"), 100000, 0, Encoding::Utf8,
         "a line count of 100000 is too large: at most 32766 lines can be joined"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string source = c.text;
        if (c.translate) {
            Expected<InputBuffer> translated = TranslateNonPrintingUtf8(c.text, "");
            ASSERT_TRUE(translated.ok());
            source = std::string(translated.value().view());
        }
        for (const bool classic : {true, false}) {
            SCOPED_TRACE(classic ? "classic limits" : "no limits");
            MergeOptions options;
            options.linesPerOutput = c.n;
            options.padToWidth = c.width != 0;
            options.minWidth = static_cast<std::int32_t>(c.width);
            options.lineEnds = LineEnds::Unix;
            options.encoding = c.encoding;
            options.classicLimits = classic;
            const bool fails = classic && c.classicFailure != nullptr;
            const bool capped = classic && c.classicCap;
            const std::string expected = fails
                                             ? std::string()
                                             : ReferenceJoin(source, c.n, " ", c.width, c.encoding,
                                                             capped ? kMaxOutputLines : kNoLineCap);
            for (const std::size_t block : {0, 1000, 4096, 65536}) {
                SCOPED_TRACE("blocks of " + std::to_string(block));
                const Outcome got = MergeOf(c.text, options, block, c.translate);
                ASSERT_EQ(got.ok, !fails) << got.message;
                if (fails) {
                    // A line known whole names its length; one crossing a block fails as soon
                    // as it passes the limit.
                    if (block == 0 || c.n > 1000) {
                        EXPECT_EQ(got.message, c.classicFailure);
                    }
                    EXPECT_EQ(got.bytes, "");
                    continue;
                }
                EXPECT_TRUE(got.bytes == expected)
                    << got.bytes.size() << " bytes, expected " << expected.size();
                EXPECT_EQ(got.result.stoppedAtCap, capped);
            }
            if (!fails) {
                const Outcome streamed =
                    MergeOf(c.text, options, 4096, c.translate, ReadAhead::Always);
                EXPECT_TRUE(streamed.bytes == expected);
            }
        }
    }
}

// A 64 MiB line without the classic limits passes in 1 MiB blocks through an output block of
// its own size: the sink is handed bytes before the line ends.
TEST(MergeLimits, ALineOfAnyLengthIsStreamed) {
    class CountingSink final : public OutputSink {
      public:
        Status Write(std::string_view bytes) override {
            total += bytes.size();
            largest = std::max(largest, bytes.size());
            return {};
        }
        Status Commit() override { return {}; }
        void Abandon() noexcept override {}
        std::uint64_t total = 0;
        std::size_t largest = 0;
    };
    MergeOptions options;
    options.linesPerOutput = 1;
    options.lineEnds = LineEnds::Unix;
    options.padToWidth = true;
    options.minWidth = kMaxCount;
    options.classicLimits = false;
    CountingSink sink;
    MergeProgress silent;
    MergeCore core(options, {}, silent);
    core.SetSink(sink);
    ASSERT_TRUE(core.Start().ok());
    const std::string block(std::size_t{1} << 20, 'z');
    for (int i = 0; i < 64; ++i) {
        ASSERT_TRUE(core.Feed(block).ok());
    }
    EXPECT_GT(sink.total, 60u << 20);  // most of the line is out before its end
    ASSERT_TRUE(core.Feed("\n").ok());
    const Expected<MergeResult> done = core.Finish();
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(done.value().linesOut, 1);
    EXPECT_EQ(sink.total, std::uint64_t{kMaxCount} + 1);  // padded to 2^31 - 1 columns, LF
    EXPECT_LE(sink.largest, std::size_t{2} << 20);
}

// The columns of a text counted in pieces cut anywhere are those of the whole text.
TEST(Utf8ColumnCounter, PiecesCutAnywhereCountAsTheWhole) {
    const std::string texts[] = {
        "ab\xe4\xb8\xad\xc3\xa9"
        "e\xcc\x81\xff\xf0\x9f\x98\x80z",
        "\xe4\xb8\xad\xe4\xb8",                      // a sequence cut by the text's end
        "\xe4\xb8x\xf0\x9f\x98\xc3\xa9",             // sequences cut by other bytes
        "\xf4\x90\x80\x80\xed\xa0\x80\xe0\x80\xaf",  // invalid forms
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::uint64_t whole = Utf8Columns(text);
        for (std::size_t a = 0; a <= text.size(); ++a) {
            for (std::size_t b = a; b <= text.size(); ++b) {
                Utf8ColumnCounter counter;
                counter.Add(std::string_view(text).substr(0, a));
                counter.Add(std::string_view(text).substr(a, b - a));
                counter.Add(std::string_view(text).substr(b));
                ASSERT_EQ(counter.Finish(), whole) << a << " " << b;
            }
        }
    }
}

}  // namespace
}  // namespace tessimor
