/*
 * Checks each way of building line-end masks against a bit-by-bit reference. For CR and for LF,
 * and from each start offset 0 to 63, 20 words of 64 bytes must set a bit exactly where the byte
 * equals the target; the AVX2 way runs only on a CPU that has it.
 */
#include "engine/join/LineEndMasks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tessimor {
namespace {

// Both ways give, at every offset, the mask of exactly the target bytes, whatever the others
// (bytes above 127 included, which compare as negative numbers).
TEST(LineEndMasks, BothWaysMarkExactlyTheTargetBytes) {
    std::string data(64 * 20 + 64, '\0');
    std::uint64_t seed = 1;
    for (char& c : data) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // A linear congruential step: bits 59 to 63 modulo 4 pick CR, LF or, half the time, a byte
        // from bits 40 to 47, so bytes above 127 appear too.
        const unsigned pick = (seed >> 59) % 4;
        c = pick == 0 ? '\r' : pick == 1 ? '\n' : static_cast<char>(seed >> 40);
    }
    for (const char target : {'\r', '\n'}) {
        for (std::size_t offset = 0; offset < 64; ++offset) {
            SCOPED_TRACE("offset " + std::to_string(offset));
            std::vector<std::uint64_t> expected(20);
            for (std::size_t j = 0; j < 20; ++j) {
                for (std::size_t i = 0; i < 64; ++i) {
                    expected[j] |= std::uint64_t{data[offset + 64 * j + i] == target} << i;
                }
            }
            std::vector<std::uint64_t> baseline(20);
            LineEndMasksBaseline(data.data() + offset, 20, target, baseline.data());
            EXPECT_EQ(baseline, expected);
            std::vector<std::uint64_t> chosen(20);
            LineEndMasks(data.data() + offset, 20, target, chosen.data());
            EXPECT_EQ(chosen, expected);
            if (HasAvx2()) {
                std::vector<std::uint64_t> avx2(20);
                LineEndMasksAvx2(data.data() + offset, 20, target, avx2.data());
                EXPECT_EQ(avx2, expected);
            }
        }
    }
}

}  // namespace
}  // namespace tessimor
