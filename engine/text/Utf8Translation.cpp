/*
 * Replaces non-printing characters in UTF-8 text that arrives in blocks. C0 controls other than
 * LF, CR and SUB become the replacement, as do C1 controls and every byte of no valid sequence.
 * Printable ASCII, DEL and valid characters from U+00A0 on are copied. A valid sequence cut by a
 * block's end is held and completed by the next Translate, or flushed by Finish as one replacement
 * per byte. TranslateNonPrintingUtf8 drives the translator chunk by chunk into a growing
 * InputBuffer. RestoreUtf8Sequences copies marked valid sequences from one buffer into another at
 * the same positions.
 */
#include "engine/text/Utf8Translation.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/base/MessageText.h"
#include "engine/text/TranslateNonPrinting.h"
#include "engine/text/Utf8Text.h"

namespace tessimor {

Utf8Translator::Utf8Translator(std::string_view replacement)
    : replacement_(replacement.empty() ? std::string_view(" ") : replacement) {
    // With a single ASCII replacement byte, a block of pure ASCII can be translated 16 bytes at a
    // time, keeping its length.
    singleByte_ = replacement_.size() == 1 && static_cast<unsigned char>(replacement_[0]) < 0x80;
}

// Held bytes from the previous block may each become a replacement at the front of this output.
// The 16 covers a vector store that advances by fewer bytes. For example, 10 bytes with a 3-byte
// replacement need (10 + sizeof held_) * 3 + 16 bytes.
std::size_t Utf8Translator::MaxOutput(std::size_t size) const {
    // Every byte gives at most one replacement or itself; 16 bytes of room for whole stores.
    return (size + sizeof held_) * std::max<std::size_t>(replacement_.size(), 1) + 16;
}

char* Utf8Translator::Replace(char* out) const {
    std::memcpy(out, replacement_.data(), replacement_.size());
    return out + replacement_.size();
}

std::size_t Utf8Translator::Translate(std::string_view block, char* out) {
    const auto* data = reinterpret_cast<const unsigned char*>(block.data());
    const std::size_t size = block.size();
    std::size_t start = 0;
    char* const begin = out;
    if (heldLength_ != 0) {
        // The held bytes are a valid start of a sequence; the block may complete it.
        unsigned char joined[8];
        std::memcpy(joined, held_, heldLength_);
        // No sequence is longer than 4 bytes, so at most that many bytes are joined. TranslateFrom
        // handles the rest of the block from `start`.
        const std::size_t more = std::min<std::size_t>(size, 4 - heldLength_);
        std::memcpy(joined + heldLength_, data, more);
        const Utf8Sequence c = ReadUtf8(joined, heldLength_ + more);
        // This happens only when the block ran out. For example, held F0 followed by the one-byte
        // block 9F is still a cut start: it is held as F0 9F, and nothing is written.
        if (c.incomplete) {
            std::memcpy(held_ + heldLength_, data, more);  // the whole block is still a start
            heldLength_ += more;
            return 0;
        }
        if (c.valid) {
            // A completed two-byte C1 control becomes one replacement.
            const bool c1 = c.codePoint >= 0x80 && c.codePoint <= 0x9F;
            if (c1) {
                out = Replace(out);
            } else {
                std::memcpy(out, joined, static_cast<std::size_t>(c.length));
                out += c.length;
            }
            // `start` skips the block bytes that completed the sequence. For example, held E2 82
            // completed by AC gives length 3 and start 1.
            start = static_cast<std::size_t>(c.length) - heldLength_;
        } else {
            // The lead byte is invalid after all; the bytes after it continue nothing either.
            for (std::size_t i = 0; i < heldLength_; ++i) {
                // `start` stays 0, so the byte that broke the sequence is judged again on its own.
                out = Replace(out);
            }
        }
        heldLength_ = 0;
    }
    return static_cast<std::size_t>(out - begin) + TranslateFrom(data, size, start, out);
}

std::size_t Utf8Translator::TranslateFrom(const unsigned char* data, std::size_t size,
                                          std::size_t i, char* out) {
    char* const begin = out;
#if defined(__SSE2__)
    // The broadcast byte is used only when singleByte_ is set.
    const __m128i replacement = _mm_set1_epi8(replacement_[0]);
#endif
    while (i < size) {
#if defined(__SSE2__)
        // 16 bytes at a time while they hold only printable ASCII, or ASCII controls and a
        // one-byte replacement.
        if (i + 16 <= size) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            const __m128i keep = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(10)),
                                                           _mm_cmpeq_epi8(v, _mm_set1_epi8(13))),
                                              _mm_cmpeq_epi8(v, _mm_set1_epi8(26)));
            // Below 32 as signed bytes: the C0 codes and every byte from 0x80 on.
            const __m128i replace = _mm_andnot_si128(keep, _mm_cmplt_epi8(v, _mm_set1_epi8(32)));
            const int special = _mm_movemask_epi8(replace);
            // No byte of the 16 needs replacing, so they are copied at once.
            if (special == 0) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
                out += 16;
                i += 16;
                continue;
            }
            // All 16 bytes are ASCII, so each replaced byte becomes one replacement byte, blended
            // in place.
            if (singleByte_ && _mm_movemask_epi8(v) == 0) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                                 _mm_or_si128(_mm_and_si128(replace, replacement),
                                              _mm_andnot_si128(replace, v)));
                out += 16;
                i += 16;
                continue;
            }
            // Copy the ordinary bytes before the first special one, then take it alone.
            const auto plain =
                static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(special)));
            // All 16 bytes are stored, but only `plain` are kept; the surplus is overwritten by
            // later output. The special byte, now at `i`, is handled by the scalar code below.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
            out += plain;
            i += plain;
        }
