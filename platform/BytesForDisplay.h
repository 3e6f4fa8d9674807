#pragma once

#include <cstddef>
#include <string_view>

#include <QString>

namespace tessimor {

// `bytes` as text to show, one character for every byte so that the columns of a fixed-pitch
// list stay aligned, followed by `padding` spaces, cut after `maxLength` characters. Printable
// bytes show as in Windows code page 1252; control codes, which would otherwise draw as nothing
// or as boxes of another width, show as the classic PC pictures for them (TAB as a circle, LF as
// an inverse circle, ESC as an arrow, DEL as a house, NUL as a small circle), the five codes that
// 1252 leaves unused and the soft hyphen as visible marks. Every character used is in
// Liberation Mono and Courier New.
[[nodiscard]] QString BytesForDisplay(std::string_view bytes, std::size_t padding = 0,
                                      std::size_t maxLength = static_cast<std::size_t>(-1));

}  // namespace tessimor
