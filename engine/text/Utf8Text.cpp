#include "engine/text/Utf8Text.h"

#include <utf8proc.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessimor {

Utf8Sequence ReadUtf8(const unsigned char* p, std::size_t available) {
    const unsigned lead = p[0];
    if (lead < 0x80) {
        return {1, true, false, lead};
    }
    // The well-formed sequences: the second byte's range is narrowed after E0 (no overlong
    // form), ED (no surrogate), F0 (no overlong form) and F4 (nothing above U+10FFFF).
    int length = 0;
    char32_t code = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return {};
    }
    for (int i = 1; i < length; ++i) {
        if (static_cast<std::size_t>(i) >= available) {
            return {1, false, true, 0};
        }
        const unsigned next = p[i];
        if (next < low || next > high) {
            return {};
        }
        low = 0x80;
        high = 0xBF;
        code = code << 6 | (next & 0x3F);
    }
    return {length, true, false, code};
}

int CodePointColumns(char32_t codePoint) {
    if (codePoint >= 0x200B && codePoint <= 0x200D) {
        return 0;
    }
    const utf8proc_property_t* property =
        utf8proc_get_property(static_cast<utf8proc_int32_t>(codePoint));
    if (property->category == UTF8PROC_CATEGORY_MN || property->category == UTF8PROC_CATEGORY_ME) {
        return 0;
    }
    return property->charwidth == 2 ? 2 : 1;
}

namespace {

// The number of leading bytes of `text` below 0x80.
std::size_t AsciiPrefix(std::string_view text) {
    const char* data = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        if (const int high = _mm_movemask_epi8(v); high != 0) {
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high)));
        }
    }
#endif
    while (i < size && static_cast<unsigned char>(data[i]) < 0x80) {
        ++i;
    }
    return i;
}

// The columns of every character of the Basic Multilingual Plane, looked up once from the
// character data when first needed (a lookup there is a call into the library and two tables).
class BmpColumns {
  public:
    BmpColumns() {
        for (char32_t c = 0; c < 0x10000; ++c) {
            columns_[c] = static_cast<unsigned char>(CodePointColumns(c));
        }
    }
    int operator[](char32_t c) const { return columns_[c]; }

  private:
    unsigned char columns_[0x10000];
};

const BmpColumns& Bmp() {
    static const BmpColumns table;
    return table;
}

// The columns of the character that begins with the byte from 0x80 on at bytes[i], and its
// length in bytes.
struct Wide {
    std::size_t columns;
    std::size_t length;
};

[[gnu::always_inline]] inline Wide NonAsciiColumns(const BmpColumns& bmp,
                                                   const unsigned char* bytes, std::size_t i,
                                                   std::size_t size) {
    const unsigned lead = bytes[i];
    // The two- and three-byte forms of the BMP, decoded here; the rest by ReadUtf8.
    if (lead >= 0xC2 && lead <= 0xDF && i + 1 < size && (bytes[i + 1] & 0xC0) == 0x80) {
        return {static_cast<std::size_t>(bmp[(lead & 0x1Fu) << 6 | (bytes[i + 1] & 0x3Fu)]), 2};
    }
    const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong form
    const unsigned high = lead == 0xED ? 0x9F : 0xBF;  // no surrogate
    if (lead >= 0xE0 && lead <= 0xEF && i + 2 < size && bytes[i + 1] >= low &&
        bytes[i + 1] <= high && (bytes[i + 2] & 0xC0) == 0x80) {
        return {
            static_cast<std::size_t>(
                bmp[(lead & 0x0Fu) << 12 | (bytes[i + 1] & 0x3Fu) << 6 | (bytes[i + 2] & 0x3Fu)]),
            3};
    }
    if (lead < 0xC2 || lead > 0xF4) {
        return {1, 1};  // a byte that begins no sequence
    }
    const Utf8Sequence c = ReadUtf8(bytes + i, size - i);
    const std::size_t columns = !c.valid ? 1
                                : c.codePoint < 0x10000
                                    ? static_cast<std::size_t>(bmp[c.codePoint])
                                    : static_cast<std::size_t>(CodePointColumns(c.codePoint));
    return {columns, static_cast<std::size_t>(c.length)};
}

}  // namespace

std::size_t Utf8ColumnsMarked(std::string_view text, const std::uint64_t marks[2]) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t columns = size;
    std::size_t next = 0;  // the first byte that no character taken so far holds
    const BmpColumns* bmp = nullptr;
    for (std::size_t word = 0; word < 2; ++word) {
        for (std::uint64_t m = marks[word]; m != 0; m &= m - 1) {
            const std::size_t i = word * 64 + static_cast<std::size_t>(__builtin_ctzll(m));
            if (i < next || i >= size || bytes[i] < 0x80) {
                continue;  // a byte of the character before, or no byte of the text's own
            }
            if (bmp == nullptr) {
                bmp = &Bmp();
            }
            const Wide c = NonAsciiColumns(*bmp, bytes, i, size);
            columns = columns - c.length + c.columns;
            next = i + c.length;
        }
    }
    return columns;
}

std::size_t Utf8Columns(std::string_view text) {
    std::size_t i = AsciiPrefix(text);
    std::size_t columns = i;
    if (i == text.size()) {
        return columns;
    }
    const BmpColumns& bmp = Bmp();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    while (i < size) {
        const unsigned lead = bytes[i];
        if (lead < 0x80) {
            // A run of ASCII between sequences, 16 bytes at a time.
            const std::size_t run = AsciiPrefix(text.substr(i));
            columns += run;
            i += run;
            continue;
        }
        // A byte that begins no sequence, or whose next byte continues none, is an invalid
        // byte of one column, as ReadUtf8 would find.
        if (lead < 0xC2 || lead > 0xF4 || i + 1 == size || (bytes[i + 1] & 0xC0) != 0x80) {
            ++columns;
            ++i;
            continue;
        }
        const Wide c = NonAsciiColumns(bmp, bytes, i, size);
        columns += c.columns;
        i += c.length;
    }
    return columns;
}

std::string_view FirstUtf8Character(std::string_view text) {
    if (text.empty()) {
        return text;
    }
    const Utf8Sequence c =
        ReadUtf8(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    return text.substr(0, static_cast<std::size_t>(c.length));
}

const char* CharacterDataVersion() {
    return utf8proc_unicode_version();
}

}  // namespace tessimor
