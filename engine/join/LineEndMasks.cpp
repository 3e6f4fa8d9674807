/*
 * Finds where one byte value occurs in the input, one 64-bit mask per 64-byte window, in three
 * ways: SSE2 compares, a portable word trick with a multiply (or a byte loop on big-endian
 * machines) and AVX2 compares on x86. LineEndMasks picks between AVX2 and the baseline on its
 * first call and keeps that choice for the rest of the run. The caller must make 64 * count bytes
 * readable.
 */
#include "engine/join/LineEndMasks.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Only x86 builds get a real AVX2 version; other targets forward to the baseline and report no
// AVX2.
#define TESSIMOR_X86 1
#endif

namespace tessimor {

void LineEndMasksBaseline(const char* data, std::size_t count, char target, std::uint64_t* masks) {
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(target);
    for (std::size_t j = 0; j < count; ++j, data += 64) {
        auto part = [&](int i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i));
            return static_cast<std::uint64_t>(
                static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted))));
        };
        // Each part is a 16-bit mask of its 16 bytes, widened to 64 bits before the shift so that
        // the shifts by 32 and 48 cannot overflow. Bit i then stands for data[i].
        masks[j] = part(0) | part(1) << 16 | part(2) << 32 | part(3) << 48;
    }
#else
    for (std::size_t j = 0; j < count; ++j, data += 64) {
        std::uint64_t mask = 0;
        // The word trick needs byte k of the loaded word to be data[8w + k], which only
        // little-endian order gives.
        if constexpr (std::endian::native == std::endian::little) {
            // Eight bytes at a time: a byte equal to the target gives a set high bit, gathered
            // by a multiply.
            constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
            const std::uint64_t spread = 0x0101010101010101ULL * static_cast<unsigned char>(target);
            for (int w = 0; w < 8; ++w) {
                std::uint64_t word;
                std::memcpy(&word, data + 8 * w, 8);
                const std::uint64_t x = word ^ spread;
                // Gives 0x80 in exactly the bytes where x is zero, with no carry between bytes: (x
                // & 0x7F) + 0x7F is at most 0xFE per byte, and the "| x" catches a byte that is
                // 0x80 alone.
                const std::uint64_t high = ~(((x & kLow7) + kLow7) | x) & ~kLow7;
                // Each flag sits at bit 8b, and the multiply moves byte b's flag to bit 56 + b
                // with no two terms sharing a bit. For example, matches in bytes 0 and 2 give
                // 0b101 for this word.
                mask |= (((high >> 7) * 0x0102040810204080ULL) >> 56) << (8 * w);
            }
        } else {
            for (int i = 0; i < 64; ++i) {
                mask |= static_cast<std::uint64_t>(data[i] == target) << i;
            }
        }
        masks[j] = mask;
    }
#endif
}

#if defined(TESSIMOR_X86)
__attribute__((target("avx2"))) void LineEndMasksAvx2(const char* data, std::size_t count,
                                                      char target, std::uint64_t* masks) {
    const __m256i wanted = _mm256_set1_epi8(target);
    for (std::size_t j = 0; j < count; ++j, data += 64) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32));
        const auto lowBits =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, wanted)));
        const auto highBits =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, wanted)));
        // The first 32 bytes fill bits 0 to 31, the next 32 fill bits 32 to 63.
        masks[j] = lowBits | static_cast<std::uint64_t>(highBits) << 32;
    }
}

bool HasAvx2() {
    __builtin_cpu_init();  // may run before the library's own start-up code
    return __builtin_cpu_supports("avx2");
}
#else
void LineEndMasksAvx2(const char* data, std::size_t count, char target, std::uint64_t* masks) {
    LineEndMasksBaseline(data, count, target, masks);
}

bool HasAvx2() {
    return false;
}
#endif

void LineEndMasks(const char* data, std::size_t count, char target, std::uint64_t* masks) {
    using MaskFunction = void (*)(const char*, std::size_t, char, std::uint64_t*);
    // The function-local static runs the CPU check once, on first use, and the language makes its
    // initialisation thread-safe.
    static const MaskFunction chosen = HasAvx2() ? LineEndMasksAvx2 : LineEndMasksBaseline;
    chosen(data, count, target, masks);
}

}  // namespace tessimor
