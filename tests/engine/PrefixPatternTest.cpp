#include "engine/grouping/PrefixPattern.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "engine/base/Encoding.h"
#include "engine/base/Expected.h"
#include "engine/base/GroupBy.h"
#include "engine/grouping/Grouping.h"

namespace tessimor {
namespace {

// Which patterns are read as a run of byte classes, and how many classes they have (0: not
// taken, left to the matcher).
TEST(PrefixPattern, TakesOnlyAFixedRunOfClassesAtTheStart) {
    struct Case {
        const char* pattern;
        std::size_t length;
    };
    const Case cases[] = {
        {"^\\d{4}-\\d\\d-\\d\\d ", 11},
        {"^>", 1},
        {"^\\tat ", 4},
        {"^[0-9A-Fa-f]{8} ", 9},
        {"^[a-]x", 2},
        {"^[-a]", 1},
        {"^\\.\\[\\$", 3},
        {"^#", 1},
        {"^a{32}", 32},
        {"^a{33}", 0},      // more classes than the fast path holds
        {"^", 0},           // matches every line: no class to test
        {"\\d{4}-", 0},     // not anchored
        {"^a|^b", 0},       // alternation
        {"^(?i)error", 0},  // option setting
        {"^(ab)", 0},
        {"^a?", 0},
        {"^a+", 0},
        {"^a*", 0},
        {"^a{2,3}", 0},
        {"^a{2,}", 0},
        {"^a{0}", 0},
        {"^a{}", 0},
        {"^a{2}?", 0},
        {"^a{2}+", 0},
        {"^[^x]", 0},  // negated: takes multibyte characters under UTF-8
        {"^[]a]", 0},
        {"^[[:digit:]]", 0},
        {"^[a-\\d]", 0},
        {"^[z-a]", 0},
        {"^[ab", 0},
        {"^\\w", 0},
        {"^\\s", 0},
        {"^\\Qa\\E", 0},
        {"^.", 0},
        {"^a$", 1},  // the line is the run alone
        {"^\\tat frame 3$", 11},
        {"^$", 0},
        {"^a$b", 0},
        {"^a$$", 0},
        {"^\xc3\xa9", 0},  // not ASCII
        {"^\\", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrefixPattern::Parse(c.pattern).Length(), c.length) << c.pattern;
    }
}

// The check against the matcher refuses a pattern whose classes differ from the matcher's in a
// single byte of one position.
TEST(PrefixPattern, VerifyRefusesAClassTheMatcherDoesNotHave) {
    PrefixPattern digits = PrefixPattern::Parse("^x\\d");
    ASSERT_TRUE(digits.Usable());
    const auto almost = [](std::string_view line) {
        return line.size() >= 2 && line[0] == 'x' &&
               ((line[1] >= '0' && line[1] <= '9') || line[1] == '\xb2');
    };
    EXPECT_FALSE(digits.Verify(almost));
    EXPECT_FALSE(digits.Usable());

    PrefixPattern same = PrefixPattern::Parse("^x\\d");
    EXPECT_TRUE(same.Verify([](std::string_view line) {
        return line.size() >= 2 && line[0] == 'x' && line[1] >= '0' && line[1] <= '9';
    }));
    EXPECT_TRUE(same.Usable());
}

// The grouping answers as the matcher does for each pattern: the same pattern inside a group,
// which is never read as a run of classes, is the reference. Lines are a matching line of the
// pattern with bytes changed (ASCII, high bytes, a cut UTF-8 sequence), cut short or grown,
// under both character settings.
TEST(PrefixPattern, TheGroupingAnswersAsTheMatcherDoes) {
    struct Case {
        const char* pattern;
        const char* matching;
    };
    const Case cases[] = {
        {"^\\d{4}-\\d\\d-\\d\\d ", "2026-03-14 09:26:53 INFO"},
        {"^>", ">seq1"},
        {"^\\tat ", "\tat org.example"},
        {"^[0-9A-Fa-f]{8} ", "deadBEEF rest"},
        {"^[a-]x", "-x"},
        {"^a{20}", "aaaaaaaaaaaaaaaaaaaaaaaa"},
        {"^[ac-e][0-9a]{3}", "d9a0"},
        {"^\\tat frame 3$", "\tat frame 3"},
        {"^\\d{2}$", "42"},
        // More than 16 classes: the first 16 and the last 16 bytes are compared.
        {"^\\tat org\\.example\\.S3\\.", "\tat org.example.S3.call(S3.java:4)"},
        {"^[0-9a-f]{32}", "0123456789abcdef0123456789abcdef rest"},
        {"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$", "2026-03-14 09:26"},
    };
    const std::string bytes = "0123456789aAfFxz-: >\t.\xb2\xc3\xa9\xff\x80\r\n";
    std::mt19937 random(7);
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Bytes}) {
        for (const Case& c : cases) {
            Expected<Grouping> fast = Grouping::Make(GroupBy::Start, c.pattern, encoding);
            Expected<Grouping> reference =
                Grouping::Make(GroupBy::Start, std::string("(?:") + c.pattern + ")", encoding);
            ASSERT_TRUE(fast && reference) << c.pattern;
            ASSERT_TRUE(fast.value().MatchesByPrefix()) << c.pattern;
            ASSERT_FALSE(reference.value().MatchesByPrefix()) << c.pattern;
            int matched = 0;
            for (int n = 0; n < 4000; ++n) {
                std::string line = c.matching;
                const int changes = static_cast<int>(random() % 3);
                for (int k = 0; k < changes && !line.empty(); ++k) {
                    line[random() % line.size()] = bytes[random() % bytes.size()];
                }
                if (random() % 4 == 0) {
                    line.resize(random() % (line.size() + 1));
                } else if (random() % 4 == 0) {
                    line.append(random() % 20, bytes[random() % bytes.size()]);
                }
                const LineRole want = reference.value().Classify(line.data(), line.size());
                ASSERT_EQ(fast.value().Classify(line.data(), line.size()), want)
                    << c.pattern << " on \"" << line << "\"";
                matched += want == LineRole::Begins ? 1 : 0;
            }
            EXPECT_GT(matched, 100) << c.pattern;  // the lines test matches too
        }
    }
}

}  // namespace
}  // namespace tessimor
