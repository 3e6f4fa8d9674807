#include "engine/join/WindowJoin.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <string_view>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Marks an x86 build, the only one where the AVX2 and AVX-512 namespaces and the processor checks
// below are compiled.
#define TESSIMOR_X86 1
#endif

#include "engine/join/LineEndMasks.h"
#include "engine/join/PaddedJoin.h"
#include "engine/text/TranslateNonPrinting.h"
#include "engine/text/Utf8Text.h"

namespace tessimor {
namespace {

// Byte by byte, for any processor.
namespace plain {

// Portable window of 64 bytes as a plain array; every operation on it is a byte loop, so it needs
// no particular processor.
struct Block {
    char b[64];
};

// memcpy allows any alignment, but all 64 bytes from src must be readable.
inline Block Load(const char* src) {
    Block v;
    std::memcpy(v.b, src, 64);
    return v;
}

// Bit i is set when byte i equals c, so the lowest set bit is the first match; a window starting
// "ab\n" gives bit 2 for '\n'.
inline std::uint64_t Mask(const Block& v, char c) {
    std::uint64_t mask = 0;
    for (int i = 0; i < 64; ++i) {
        mask |= static_cast<std::uint64_t>(v.b[i] == c) << i;
    }
    return mask;
}

// A bit for each byte from 0x80 on.
inline std::uint64_t High(const Block& v) {
    std::uint64_t mask = 0;
    for (int i = 0; i < 64; ++i) {
        // Shifting the unsigned byte right by 7 leaves 1 only for bytes 0x80 to 0xFF.
        mask |= static_cast<std::uint64_t>(static_cast<unsigned char>(v.b[i]) >> 7) << i;
    }
    return mask;
}

// The bytes of `v`, but those of `from` where `mask` has a bit.
inline Block Select(Block v, const Block& from, std::uint64_t mask) {
    // Visits only the set bits, lowest first: mask &= mask - 1 clears the bit just used, so the
    // work follows the number of bits set, not 64.
    for (; mask != 0; mask &= mask - 1) {
        const int i = std::countr_zero(mask);
        v.b[i] = from.b[i];
    }
    return v;
}

inline Block Translate(Block v, char to) {
    for (char& c : v.b) {
        if (IsNonPrinting(static_cast<unsigned char>(c))) {
            c = to;
        }
    }
    return v;
}

inline Block Blend(Block v, char target, char separator) {
    for (char& c : v.b) {
        // Every byte equal to target becomes separator, so a line-end byte given as target comes
        // out as the separator.
        c = c == target ? separator : c;
    }
    return v;
}

inline void Store(char* dst, const Block& v) {
    std::memcpy(dst, v.b, 64);
}

inline void Copy64(char* dst, const char* src) {
    std::memcpy(dst, src, 64);
}

// A bit for each byte from 0xC0 on: a lead byte, or one that begins nothing (C0, C1, F5-FF).
inline std::uint64_t Leads(const Block& v) {
    std::uint64_t mask = 0;
    for (int i = 0; i < 64; ++i) {
        mask |= static_cast<std::uint64_t>(static_cast<unsigned char>(v.b[i]) >= 0xC0) << i;
    }
    return mask;
}

// The first `keep` bytes of `v` (0 to 64), then spaces.
inline Block Fill(Block v, std::size_t keep) {
    // keep = 64 writes no spaces and keep = 0 leaves only spaces; a keep above 64 would make the
    // length wrap, hence the stated range.
    std::memset(v.b + keep, ' ', 64 - keep);
    return v;
}

// Stores the first `count` bytes of `v` (1 to 64), or more: all of them here.
inline void StoreFirst(char* dst, const Block& v, std::size_t /*count*/) {
    // All 64 bytes always go out, so the destination needs 64 writable bytes even when count is
    // smaller; only the avx512 set stores exactly count.
    Store(dst, v);
}

inline Block Spaces() {
    Block v;
    std::memset(v.b, ' ', 64);
    return v;
}

#include "engine/join/WindowJoinCompact.inl"

#include "engine/join/WindowJoinLoop.inl"

#include "engine/join/WindowJoinPadLoop.inl"

}  // namespace plain

#if defined(__SSE2__)
namespace sse2 {

// SSE2 window: four 16-byte registers, so each 64-bit mask is built from four 16-bit movemasks
// shifted into place.
struct Block {
    __m128i v[4];
};

// Unaligned loads, so src needs no alignment but 64 readable bytes.
inline Block Load(const char* src) {
    Block b;
    for (int i = 0; i < 4; ++i) {
        b.v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16 * i));
    }
    return b;
}

inline std::uint64_t Mask(const Block& b, char c) {
    const __m128i wanted = _mm_set1_epi8(c);
    std::uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
        // The 16 compare bits of register i land at bits 16*i to 16*i+15; the cast keeps the
        // movemask result unsigned before it is widened and shifted.
        mask |= std::uint64_t{static_cast<std::uint16_t>(
                    _mm_movemask_epi8(_mm_cmpeq_epi8(b.v[i], wanted)))}
                << (16 * i);
    }
    return mask;
}

