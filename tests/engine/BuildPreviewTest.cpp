/*
 * Tests BuildPreview, which takes text and MergeOptions and returns either an EngineError or a
 * Preview. The Preview holds input rows, one per line that ends in a line end and padded as the
 * run pads, and output rows, which are those lines joined in groups. The tests check the limit of
 * twenty groups, padding and joining, and the 16-bit limits. They also check that rows are cut to
 * kPreviewRowBytes with their whole lengths kept, and that text after the last line end is in
 * neither list.
 */
#include "engine/run/BuildPreview.h"

#include <gtest/gtest.h>

#include "engine/base/Expected.h"
#include "engine/base/LineEnds.h"
#include "engine/base/MergeOptions.h"
#include "engine/join/MergeCore.h"

namespace tessimor {
namespace {

// Numbered lines "L1", "L2", ..., each followed by `end`: Lines(2) is "L1\r\nL2\r\n".
std::string Lines(int count, const char* end = "\r\n") {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text.append("L").append(std::to_string(i)).append(end);
    }
    return text;
}

std::vector<std::string> InputRows(const Preview& preview) {
    std::vector<std::string> rows;
    for (const PreviewRow& row : preview.inputRows) {
        rows.push_back(row.str());
    }
    return rows;
}

TEST(BuildPreview, ShowsAtMostTwentyGroupsAndTheirLines) {
    struct Case {
        const char* name;
        std::string text;
        int n;
        std::size_t inputRows;
        std::size_t outputRows;
    };
    // With a count of 2, Lines(7) makes three full groups and a seventh line that is listed as
    // input but joins into no output row. Lines(100) makes fifty groups, cut to twenty, so 40
    // input rows. Under Windows an LF alone ends no line, while a lone CR does.
    const Case cases[] = {
        {"unfinished group lists its lines only", Lines(7), 2, 7, 3},
        {"twenty groups at most", Lines(100), 2, 40, 20},
        {"last line without line end is left out", Lines(4) + "tail", 2, 4, 2},
        {"no CR at all", "a\nb\nc", 1, 0, 0},
        {"lone CR ends lines", Lines(3, "\r"), 1, 3, 3},
        {"count below 1 is 1", Lines(3), 0, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MergeOptions options;
        options.lineEnds = LineEnds::Windows;
        options.linesPerOutput = static_cast<std::int16_t>(c.n);
        const Expected<Preview> preview = BuildPreview(c.text, options);
        ASSERT_TRUE(preview.ok());
        EXPECT_EQ(preview.value().inputRows.size(), c.inputRows);
        EXPECT_EQ(preview.value().outputRows.size(), c.outputRows);
    }
}

TEST(BuildPreview, RowsShowPaddingAndJoining) {
    MergeOptions options;
    options.linesPerOutput = 2;
    options.padToWidth = true;
    options.minWidth = 4;
    options.spaceBetween = true;
    // With a width of 4, "ab" pads to "ab  ", "abcdef" stays longer, and the empty line becomes
    // four spaces. "y" has no line end and is dropped. Each pair is joined with one space, giving
    // "ab   abcdef".
    const Expected<Preview> preview = BuildPreview("ab\r\nabcdef\r\n\r\nx\r\ny", options);
    ASSERT_TRUE(preview.ok());
    EXPECT_EQ(InputRows(preview.value()),
              (std::vector<std::string>{"ab  ", "abcdef", "    ", "x   "}));
    EXPECT_EQ(preview.value().outputRows, (std::vector<std::string>{"ab   abcdef", "     x   "}));
}

TEST(BuildPreview, SixteenBitLimitsAreFailures) {
    MergeOptions options;
    options.linesPerOutput = 1;
    const Expected<Preview> tooLong =
        BuildPreview("ok\r\n" + std::string(32768, 'x') + "\r\n", options);
    ASSERT_FALSE(tooLong.ok());
    EXPECT_EQ(tooLong.error().kind, EngineError::Kind::SegmentTooLong);
    EXPECT_NE(tooLong.error().message.find("input line 2"), std::string::npos);

    // A count of 32767 fails even though the text holds one short line.
    options.linesPerOutput = 32767;
    const Expected<Preview> tooMany = BuildPreview("a\r\n", options);
    ASSERT_FALSE(tooMany.ok());
    EXPECT_EQ(tooMany.error().kind, EngineError::Kind::LineCountTooLarge);
}

// The legal extremes make rows of a gigabyte each; a row keeps what a list can show and its
// whole length, so the preview costs little however wide its rows are.
TEST(BuildPreview, KeepsTheStartOfEachRowAndItsLength) {
    MergeOptions options;
    options.linesPerOutput = 2000;
    options.padToWidth = true;
    options.minWidth = 32767;
    options.spaceBetween = true;
    // With 2000 lines to a group, 45000 lines make 22 full groups, of which 20 are shown, so 40000
    // input rows. Each output row is 2000 lines padded to 32767 bytes plus 1999 joining spaces:
    // 65,535,999 bytes.
    const std::string text = Lines(45000);
    const Expected<Preview> preview = BuildPreview(text, options);
    ASSERT_TRUE(preview.ok()) << preview.error().message;
    ASSERT_EQ(preview.value().outputRows.size(), 20u);
    ASSERT_EQ(preview.value().outputLengths.size(), 20u);
    EXPECT_EQ(preview.value().inputRows.size(), 40000u);
    // The first row begins with "L1", 32765 spaces of padding, the joining space and "L2".
    const std::string first = "L1" + std::string(32765, ' ') + " L2";
    for (std::size_t row = 0; row < 20; ++row) {
        EXPECT_EQ(preview.value().outputRows[row].size(), kPreviewRowBytes);
        EXPECT_EQ(preview.value().outputLengths[row], 2000u * 32767 + 1999);
    }
    EXPECT_EQ(preview.value().outputRows[0], first.substr(0, kPreviewRowBytes));
    EXPECT_EQ(preview.value().outputRows[1].substr(0, 6), "L2001 ");

    // A short row is whole, and its length is its size.
    options.linesPerOutput = 2;
    options.minWidth = 3;
    const Expected<Preview> narrow = BuildPreview(Lines(4), options);
    ASSERT_TRUE(narrow.ok());
    // Each line pads to 3 and one space joins them: "L1 " + " " + "L2 " is 7 bytes.
    EXPECT_EQ(narrow.value().outputRows, (std::vector<std::string>{"L1  L2 ", "L3  L4 "}));
    EXPECT_EQ(narrow.value().outputLengths, (std::vector<std::uint64_t>{7, 7}));
}

// What follows the last line end is in neither list, however long it is, also when it holds the
// other convention's line-end byte as text.
TEST(BuildPreview, ALongLastLineWithoutALineEndIsLeftOut) {
    struct Case {
        const char* name;
        std::string text;
        LineEnds lineEnds;
    };
    const std::string tail(100000, 'x');
    // Each case ends in 100000 bytes after the third line end. Under Unix a CR ends no line, and
    // under Windows neither an LF alone nor an LF after a CR LF pair does.
    const Case cases[] = {
        {"CR LF", Lines(3) + tail, LineEnds::Automatic},
        {"a CR inside it under Unix", Lines(3, "\n") + tail + "\r" + tail, LineEnds::Unix},
        {"an LF inside it under Windows", Lines(3) + tail + "\n" + tail, LineEnds::Windows},
        {"after a CR LF pair", Lines(3) + "\n" + tail, LineEnds::Windows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MergeOptions options;
        options.lineEnds = c.lineEnds;
        const Expected<Preview> preview = BuildPreview(c.text, options);
        ASSERT_TRUE(preview.ok()) << preview.error().message;
        EXPECT_EQ(preview.value().inputRows.size(), 3u);
        EXPECT_EQ(preview.value().outputRows.size(), 1u);
    }
}

}  // namespace
}  // namespace tessimor
