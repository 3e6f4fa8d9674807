#include "engine/TextToInt16.h"

#include <gtest/gtest.h>

namespace tessimor {
namespace {

TEST(TextToInt16, ReadsBoxTexts) {
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {"1 2", 12},
        {" \t\n7", 7},
        {"+5", 5},
        {"-3", -3},
        {"- 3", -3},
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"1.5", 2},
        {"0.5", 0},
        {".5", 0},
        {"1.2.3", 1},
        {"-", 0},
        {"1e3", 1000},
        {"1D2", 100},
        {"2e+2", 200},
        {"5e-1", 0},
        {"1e", 1},
        {"1e-999", 0},
        {"&HFFFF", -1},
        {"&h10", 16},
        {"&H8000", -32768},
        {"&O17", 15},
        {"&o177777", -1},
        {"&", 0},
        {"&Hzz", 0},
        {"32767", 32767},
        {"-32768", -32768},
        {"32767.4", 32767},
        {"-32768.5", -32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Expected<std::int16_t> value = TextToInt16(c.text);
        ASSERT_TRUE(value.ok()) << value.error().message;
        EXPECT_EQ(value.value(), c.expected);
    }
}

TEST(TextToInt16, ValuesBeyondSixteenBitsAreFailuresNotWrapped) {
    for (const char* text :
         {"32768", "-32769", "32767.5", "40000", "1e999", "&H10000", "99999999999999999999"}) {
        SCOPED_TRACE(text);
        const Expected<std::int16_t> value = TextToInt16(text);
        ASSERT_FALSE(value.ok());
        EXPECT_EQ(value.error().kind, EngineError::Kind::NumberOutOfRange);
        EXPECT_NE(value.error().message.find(text), std::string::npos);
    }
}

TEST(TextToNumber, KeepsValuesBeyondSixteenBitsAndFractions) {
    EXPECT_EQ(TextToNumber("40000"), 40000.0);
    EXPECT_EQ(TextToNumber("2.5"), 2.5);
    EXPECT_EQ(TextToNumber("1e3x"), 1000.0);
    EXPECT_EQ(TextToNumber("&HFFFF"), -1.0);
    EXPECT_EQ(TextToNumber("1e999"), std::nullopt);
}

}  // namespace
}  // namespace tessimor