inline std::uint64_t High(const Block& b) {
    std::uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
        // movemask takes the top bit of each byte directly, which is the High test with no compare
        // at all.
        mask |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(b.v[i]))} << (16 * i);
    }
    return mask;
}

// Codes below 32 as signed bytes are 0-31 and 128-255, of which LF, CR and SUB stay.
inline Block Translate(Block b, char to) {
    const __m128i replacement = _mm_set1_epi8(to);
    for (__m128i& v : b.v) {
        const __m128i keep = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(10)),
                                                       _mm_cmpeq_epi8(v, _mm_set1_epi8(13))),
                                          _mm_cmpeq_epi8(v, _mm_set1_epi8(26)));
        const __m128i replace = _mm_andnot_si128(keep, _mm_cmplt_epi8(v, _mm_set1_epi8(32)));
        // SSE2 has no byte blend, so the select is built from and, andnot and or: `to` where
        // replace is all ones, the old byte elsewhere.
        v = _mm_or_si128(_mm_and_si128(replace, replacement), _mm_andnot_si128(replace, v));
    }
    return b;
}

inline Block Blend(Block b, char target, char separator) {
    const __m128i wanted = _mm_set1_epi8(target);
    const __m128i with = _mm_set1_epi8(separator);
    for (__m128i& v : b.v) {
        const __m128i hit = _mm_cmpeq_epi8(v, wanted);
        // Same and/andnot/or select as Translate, with the equality compare as its mask.
        v = _mm_or_si128(_mm_and_si128(hit, with), _mm_andnot_si128(hit, v));
    }
    return b;
}

inline void Store(char* dst, const Block& b) {
    for (int i = 0; i < 4; ++i) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16 * i), b.v[i]);
    }
}

inline void Copy64(char* dst, const char* src) {
    Store(dst, Load(src));
}

// Bytes from 0xC0 on have their two top bits set: the sign of the byte and of its double.
inline std::uint64_t Leads(const Block& b) {
    std::uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
        // For 0xC3 the double is 0x86 and 0xC3 & 0x86 = 0x82 keeps the sign bit; 0x80 doubles to
        // 0x00 and gives no bit; 0x41 never had a sign bit.
        mask |= std::uint64_t{static_cast<std::uint16_t>(
                    _mm_movemask_epi8(_mm_and_si128(b.v[i], _mm_add_epi8(b.v[i], b.v[i]))))}
                << (16 * i);
    }
    return mask;
}

