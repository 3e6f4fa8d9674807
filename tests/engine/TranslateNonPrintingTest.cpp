/*
 * Checks that TranslateNonPrinting rewrites a byte span in place, replacing each byte outside 32
 * to 127, apart from LF, CR and 26, with the given character. An optional callback is told every
 * hundredth position handled.
 */
#include "engine/text/TranslateNonPrinting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessimor {
namespace {

// Takes the text by value and returns the translated copy, so each call works on its own string.
std::string Translated(std::string text, char c) {
    TranslateNonPrinting(std::span<char>(text.data(), text.size()), c);
    return text;
}

TEST(TranslateNonPrinting, ReplacesExactlyTheNonPrintingCodes) {
    std::string all;
    for (int code = 0; code < 256; ++code) {
        all.push_back(static_cast<char>(code));
    }
    const std::string out = Translated(all, '#');
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        // Bytes 10, 13 and 26 stay, so line ends and the byte 26 pass through unchanged.
        const bool kept = (code >= 32 && code <= 127) || code == 10 || code == 13 || code == 26;
        EXPECT_EQ(out[code], kept ? static_cast<char>(code) : '#');
    }
}

TEST(TranslateNonPrinting, KeepsLineEndsAndIsIdempotent) {
    const std::string text("a\tb\fc\0d\x7f\xe9\r\n\x1a", 12);
    const std::string once = Translated(text, '#');
    EXPECT_EQ(once, std::string("a#b#c#d\x7f#\r\n\x1a", 12));
    EXPECT_EQ(Translated(once, '#'), once);
    // A second pass with a different replacement changes nothing, because every byte left after
    // the first pass is printable or kept.
    EXPECT_EQ(Translated(once, ' '), once);  // the '#' of the first pass are printable
}

TEST(TranslateNonPrinting, ReportsEveryHundredthPosition) {
    struct Case {
        std::size_t size;
        std::vector<std::int64_t> firstCalls;
        std::size_t calls;
    };
    // Calls come only at whole hundreds: 99 bytes give none, and 6401 bytes give 64 calls, at 100
    // through 6400.
    const Case cases[] = {
        {99, {}, 0},
        {100, {100}, 1},
        {250, {100, 200}, 2},
        {6401, {100, 200}, 64},
        {12850, {100, 200}, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::string text(c.size, '\t');
        std::vector<std::int64_t> calls;
        TranslateNonPrinting(std::span<char>(text.data(), text.size()), '.', [&](std::int64_t i) {
            // position i has been handled when it is reported
            EXPECT_EQ(text[static_cast<std::size_t>(i) - 1], '.');
            calls.push_back(i);
        });
        ASSERT_EQ(calls.size(), c.calls);
        for (std::size_t k = 0; k < calls.size(); ++k) {
            EXPECT_EQ(calls[k], static_cast<std::int64_t>((k + 1) * 100));
        }
        EXPECT_EQ(text, std::string(c.size, '.'));
    }
}

}  // namespace
}  // namespace tessimor
