#pragma once

#include <cstddef>
#include <string_view>

#include <QString>

namespace tessimor {

// `bytes` as text to show, followed by `padding` spaces, cut after `maxLength` characters.
//
// A row that is well-formed UTF-8 and holds a byte above 127 shows as UTF-8 text, one character
// for each code point. Any other row shows one character for every byte, so that the columns of
// a fixed-pitch list stay aligned: printable bytes as in Windows code page 1252.
// Either way control codes, which would otherwise draw as nothing or as boxes of another width,
// show as the classic PC pictures for them (TAB as a circle, LF as an inverse circle, ESC as an
// arrow, DEL as a house, NUL as a small circle), and the soft hyphen as a hyphen. Bytes that
// 1252 leaves unused, and in UTF-8 text the C1 controls and the characters that draw as nothing
// or break the row (format characters such as a byte-order mark or a direction override, line
// and paragraph separators), show as a middle dot. Every character used for a byte or a mark is
// in Liberation Mono and Courier New.
//
// `cutShort` says that `bytes` is the start of a longer row: a UTF-8 character cut off at its
// end then leaves the row UTF-8 (the cut character is not shown). Only the display changes: the
// bytes themselves are never touched.
[[nodiscard]] QString BytesForDisplay(std::string_view bytes, std::size_t padding = 0,
                                      std::size_t maxLength = static_cast<std::size_t>(-1),
                                      bool cutShort = false);

}  // namespace tessimor