// The first `keep` bytes of `b` (0 to 64), then spaces.
inline Block Fill(Block b, std::size_t keep) {
    const __m128i spaces = _mm_set1_epi8(' ');
    const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (int i = 0; i < 4; ++i) {
        // Byte j of register i is kept when 16*i + j < keep; signed compares are right here
        // because both sides stay below 128. keep = 20 keeps all of register 0 and the first four
        // bytes of register 1; the rest become spaces.
        const __m128i kept =
            _mm_cmplt_epi8(_mm_add_epi8(index, _mm_set1_epi8(static_cast<char>(16 * i))),
                           _mm_set1_epi8(static_cast<char>(keep)));
        b.v[i] = _mm_or_si128(_mm_and_si128(kept, b.v[i]), _mm_andnot_si128(kept, spaces));
    }
    return b;
}

inline void StoreFirst(char* dst, const Block& b, std::size_t /*count*/) {
    Store(dst, b);
}

inline Block Spaces() {
    const __m128i spaces = _mm_set1_epi8(' ');
    return Block{{spaces, spaces, spaces, spaces}};
}

#include "engine/join/WindowJoinSelect.inl"

#include "engine/join/WindowJoinCompact.inl"

#include "engine/join/WindowJoinLoop.inl"

#include "engine/join/WindowJoinPadLoop.inl"

}  // namespace sse2
#endif

#if defined(TESSIMOR_X86)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,bmi,bmi2,popcnt,lzcnt"))), \
                             apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,bmi,bmi2,popcnt,lzcnt")
#endif
namespace avx2 {

// Compiled under the pushed avx2 target, so these intrinsics build without a global AVX2 flag;
// this namespace's code may run only where HasAvx2Set holds, which WaysFor checks before handing
// it out.
struct Block {
    __m256i v[2];
};

inline Block Load(const char* src) {
    return Block{{_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src)),
                  _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 32))}};
}

inline std::uint64_t Mask(const Block& b, char c) {
    const __m256i wanted = _mm256_set1_epi8(c);
    const auto low =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b.v[0], wanted)));
    const auto high =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b.v[1], wanted)));
    // The two 32-bit movemasks become the low and high halves of the 64-bit window mask.
    return low | std::uint64_t{high} << 32;
}

inline std::uint64_t High(const Block& b) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(b.v[0])) |
           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(b.v[1]))} << 32;
}

inline Block Translate(Block b, char to) {
    const __m256i replacement = _mm256_set1_epi8(to);
    for (__m256i& v : b.v) {
        const __m256i keep =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(10)),
                                            _mm256_cmpeq_epi8(v, _mm256_set1_epi8(13))),
                            _mm256_cmpeq_epi8(v, _mm256_set1_epi8(26)));
        // cmpgt(32, v) is a signed compare, so as in SSE2 it also takes 0x80 to 0xFF; blendv then
        // takes `to` wherever replace has its top bit set.
        const __m256i replace =
            _mm256_andnot_si256(keep, _mm256_cmpgt_epi8(_mm256_set1_epi8(32), v));
        v = _mm256_blendv_epi8(v, replacement, replace);
    }
    return b;
}

inline Block Blend(Block b, char target, char separator) {
    const __m256i wanted = _mm256_set1_epi8(target);
    const __m256i with = _mm256_set1_epi8(separator);
    for (__m256i& v : b.v) {
        // blendv uses the compare's all-ones bytes directly as its selector, so one instruction
        // replaces the SSE2 and/andnot/or.
        v = _mm256_blendv_epi8(v, with, _mm256_cmpeq_epi8(v, wanted));
    }
    return b;
}

inline void Store(char* dst, const Block& b) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), b.v[0]);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 32), b.v[1]);
}

inline void Copy64(char* dst, const char* src) {
    Store(dst, Load(src));
}

inline std::uint64_t Leads(const Block& b) {
    const auto low = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_and_si256(b.v[0], _mm256_add_epi8(b.v[0], b.v[0]))));
    const auto high = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_and_si256(b.v[1], _mm256_add_epi8(b.v[1], b.v[1]))));
    return low | std::uint64_t{high} << 32;
}

