#include "engine/BuildPreview.h"

#include <gtest/gtest.h>

namespace tessimor {
namespace {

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

    options.linesPerOutput = 32767;
    const Expected<Preview> tooMany = BuildPreview("a\r\n", options);
    ASSERT_FALSE(tooMany.ok());
    EXPECT_EQ(tooMany.error().kind, EngineError::Kind::LineCountTooLarge);
}

}  // namespace
}  // namespace tessimor
