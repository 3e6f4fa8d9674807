#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/text/TranslateNonPrinting.h"

// The byte copies of the join: a line's bytes (translated on the way when asked) and runs of
// spaces, in 16-byte stores that may write past their end into the slack the output block keeps.
namespace tessimor::linecopy {

// Copies and stores work in 16-byte pieces and may write up to this many bytes past their end.
inline constexpr std::size_t kSlack = 128;
// A line of up to kShortLine bytes is copied as one fixed run of stores.
inline constexpr std::size_t kShortLine = 96;

#if defined(__SSE2__)
// The 16 bytes at `v` with each non-printing byte replaced: codes below 32 as signed bytes are
// 0-31 and 128-255, of which LF, CR and SUB stay.
inline __m128i Translate16(__m128i v, __m128i replacement) {
    const __m128i keep = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(10)), _mm_cmpeq_epi8(v, _mm_set1_epi8(13))),
        _mm_cmpeq_epi8(v, _mm_set1_epi8(26)));
    const __m128i replace = _mm_andnot_si128(keep, _mm_cmplt_epi8(v, _mm_set1_epi8(32)));
    return _mm_or_si128(_mm_and_si128(replace, replacement), _mm_andnot_si128(replace, v));
}
#endif

// Copies `length` bytes; with `translate` each non-printing byte becomes `to` on the way.
// May write up to 15 bytes past dst + length. Reads past src + length only up to srcEnd.
inline void CopyLine(char* dst, const char* src, std::size_t length, const char* srcEnd,
                     bool translate, char to) {
#if defined(__SSE2__)
    if (static_cast<std::size_t>(srcEnd - src) >= length + 16) {
        if (!translate) {
            if (length > 256) {
                std::memcpy(dst, src, length);
                return;
            }
            for (std::size_t i = 0; i < length; i += 16) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
            }
            return;
        }
        const __m128i replacement = _mm_set1_epi8(to);
        for (std::size_t i = 0; i < length; i += 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                             Translate16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)),
                                         replacement));
        }
        return;
    }
#else
    (void)srcEnd;
#endif
    std::memcpy(dst, src, length);
    if (translate) {
        for (std::size_t i = 0; i < length; ++i) {
            if (IsNonPrinting(static_cast<unsigned char>(dst[i]))) {
                dst[i] = to;
            }
        }
    }
}

// CopyLine for the common short line: a fixed run of stores, with no branch on its length.
// Reads kShortLine bytes from src, so the caller makes sure they are inside the block.
inline void CopyShortLine(char* dst, const char* src, std::size_t length, const char* srcEnd,
                          bool translate, char to) {
#if defined(__SSE2__)
    if (length <= kShortLine && static_cast<std::size_t>(srcEnd - src) >= kShortLine) {
        if (!translate) {
            for (std::size_t i = 0; i < kShortLine; i += 16) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
            }
        } else {
            const __m128i replacement = _mm_set1_epi8(to);
            for (std::size_t i = 0; i < kShortLine; i += 16) {
                _mm_storeu_si128(
                    reinterpret_cast<__m128i*>(dst + i),
                    Translate16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)),
                                replacement));
            }
        }
        return;
    }
#endif
    CopyLine(dst, src, length, srcEnd, translate, to);
}

// Whether the `size` bytes at `data` are all ASCII: then a line's display columns are its bytes,
// and the UTF-8 translation is that of bytes. Reads 16 bytes at a time, stopping at the first
// byte from 0x80 on.
inline bool IsAscii(const char* data, std::size_t size) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 64 <= size; i += 64) {
        const auto* p = reinterpret_cast<const __m128i*>(data + i);
        const __m128i any =
            _mm_or_si128(_mm_or_si128(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)),
                         _mm_or_si128(_mm_loadu_si128(p + 2), _mm_loadu_si128(p + 3)));
        if (_mm_movemask_epi8(any) != 0) {
            return false;
        }
    }
#endif
    for (; i < size; ++i) {
        if (static_cast<unsigned char>(data[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Which bytes of a line as read (before any translation) are from 0x80 on.
struct HighBytes {
    bool any = false;     // the line has such a byte
    bool marked = false;  // `marks` has a bit for each of them: bit i of marks[i / 64]
    std::uint64_t marks[2] = {0, 0};
};

// CopyShortLine that also tells which bytes of the line are from 0x80 on, which its display
// columns or its UTF-8 translation need decoding for: told by the 16-byte pieces the copy loads
// anyway (a longer line is only told whether it has one).
inline HighBytes CopyShortLineSeeingHigh(char* dst, const char* src, std::size_t length,
                                         const char* srcEnd, bool translate, char to) {
    HighBytes high;
#if defined(__SSE2__)
    if (length <= kShortLine && static_cast<std::size_t>(srcEnd - src) >= kShortLine) {
        static_assert(kShortLine <= 128 && kShortLine % 16 == 0);
        const __m128i replacement = _mm_set1_epi8(to);
        __m128i any = _mm_setzero_si128();
        for (std::size_t i = 0; i < kShortLine; i += 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            any = _mm_or_si128(any, v);
            if (translate) {
                v = Translate16(v, replacement);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
        }
        high.marked = true;
        if (_mm_movemask_epi8(any) == 0) {
            return high;  // none in the bytes read, the line's and those after it
        }
        for (std::size_t i = 0; i < kShortLine; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            high.marks[i / 64] |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(v))}
                                  << (i % 64);
        }
        if (length < 64) {
            high.marks[0] &= (std::uint64_t{1} << length) - 1;
            high.marks[1] = 0;
        } else {
            high.marks[1] &= (std::uint64_t{1} << (length - 64)) - 1;
        }
        high.any = (high.marks[0] | high.marks[1]) != 0;
        return high;
    }
#endif
    CopyLine(dst, src, length, srcEnd, translate, to);
    high.any = !IsAscii(src, length);
    return high;
}

// Writes `count` spaces; may write up to kShortLine bytes (or 15 past the end of a longer run).
inline void PutSpacesAt(char* dst, std::size_t count) {
#if defined(__SSE2__)
    const __m128i spaces = _mm_set1_epi8(' ');
    if (count <= kShortLine) {
        for (std::size_t i = 0; i < kShortLine; i += 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), spaces);
        }
        return;
    }
    for (std::size_t i = 0; i < count; i += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), spaces);
    }
#else
    std::memset(dst, ' ', count);
#endif
}

}  // namespace tessimor::linecopy
