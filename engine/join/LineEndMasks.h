#pragma once

#include <cstddef>
#include <cstdint>

namespace tessimor {

// Finds the line-end bytes of a stretch of input, 64 bytes to a mask: bit i of masks[j] is set
// when data[64 * j + i] == target, for j < count (64 * count bytes are read). Uses the widest
// vector compares the processor has: AVX2 where it has them, else the baseline (SSE2 on x86-64,
// plain words elsewhere); the choice is made once, when the program starts.
void LineEndMasks(const char* data, std::size_t count, char target, std::uint64_t* masks);

// The two ways, for tests that compare them.
void LineEndMasksBaseline(const char* data, std::size_t count, char target, std::uint64_t* masks);
// Only where HasAvx2() is true.
void LineEndMasksAvx2(const char* data, std::size_t count, char target, std::uint64_t* masks);
[[nodiscard]] bool HasAvx2();

}  // namespace tessimor
