#include "platform/BytesForDisplay.h"

#include <algorithm>
#include <array>
#include <optional>

#include <QChar>

namespace tessimor {
namespace {

// What codes 0 to 31 show: the pictures the PC's character set gives them.
constexpr std::array<char16_t, 32> kControlPictures = {
    u'\u25E6', u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
};

constexpr char16_t kNoCharacter = u'\u00B7';  // a middle dot

// What codes 128 to 159 show: Windows code page 1252, a middle dot where it has no character.
constexpr std::array<char16_t, 32> kCodePage1252 = {
    u'\u20AC', kNoCharacter, u'\u201A',    u'\u0192', u'\u201E', u'\u2026', u'\u2020',
    u'\u2021', u'\u02C6',    u'\u2030',    u'\u0160', u'\u2039', u'\u0152', kNoCharacter,
    u'\u017D', kNoCharacter, kNoCharacter, u'\u2018', u'\u2019', u'\u201C', u'\u201D',
    u'\u2022', u'\u2013',    u'\u2014',    u'\u02DC', u'\u2122', u'\u0161', u'\u203A',
    u'\u0153', kNoCharacter, u'\u017E',    u'\u0178',
};

char16_t ByteShown(unsigned char byte) {
    if (byte < 32) {
        return kControlPictures[byte];
    }
    if (byte == 127) {
        return u'\u2302';
    }
    if (byte >= 128 && byte < 160) {
        return kCodePage1252[byte - 128];
    }
    if (byte == 0xAD) {
        return u'\u2010';  // a soft hyphen would be drawn as nothing
    }
    return byte;
}

// What code point `c` of UTF-8 text shows: itself, unless it is a control or would draw as
// nothing or break the row.
char32_t CodePointShown(char32_t c) {
    if (c < 32 || c == 127 || c == 0xAD) {
        return ByteShown(static_cast<unsigned char>(c));
    }
    if (c >= 128 && c < 160) {
        return kNoCharacter;
    }
    switch (QChar::category(c)) {
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return kNoCharacter;
        default:
            return c;
    }
}

// The code point that starts at `bytes[*at]` when a well-formed UTF-8 sequence does (no
// overlong form, no surrogate, nothing above U+10FFFF); `*at` then moves past it.
std::optional<char32_t> NextCodePoint(std::string_view bytes, std::size_t* at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(*at);
    std::size_t length = 0;
    char32_t c = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        ++*at;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (bytes.size() - *at < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(*at + i);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        c = (c << 6) | (next & 0x3F);
    }
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    *at += length;
    return c;
}

// True when `rest` is the start of a UTF-8 sequence that the end of the bytes cut off: a lead
// byte followed by fewer continuation bytes than it asks for, and nothing else.
bool IsCutCharacter(std::string_view rest) {
    const auto lead = static_cast<unsigned char>(rest.front());
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    return rest.size() < length && std::all_of(rest.begin() + 1, rest.end(), [](char byte) {
               return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
           });
}

// `bytes` as UTF-8 text shown, at most `maxLength` characters; nothing when they are not
// well-formed UTF-8 (an incomplete last character is left out when `cutShort`).
std::optional<QString> Utf8Shown(std::string_view bytes, std::size_t maxLength, bool cutShort) {
    QString text;
    text.reserve(static_cast<qsizetype>(std::min(bytes.size(), maxLength)));
    std::size_t shown = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::optional<char32_t> c = NextCodePoint(bytes, &at);
        if (!c) {
            if (cutShort && IsCutCharacter(bytes.substr(at))) {
                break;
            }
            return std::nullopt;
        }
        if (shown < maxLength) {
            const char32_t glyph = CodePointShown(*c);
            if (QChar::requiresSurrogates(glyph)) {
                text.append(QChar(QChar::highSurrogate(glyph)));
                text.append(QChar(QChar::lowSurrogate(glyph)));
            } else {
                text.append(QChar(static_cast<char16_t>(glyph)));
            }
            ++shown;
        }
    }
    return text;
}

}  // namespace

QString BytesForDisplay(std::string_view bytes, std::size_t padding, std::size_t maxLength,
                        bool cutShort) {
    const bool beyondAscii = std::any_of(bytes.begin(), bytes.end(), [](char byte) {
        return static_cast<unsigned char>(byte) >= 0x80;
    });
    if (beyondAscii) {
        if (std::optional<QString> text = Utf8Shown(bytes, maxLength, cutShort)) {
            const std::size_t characters = static_cast<std::size_t>(
                text->size() - std::count_if(text->begin(), text->end(),
                                             [](QChar c) { return c.isLowSurrogate(); }));
            text->append(QString(static_cast<qsizetype>(std::min(padding, maxLength - characters)),
                                 QLatin1Char(' ')));
            return *text;
        }
    }
    const std::size_t shownBytes = std::min(bytes.size(), maxLength);
    const std::size_t shownPadding = std::min(padding, maxLength - shownBytes);
    QString text(static_cast<qsizetype>(shownBytes + shownPadding), QLatin1Char(' '));
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (std::size_t i = 0; i < shownBytes; ++i) {
        out[i] = ByteShown(static_cast<unsigned char>(bytes[i]));
    }
    return text;
}

}  // namespace tessimor
