#include "platform/BytesForDisplay.h"

#include <algorithm>
#include <array>

namespace tessimor {
namespace {

// What codes 0 to 31 show: the pictures the PC's character set gives them.
constexpr std::array<char16_t, 32> kControlPictures = {
    u'\u25E6', u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
};

// What codes 128 to 159 show: Windows code page 1252, a middle dot where it has no character.
constexpr std::array<char16_t, 32> kCodePage1252 = {
    u'\u20AC', u'\u00B7', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u00B7', u'\u017D', u'\u00B7',
    u'\u00B7', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u00B7', u'\u017E', u'\u0178',
};

char16_t Shown(unsigned char byte) {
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

}  // namespace

QString BytesForDisplay(std::string_view bytes, std::size_t padding, std::size_t maxLength) {
    const std::size_t shownBytes = std::min(bytes.size(), maxLength);
    const std::size_t shownPadding = std::min(padding, maxLength - shownBytes);
    QString text(static_cast<qsizetype>(shownBytes + shownPadding), QLatin1Char(' '));
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (std::size_t i = 0; i < shownBytes; ++i) {
        out[i] = Shown(static_cast<unsigned char>(bytes[i]));
    }
    return text;
}

}  // namespace tessimor