#endif
        const unsigned char c = data[i];
        if (c < 0x80) {
            if (IsNonPrinting(c)) {
                out = Replace(out);
            } else {
                *out++ = static_cast<char>(c);
            }
            ++i;
            continue;
        }
        // The common two- and three-byte forms, checked and copied here; the rest by ReadUtf8.
        if (c >= 0xC2 && c <= 0xDF && i + 1 < size && (data[i + 1] & 0xC0) == 0x80) {
            // C2 80 to C2 9F encode U+0080 to U+009F, the C1 controls. Their two bytes become one
            // replacement.
            if (c == 0xC2 && data[i + 1] <= 0x9F) {
                out = Replace(out);  // a C1 control
            } else {
                out[0] = static_cast<char>(c);
                out[1] = static_cast<char>(data[i + 1]);
                out += 2;
            }
            i += 2;
            continue;
        }
        const unsigned low = c == 0xE0 ? 0xA0 : 0x80;   // no overlong form
        const unsigned high = c == 0xED ? 0x9F : 0xBF;  // no surrogate
        // Three-byte forms encode U+0800 and up, so none of them is a control, and they are copied
        // as they are.
        if (c >= 0xE0 && c <= 0xEF && i + 2 < size && data[i + 1] >= low && data[i + 1] <= high &&
            (data[i + 2] & 0xC0) == 0x80) {
            std::memcpy(out, data + i, 3);
            out += 3;
            i += 3;
            continue;
        }
        const Utf8Sequence s = ReadUtf8(data + i, size - i);
        // Only the block's end can cut a valid start short, which leaves at most 3 bytes. They
        // wait for the next block or for Finish.
        if (s.incomplete) {
            heldLength_ = size - i;
            std::memcpy(held_, data + i, heldLength_);
            break;
        }
        // An invalid byte has length 1, so each such byte becomes one replacement and the scan
        // resumes at the next byte.
        if (s.valid && s.codePoint > 0x9F) {
            std::memcpy(out, data + i, static_cast<std::size_t>(s.length));
            out += s.length;
        } else {
            out = Replace(out);
        }
        i += static_cast<std::size_t>(s.length);
    }
    return static_cast<std::size_t>(out - begin);
}

// A text ending in a cut start, such as E2 82, gets one replacement per held byte, here two. The
// caller must provide MaxOutput(0) of room.
std::size_t Utf8Translator::Finish(char* out) {
    char* const begin = out;
    for (std::size_t i = 0; i < heldLength_; ++i) {
        out = Replace(out);
    }
    heldLength_ = 0;
    return static_cast<std::size_t>(out - begin);
}

bool RestoreUtf8Sequences(char* dst, const char* src, std::size_t length,
                          const std::uint64_t marks[2]) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(src);
    std::size_t next = 0;  // the first byte that no sequence put back so far holds
    for (std::size_t word = 0; word < 2; ++word) {
        for (std::uint64_t m = marks[word]; m != 0; m &= m - 1) {
            const std::size_t i = word * 64 + static_cast<std::size_t>(__builtin_ctzll(m));
            if (i < next || i >= length) {
                continue;
            }
            // `length - i` is at least 1 here, as ReadUtf8 requires.
            const Utf8Sequence c = ReadUtf8(bytes + i, length - i);
            if (!c.valid) {
                continue;  // an invalid byte: replaced already
            }
            if (c.codePoint <= 0x9F) {
                // Returning false leaves in `dst` whatever sequences were put back before this
                // one.
                return false;  // a C1 control: two bytes become one
            }
            std::memcpy(dst + i, src + i, static_cast<std::size_t>(c.length));
            next = i + static_cast<std::size_t>(c.length);
        }
    }
    return true;
}

Expected<InputBuffer> TranslateNonPrintingUtf8(std::string_view text, std::string_view replacement,
                                               const std::function<void(std::int64_t)>& progress) {
    constexpr std::size_t kChunk = 6400;  // a multiple of 100
    Utf8Translator translator(replacement);
    try {
        InputBuffer out(0);
        // The buffer starts sized for output as long as the input plus one chunk's margin, and
        // grows below if the output runs longer.
        out.Reserve(text.size() + translator.MaxOutput(kChunk));
        std::size_t used = 0;
        for (std::size_t start = 0; start < text.size(); start += kChunk) {
            const std::string_view chunk = text.substr(start, kChunk);
            const std::size_t need = used + translator.MaxOutput(chunk.size());
            if (need > out.capacity()) {
                // Growing by at least half the capacity keeps repeated growth from copying the
                // buffer on every chunk.
                out.Reserve(std::max(need, out.capacity() + out.capacity() / 2));
            }
            used += translator.Translate(chunk, out.data() + used);
            out.SetSize(used);  // Reserve keeps what the size covers
            if (progress) {
                // Progress counts input positions. Because chunks start at multiples of 100, a
                // final chunk from 6400 of 150 bytes reports only 6500.
                for (std::size_t i = start + 100; i <= start + chunk.size(); i += 100) {
                    progress(static_cast<std::int64_t>(i));
                }
            }
        }
        // This leaves room for the replacements that Finish writes for held bytes.
        if (used + translator.MaxOutput(0) > out.capacity()) {
            out.Reserve(used + translator.MaxOutput(0));
        }
        used += translator.Finish(out.data() + used);
        out.SetSize(used);
        return out;
    } catch (const std::bad_alloc&) {
        return EngineError{
            EngineError::Kind::OutOfMemory,
            FormatMessage(Gettext("not enough memory to translate the text: %1 bytes "
                                  "and more are needed"),
                          {std::to_string(text.size())}),
            {}};
    }
}

}  // namespace tessimor
