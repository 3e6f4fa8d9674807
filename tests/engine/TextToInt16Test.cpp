/*
 * Checks that TextToInt16 reads the number at the start of a text as a 16-bit integer, or fails
 * with NumberOutOfRange and a message that names the text. TextToNumber reads the same way into an
 * optional double, without the 16-bit limit. The tables hold the reading rules as worked cases.
 */
#include "engine/text/TextToInt16.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/base/Expected.h"

namespace tessimor {
namespace {

// The table shows the rules: blanks are skipped even inside the number ("- 3" gives -3), reading
// stops at the first other character, no digits gives 0, and halves round to the even neighbour
// (2.5 gives 2, 3.5 gives 4). E or D starts an exponent, and &H or &O texts are read as 16-bit
// patterns, so &HFFFF gives -1.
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
        // ASSERT rather than EXPECT, so that value() is never read from a failed result.
        ASSERT_TRUE(value.ok()) << value.error().message;
        EXPECT_EQ(value.value(), c.expected);
    }
}

// "32767.5" fails because its half rounds to the even 32768, which lies beyond 16 bits. "-32768.5"
// rounds to -32768 and passes above.
TEST(TextToInt16, ValuesBeyondSixteenBitsAreFailuresNotWrapped) {
    for (const char* text :
         {"32768", "-32769", "32767.5", "40000", "1e999", "&H10000", "99999999999999999999"}) {
        SCOPED_TRACE(text);
        const Expected<std::int16_t> value = TextToInt16(text);
        ASSERT_FALSE(value.ok());
        EXPECT_EQ(value.error().kind, EngineError::Kind::NumberOutOfRange);
        // Each failure message has to contain the text as it was given.
        EXPECT_NE(value.error().message.find(text), std::string::npos);
    }
}

// Texts far longer than a double's digits decide by their value, however they are written: a
// value that rounds to 0 is 0, one beyond 16 bits is out of range.
TEST(TextToInt16, LongTextsAreReadByTheirValue) {
    const std::string zeros400(400, '0');
    struct Case {
        const char* name;
        std::string text;
        std::optional<int> expected;  // nullopt: out of range
    };
    // Worked cases: "0." plus 400 zeros plus "5e402" is 5×10^-401 × 10^402 = 50, and "1" plus 400
    // zeros with "e-398" is 10^400 × 10^-398 = 100.
    const Case cases[] = {
        {"309 nines", std::string(309, '9'), std::nullopt},
        {"400 ones", std::string(400, '1'), std::nullopt},
        {"negative, 309 digits", "-" + std::string(309, '9'), std::nullopt},
        {"many digits written as a fraction", "0." + zeros400 + "1e406", std::nullopt},
        {"a tiny value with an exponent", "0." + zeros400 + "1e1", 0},
        {"a tiny negative value", "-0." + zeros400 + "1e1", 0},
        {"many zeros, then back in range", "0." + zeros400 + "5e402", 50},
        {"many digits, then back in range", "1" + zeros400 + "e-398", 100},
        {"leading zeros", zeros400 + "42", 42},
        {"zero with a huge exponent", "0e99999999999999999999", 0},
        {"a huge exponent", "1e99999999999999999999", std::nullopt},
        {"a huge negative exponent", "1e-99999999999999999999", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Expected<std::int16_t> value = TextToInt16(c.text);
        if (c.expected) {
            ASSERT_TRUE(value.ok()) << value.error().message;
            EXPECT_EQ(value.value(), *c.expected);
        } else {
            ASSERT_FALSE(value.ok());
            EXPECT_EQ(value.error().kind, EngineError::Kind::NumberOutOfRange);
        }
    }
}

// 309 nines and 1e999 lie beyond the largest double, so they give nullopt instead of an error. 1
// followed by 300 zeros must come back exactly as 1e300.
TEST(TextToNumber, KeepsValuesBeyondSixteenBitsAndFractions) {
    EXPECT_EQ(TextToNumber("40000"), 40000.0);
    EXPECT_EQ(TextToNumber("2.5"), 2.5);
    EXPECT_EQ(TextToNumber("1e3x"), 1000.0);
    EXPECT_EQ(TextToNumber("&HFFFF"), -1.0);
    EXPECT_EQ(TextToNumber("1e999"), std::nullopt);
    EXPECT_EQ(TextToNumber(std::string(309, '9')), std::nullopt);
    EXPECT_EQ(TextToNumber("1" + std::string(300, '0')), 1e300);
    EXPECT_EQ(TextToNumber("0." + std::string(400, '0') + "1e1"), 0.0);
}

}  // namespace
}  // namespace tessimor
