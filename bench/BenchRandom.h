#pragma once

#include <cstdint>

// xorshift64*: fast and good enough for benchmark text. Starts from the same state every time,
// so a generator that draws from it writes the same bytes for the same arguments.
struct BenchRandom {
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    std::uint64_t Next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
};