// The first `keep` bytes of `b` (0 to 64), then spaces.
inline Block Fill(Block b, std::size_t keep) {
    const __m256i spaces = _mm256_set1_epi8(' ');
    const __m256i index =
        _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                         21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
    const __m256i limit = _mm256_set1_epi8(static_cast<char>(keep));
    // kept0 covers bytes 0 to 31, and kept1 covers 32 to 63 by adding 32 to the index; keep = 40
    // keeps the whole first half and 8 bytes of the second.
    const __m256i kept0 = _mm256_cmpgt_epi8(limit, index);
    const __m256i kept1 = _mm256_cmpgt_epi8(limit, _mm256_add_epi8(index, _mm256_set1_epi8(32)));
    return Block{
        {_mm256_blendv_epi8(spaces, b.v[0], kept0), _mm256_blendv_epi8(spaces, b.v[1], kept1)}};
}

inline void StoreFirst(char* dst, const Block& b, std::size_t /*count*/) {
    Store(dst, b);
}

inline Block Spaces() {
    const __m256i spaces = _mm256_set1_epi8(' ');
    return Block{{spaces, spaces}};
}

#include "engine/join/WindowJoinSelect.inl"

#include "engine/join/WindowJoinCompact.inl"

#include "engine/join/WindowJoinLoop.inl"

#include "engine/join/WindowJoinPadLoop.inl"

}  // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

#if defined(TESSIMOR_X86)
#if defined(__clang__)
#pragma clang attribute push(                                                      \
    __attribute__((target("avx512f,avx512bw,avx512vbmi2,bmi,bmi2,popcnt,lzcnt"))), \
    apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vbmi2,bmi,bmi2,popcnt,lzcnt")
#endif
namespace avx512 {

// One register holds a window: its line ends and dropped bytes are masks, and the kept bytes
// are packed by one compress.
struct Block {
    __m512i v;
};

inline Block Load(const char* src) {
    return Block{_mm512_loadu_si512(src)};
}

inline std::uint64_t Mask(const Block& b, char c) {
    // AVX-512 compares give a mask register directly, one bit per byte, with no movemask step.
    return _mm512_cmpeq_epi8_mask(b.v, _mm512_set1_epi8(c));
}

inline std::uint64_t High(const Block& b) {
    // Takes each byte's top bit, the same test as the movemask forms of the other sets.
    return _mm512_movepi8_mask(b.v);
}

inline Block Select(Block v, const Block& from, std::uint64_t mask) {
    // Bytes of `from` go in where mask has a bit, all 64 in one masked move, where plain's Select
    // goes bit by bit.
    return Block{_mm512_mask_mov_epi8(v.v, mask, from.v)};
}

inline Block Translate(Block b, char to) {
    const __mmask64 keep = _mm512_cmpeq_epi8_mask(b.v, _mm512_set1_epi8(10)) |
                           _mm512_cmpeq_epi8_mask(b.v, _mm512_set1_epi8(13)) |
                           _mm512_cmpeq_epi8_mask(b.v, _mm512_set1_epi8(26));
    const __mmask64 low = _mm512_cmplt_epi8_mask(b.v, _mm512_set1_epi8(32));
    // Signed less-than picks 0 to 31 and 0x80 to 0xFF as in the other sets; LF, CR and SUB are
    // taken out of that mask before the masked move writes `to`.
    return Block{_mm512_mask_mov_epi8(b.v, low & ~keep, _mm512_set1_epi8(to))};
}

inline Block Blend(Block b, char target, char separator) {
    const __mmask64 hit = _mm512_cmpeq_epi8_mask(b.v, _mm512_set1_epi8(target));
    return Block{_mm512_mask_mov_epi8(b.v, hit, _mm512_set1_epi8(separator))};
}

inline void Store(char* dst, const Block& b) {
    _mm512_storeu_si512(dst, b.v);
}

inline char* Compact(char* o, const Block& b, std::uint64_t drop) {
    // Compress packs the bytes whose drop bit is clear to the front, in order, and zeroes the
    // rest; all 64 are stored, so bytes past the returned end are written too. A drop mask with
    // two bits set returns o + 62.
    _mm512_storeu_si512(o, _mm512_maskz_compress_epi8(~drop, b.v));
    return o + (64 - std::popcount(drop));
}

inline std::uint64_t Leads(const Block& b) {
    // AVX-512BW has unsigned byte compares, so the lead test is one compare against 0xC0 instead
    // of the sign-and-double trick.
    return _mm512_cmpge_epu8_mask(b.v, _mm512_set1_epi8(static_cast<char>(0xC0)));
}

// The first `keep` bytes of `b` (0 to 64), then spaces.
inline Block Fill(Block b, std::size_t keep) {
    // bzhi clears the bits from `keep` up: keep = 10 gives the low 10 bits; keep = 64 clears none,
    // so all bytes stay; keep = 0 gives only spaces.
    return Block{
        _mm512_mask_mov_epi8(_mm512_set1_epi8(' '), _bzhi_u64(~std::uint64_t{0}, keep), b.v)};
}

inline Block Spaces() {
    return Block{_mm512_set1_epi8(' ')};
}

// Only the bytes that count: fewer bytes stored for each padded line.
inline void StoreFirst(char* dst, const Block& b, std::size_t count) {
    // Masked-off bytes are neither written nor checked for faults, so the store writes exactly
    // `count` bytes; count = 64 writes all.
    _mm512_mask_storeu_epi8(dst, _bzhi_u64(~std::uint64_t{0}, count), b.v);
}

#include "engine/join/WindowJoinLoop.inl"

#include "engine/join/WindowJoinPadLoop.inl"

}  // namespace avx512
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

}  // namespace

