/*
 * Tests for RunMerge, which splits text into lines at CR LF or a lone CR, joins each run of
 * linesPerOutput lines into one output line, and fills a short last group with empty lines. A run
 * either commits the sink and updates the caller's running total, or abandons the sink and leaves
 * the total alone. Progress records each output line and ends with "done" and the total. The cases
 * pin down the 16-bit limits and the output cap of 99999 lines.
 */
#include "engine/run/RunMerge.h"

#include <gtest/gtest.h>

#include "engine/base/Expected.h"
#include "engine/base/LineEnds.h"
#include "engine/base/MergeOptions.h"
#include "engine/join/MergeCore.h"
#include "tests/support/MemorySink.h"
#include "tests/support/RecordingProgress.h"

namespace tessimor {
namespace {

// Count and width are narrowed to int16_t, so every case keeps them in that range, with values
// such as 32767, -5 and -4.
MergeOptions Options(int n, bool space, bool pad, int width) {
    MergeOptions o;
    o.linesPerOutput = static_cast<std::int16_t>(n);
    o.spaceBetween = space;
    o.padToWidth = pad;
    o.minWidth = static_cast<std::int16_t>(width);
    o.lineEnds = LineEnds::Windows;  // the rules these cases show
    return o;
}

TEST(RunMerge, JoinsGroupsAndFillsTheLastOne) {
    struct Case {
        const char* name;
        std::string text;
        MergeOptions options;
        std::string output;
        int linesIn;
        int linesOut;
    };
    // linesIn counts filler lines. For example, "a\r\nb\r\nc\r\n" with n=2 gives groups [a,b] and
    // [c,filler], so there are 4 lines in and 2 out. Padding applies to each part, so "a" padded
    // to width 3 plus a padded filler gives six characters before the CR LF. A bare LF is kept as
    // text, so "x\ny" is one line followed by two fillers.
    const Case cases[] = {
        {"pairs, no space", "a\r\nb\r\nc\r\n", Options(2, false, false, 0), "ab\r\nc\r\n", 4, 2},
        {"one per line", "a\r\nb\r\nc\r\n", Options(1, false, false, 0), "a\r\nb\r\nc\r\n", 3, 3},
        {"filler gets a space", "a\r\nb\r\nc", Options(2, true, false, 0), "a b\r\nc \r\n", 4, 2},
        {"filler is padded", "a\r\n", Options(2, false, true, 3), "a     \r\n", 2, 1},
        {"three with spaces", "a\r\nb\r\nc\r\n", Options(3, true, false, 0), "a b c\r\n", 3, 1},
        {"no CR at all", "x\ny", Options(3, true, false, 0), "x\ny  \r\n", 3, 1},
        {"lone CR ends lines", "x\ry", Options(1, false, false, 0), "x\r\ny\r\n", 2, 2},
        {"CR CR LF gives an empty line", "a\r\r\nb\r\n", Options(1, false, false, 0),
         "a\r\n\r\nb\r\n", 3, 3},
        {"padding to width", "ab\r\nabcdef\r\n\r\n", Options(1, false, true, 5),
         "ab   \r\nabcdef\r\n     \r\n", 3, 3},
        {"width 0 pads nothing", "ab\r\n", Options(1, false, true, 0), "ab\r\n", 1, 1},
        {"negative width pads nothing", "ab\r\n", Options(1, false, true, -4), "ab\r\n", 1, 1},
        {"count below 1 is 1", "a\r\nb\r\n", Options(-5, true, false, 0), "a\r\nb\r\n", 2, 2},
        {"NUL and SUB pass", std::string("\0\x1a\r\n", 4), Options(1, false, false, 0),
         std::string("\0\x1a\r\n", 4), 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySink sink;
        RecordingProgress progress;
        // The 7 is not carried over, because without append the total starts again from this run's
        // output count.
        std::int64_t total = 7;
        const Expected<MergeResult> result = RunMerge(c.text, c.options, sink, total, progress);
        ASSERT_TRUE(result.ok()) << result.error().message;
        EXPECT_EQ(sink.bytes(), c.output);
        EXPECT_EQ(result.value().linesIn, c.linesIn);
        EXPECT_EQ(result.value().linesOut, c.linesOut);
        EXPECT_FALSE(result.value().stoppedAtCap);
        EXPECT_TRUE(sink.committed);
        EXPECT_EQ(total, c.linesOut);  // new mode starts the total again
    }
}

TEST(RunMerge, ReportsEachLineThenTheTotal) {
    MemorySink sink;
    RecordingProgress progress;
    std::int64_t total = 40;
    MergeOptions options = Options(2, true, false, 0);
    ASSERT_TRUE(RunMerge("a\r\nb\r\nc\r\n", options, sink, total, progress).ok());
    // Each entry is linesIn/linesOut after each output line. The run gives [a,b] and then
    // [c,filler], so the pairs are 2/1 and 4/2.
    EXPECT_EQ(progress.log, "reset;2/1;4/2;done 2");

    options.append = true;
    RecordingProgress appended;
    ASSERT_TRUE(RunMerge("a\r\nb\r\nc\r\n", options, sink, total, appended).ok());
    EXPECT_EQ(appended.log, "2/1;4/2;done 4");  // no reset, the total grows
}

TEST(RunMerge, StopsAtTheCapAndSaysSo) {
    std::string text;
    // There are 200000 one-character lines, which is well past the 99999-line cap. Because append
    // is set, the cap counts only this run's lines and not the starting total of 32000.
    for (int i = 0; i < 200000; ++i) {
        text += "x\r\n";
    }
    MemorySink sink;
    RecordingProgress progress;
    std::int64_t total = 32000;
    MergeOptions options = Options(1, false, false, 0);
    options.append = true;
    const Expected<MergeResult> result = RunMerge(text, options, sink, total, progress);
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.value().stoppedAtCap);
    EXPECT_EQ(result.value().linesOut, 99999);
    EXPECT_EQ(result.value().linesIn, 99999);
    EXPECT_EQ(sink.bytes().size(), 99999u * 3);
    EXPECT_EQ(total, 32000 + 99999);  // beyond 16 bits, never wrapped
}

TEST(RunMerge, ExactlyFillingTheCapIsNotStopping) {
    std::string text;
    // There are exactly 99999 input lines at one per output, so the last line reaches the cap
    // without going beyond it.
    for (int i = 0; i < 99999; ++i) {
        text += "x\r\n";
    }
    MemorySink sink;
    RecordingProgress progress;
    std::int64_t total = 0;
    const Expected<MergeResult> result =
        RunMerge(text, Options(1, false, false, 0), sink, total, progress);
    ASSERT_TRUE(result.ok());
    EXPECT_FALSE(result.value().stoppedAtCap);
    EXPECT_EQ(result.value().linesOut, 99999);
}

TEST(RunMerge, SixteenBitLimitsAreFailuresAndTouchNothing) {
    struct Case {
        const char* name;
        std::string text;
        int n;
        EngineError::Kind kind;
    };
    // This line is one character longer than the longest accepted line, 32767, which
    // LongestAllowedLinePasses covers.
    const std::string longLine(32768, 'x');
    const Case cases[] = {
        {"line of 32768 characters", "a\r\n" + longLine + "\r\n", 1,
         EngineError::Kind::SegmentTooLong},
        {"long last line without CR", "a\r\n" + longLine, 2, EngineError::Kind::SegmentTooLong},
        {"line count 32767", "a\r\n", 32767, EngineError::Kind::LineCountTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySink sink;
        RecordingProgress progress;
        std::int64_t total = 5;
        MergeOptions options = Options(c.n, true, false, 0);
        const Expected<MergeResult> result = RunMerge(c.text, options, sink, total, progress);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().kind, c.kind);
        EXPECT_TRUE(sink.abandoned);
        EXPECT_FALSE(sink.committed);
        // A failed run leaves the total as it was, even though some lines may already have been
        // counted.
        EXPECT_EQ(total, 5);
        EXPECT_EQ(progress.log.find("done"), std::string::npos);
    }
}

TEST(RunMerge, LongestAllowedLinePasses) {
    // The width equals the line length, so padding adds nothing, and the line passes at the
    // largest length allowed.
    const std::string line(32767, 'x');
    MemorySink sink;
    RecordingProgress progress;
    std::int64_t total = 0;
    ASSERT_TRUE(
        RunMerge(line + "\r\n", Options(1, false, true, 32767), sink, total, progress).ok());
    EXPECT_EQ(sink.bytes(), line + "\r\n");
}

TEST(RunMerge, AFailingWriteIsReportedAndTheTotalKept) {
    std::string text;
    for (int i = 0; i < 50000; ++i) {
        text += "some line of text\r\n";
    }
    // The joined output is 25000 lines of 37 bytes, 925000 bytes in all, which is far beyond the
    // 100000 given to the sink. The run is expected to fail with the device-full message and to
    // discard the partly written output.
    MemorySink sink(100000);
    RecordingProgress progress;
    std::int64_t total = 12;
    const Expected<MergeResult> result =
        RunMerge(text, Options(2, true, false, 0), sink, total, progress);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, EngineError::Kind::OutputFailed);
    EXPECT_NE(result.error().message.find("No space left on device"), std::string::npos);
    EXPECT_TRUE(sink.abandoned);
    EXPECT_EQ(total, 12);
    EXPECT_EQ(progress.log.find("done"), std::string::npos);
}

}  // namespace
}  // namespace tessimor
