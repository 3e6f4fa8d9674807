#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessimor {

// A pattern that only asks for a fixed run of single-byte classes at the start of a line, such
// as `^\d{4}-\d\d-\d\d ` or `^>`, matched without the regular-expression engine: a line matches
// when it is at least as long as the run (with `$`, exactly as long) and each of its first bytes is
// in its class.
//
// Only a narrow form is taken: `^`, then ASCII literals, `\d`, `\t`, an escaped ASCII punctuation
// character, or a class in brackets of ASCII literals, ranges and `\d`, each with an optional
// `{n}`, and at most a `$` at the end (the line is the run alone, such as `^\tat frame 3$`).
// Anything else (alternation, groups, other quantifiers, negated classes, option settings, bytes
// outside printable ASCII) is no prefix pattern. A pattern that is taken is then checked against
// the real matcher byte by byte at every position (see Verify), so that it is used only where it
// answers exactly as the matcher does.
class PrefixPattern {
  public:
    // The most classes a prefix pattern may have.
    static constexpr std::size_t kMaxLength = 32;

    // No prefix pattern: Usable() is false.
    PrefixPattern() = default;

    // The prefix pattern `pattern` stands for, or one that is not Usable() when it takes another
    // form. Pure parsing: the caller verifies it against the matcher before use.
    [[nodiscard]] static PrefixPattern Parse(std::string_view pattern);

    // Checks Matches against `matches` (the real matcher: true for a match of the line given)
    // on a line of the classes' first bytes, on that line with each position set to each of the
    // 256 bytes in turn and on the line one byte short, each alone and with bytes after it.
    // Each position's class is thereby the matcher's, and each way Matches reads a line agrees
    // with it. On any difference it becomes not Usable() and gives false.
    bool Verify(const std::function<bool(std::string_view)>& matches);

    [[nodiscard]] bool Usable() const { return length_ != 0; }
    [[nodiscard]] std::size_t Length() const { return length_; }

    // Whether the line of `length` bytes at `line` matches. Usable() only. Reads no byte past
    // the line.
    [[nodiscard, gnu::always_inline]] bool Matches(const char* line, std::size_t length) const {
        if (length < length_) {
            return false;
        }
        if (whole_ && length != length_ && !(length == length_ + 1 && line[length_] == '\n')) {
            return false;  // more than the run (the matcher's `$` also takes a last line feed)
        }
#if defined(__SSE2__)
        if (ranges_ && length >= 16) {
            // Each of the first 16 bytes less its range's low end is at most the range's span
            // (positions past the pattern take any byte): one compare for them all. A run of
            // more than 16 classes also compares its last 16 bytes (the line holds them all),
            // which overlap the first where it is shorter than 32.
            int in = InRanges(line, low_, span_);
            if (length_ > 16) {
                in &= InRanges(line + length_ - 16, low_ + 16, span_ + 16);
            }
            return in == 0xffff;
        }
#endif
        if (ranges_ && length_ <= 16) {
            for (std::size_t i = 0; i < length_; ++i) {
                if (static_cast<std::uint8_t>(static_cast<std::uint8_t>(line[i]) - low_[i]) >
                    span_[i]) {
                    return false;
                }
            }
            return true;
        }
        for (std::size_t i = 0; i < length_; ++i) {
            const auto byte = static_cast<std::uint8_t>(line[i]);
            if (!classes_[i][byte]) {
                return false;
            }
        }
        return true;
    }

  private:
#if defined(__SSE2__)
    // A bit for each of the 16 bytes at `bytes` that is in its range (`low`, `span`).
    [[nodiscard, gnu::always_inline]] static int InRanges(const char* bytes,
                                                          const std::uint8_t* low,
                                                          const std::uint8_t* span) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        const __m128i offset =
            _mm_sub_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(low)));
        const __m128i spans = _mm_load_si128(reinterpret_cast<const __m128i*>(span));
        return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(offset, spans), offset));
    }
#endif
    // Sets ranges_, low_ and span_ when each class is one range of bytes: the first 16 classes
    // (any byte past the run), then for a run of more than 16 its last 16.
    void FindRanges();

    std::size_t length_ = 0;
    bool whole_ = false;  // ended by `$`: the line holds the run alone
    bool ranges_ = false;
    // Each class as a range: its lowest byte and the bytes above it that it takes. Past the
    // pattern's length, every byte (0 and 255). From 16 on, the run's last 16 classes.
    alignas(16) std::uint8_t low_[32] = {};
    alignas(16) std::uint8_t span_[32] = {};
    std::bitset<256> classes_[kMaxLength];  // each position's class: a bit for each byte
};

}  // namespace tessimor