// Each exported way runs one namespace's loop on the job as given, with no processor check of its
// own.
void JoinWindowsPlain(WindowJoin& job, char* out) {
    plain::RunWindows(job, out);
}

void JoinPaddedPlain(PaddedJoin& job, char* out) {
    plain::RunPadded(job, out);
}

// Baseline is SSE2 when the build targets it, which every x86-64 build does; otherwise it runs the
// plain loops.
void JoinWindowsBaseline(WindowJoin& job, char* out) {
#if defined(__SSE2__)
    sse2::RunWindows(job, out);
#else
    plain::RunWindows(job, out);
#endif
}

void JoinPaddedBaseline(PaddedJoin& job, char* out) {
#if defined(__SSE2__)
    sse2::RunPadded(job, out);
#else
    plain::RunPadded(job, out);
#endif
}

#if defined(TESSIMOR_X86)
// The target attribute matches the namespace's pushed target, so the avx2 loops can be inlined
// here; on a processor without these instructions the call would run instructions it lacks, hence
// HasAvx2Set.
__attribute__((target("avx2,bmi,bmi2,popcnt,lzcnt"))) void JoinWindowsAvx2(WindowJoin& job,
                                                                           char* out) {
    avx2::RunWindows(job, out);
}
__attribute__((target("avx2,bmi,bmi2,popcnt,lzcnt"))) void JoinPaddedAvx2(PaddedJoin& job,
                                                                          char* out) {
    avx2::RunPadded(job, out);
}
#else
// Outside x86 the AVX names still exist for the tests, but they run the baseline.
void JoinWindowsAvx2(WindowJoin& job, char* out) {
    JoinWindowsBaseline(job, out);
}
void JoinPaddedAvx2(PaddedJoin& job, char* out) {
    JoinPaddedBaseline(job, out);
}
#endif

#if defined(TESSIMOR_X86)
__attribute__((target("avx512f,avx512bw,avx512vbmi2,bmi,bmi2,popcnt,lzcnt"))) void
JoinWindowsAvx512(WindowJoin& job, char* out) {
    avx512::RunWindows(job, out);
}
__attribute__((target("avx512f,avx512bw,avx512vbmi2,bmi,bmi2,popcnt,lzcnt"))) void JoinPaddedAvx512(
    PaddedJoin& job, char* out) {
    avx512::RunPadded(job, out);
}
#else
void JoinWindowsAvx512(WindowJoin& job, char* out) {
    JoinWindowsBaseline(job, out);
}
void JoinPaddedAvx512(PaddedJoin& job, char* out) {
    JoinPaddedBaseline(job, out);
}
#endif

