#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/base/Expected.h"

namespace tessimor {

// The leading number of a box's text, as a floating value, without rounding or a range check.
// Spaces, tabs and line feeds anywhere in the text are ignored. Reads an optional sign, decimal
// digits with at most one decimal point and an optional exponent ("E" or "D", optional sign,
// digits), or "&H" hexadecimal / "&O" octal digits, stopping at the first character that cannot
// continue the number. A hexadecimal or octal value of at most 16 bits is taken as a signed
// 16-bit number ("&HFFFF" is -1). Text that begins with no number gives 0.
// Returns nullopt only when the value is too large for a double (for example "1e999").
// Examples: "" -> 0, "abc" -> 0, "12abc" -> 12, "1 2" -> 12, "1e3" -> 1000, "-3" -> -3.
[[nodiscard]] std::optional<double> TextToNumber(std::string_view text);

// TextToNumber rounded to the nearest integer, halves to the even neighbour ("2.5" -> 2,
// "3.5" -> 4), as a 16-bit signed value. A value outside -32768..32767 is a NumberOutOfRange
// failure, never a clamped or wrapped number.
[[nodiscard]] Expected<std::int16_t> TextToInt16(std::string_view text);

}  // namespace tessimor