// AVX-512 counts only together with the AVX2 set, so the avx512 way is never chosen where the avx2
// one could not run.
bool HasAvx512Set() {
#if defined(TESSIMOR_X86)
    __builtin_cpu_init();
    return HasAvx2Set() && __builtin_cpu_supports("avx512f") &&
           __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi2");
#else
    return false;
#endif
}

bool HasAvx2Set() {
#if defined(TESSIMOR_X86)
    __builtin_cpu_init();  // may run before the library's own start-up code
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2") &&
           __builtin_cpu_supports("popcnt");
#else
    return false;
#endif
}

namespace {

using Join = void (*)(WindowJoin&, char*);
using Padded = void (*)(PaddedJoin&, char*);

// The joins of one instruction set.
struct Ways {
    // Kept as a pair so that JoinWindows and JoinPadded switch ways together.
    Join join;
    Padded padded;
};

// Plain and Baseline are returned as asked; Avx2 falls back to Baseline when the processor lacks
// it; Avx512 and Best go on to the chain below. Avx512 asked on a processor with AVX2 but no
// AVX512VBMI2 gets the Avx2 pair.
Ways WaysFor(WindowJoinWay way) {
    switch (way) {
        case WindowJoinWay::Plain:
            return {JoinWindowsPlain, JoinPaddedPlain};
        case WindowJoinWay::Baseline:
            return {JoinWindowsBaseline, JoinPaddedBaseline};
        case WindowJoinWay::Avx2:
            return HasAvx2Set() ? Ways{JoinWindowsAvx2, JoinPaddedAvx2}
                                : Ways{JoinWindowsBaseline, JoinPaddedBaseline};
        case WindowJoinWay::Avx512:
        case WindowJoinWay::Best:
            break;
    }
    // Tries the highest set first: AVX-512, then AVX2, then the baseline, which needs no check.
    return HasAvx512Set() ? Ways{JoinWindowsAvx512, JoinPaddedAvx512}
           : HasAvx2Set() ? Ways{JoinWindowsAvx2, JoinPaddedAvx2}
                          : Ways{JoinWindowsBaseline, JoinPaddedBaseline};
}

// Null until UseWindowJoin or a first join stores a way; the only pointers ever stored are ones
// that WaysFor returned.
std::atomic<Join> g_join{nullptr};
std::atomic<Padded> g_padded{nullptr};

}  // namespace

void UseWindowJoin(WindowJoinWay way) {
    const Ways ways = WaysFor(way);
    // Relaxed order is enough for each pointer on its own, since any value it holds is a whole
    // function; the two stores are still separate steps, which is why the header rules out calling
    // this while a join runs.
    g_join.store(ways.join, std::memory_order_relaxed);
    g_padded.store(ways.padded, std::memory_order_relaxed);
}

void JoinWindows(WindowJoin& job, char* out) {
    // On first use picks the Best way; threads racing here all store the same pointer, since
    // WaysFor(Best) gives one answer on one processor.
    Join join = g_join.load(std::memory_order_relaxed);
    if (join == nullptr) {
        join = WaysFor(WindowJoinWay::Best).join;
        g_join.store(join, std::memory_order_relaxed);
    }
    join(job, out);
}

void JoinPadded(PaddedJoin& job, char* out) {
    Padded padded = g_padded.load(std::memory_order_relaxed);
    // Filled independently of g_join: a first JoinPadded before any JoinWindows picks the Best
    // padded way by itself.
    if (padded == nullptr) {
        padded = WaysFor(WindowJoinWay::Best).padded;
        g_padded.store(padded, std::memory_order_relaxed);
    }
    padded(job, out);
}

}  // namespace tessimor
