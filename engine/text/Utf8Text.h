#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tessimor {

// The UTF-8 rules by which the text is read as characters: a character is one valid sequence
// (shortest form, no surrogate, at most U+10FFFF); each byte that begins or belongs to no valid
// sequence is a character of its own.

// What starts at a position of the text.
struct Utf8Sequence {
    int length = 1;           // bytes of the character: 1 to 4 (1 for an invalid byte)
    bool valid = false;       // a valid sequence (an ASCII byte included)
    bool incomplete = false;  // the `available` bytes are the start of a valid sequence cut short
    char32_t codePoint = 0;   // the character's code, when valid
};

// The character at `p`, of which `available` (at least 1) bytes can be read. An incomplete
// start counts as an invalid byte of length 1, with `incomplete` set so that a stream can wait
// for the rest.
[[nodiscard]] Utf8Sequence ReadUtf8(const unsigned char* p, std::size_t available);

// The display columns of one character: 0 for combining marks (general categories Mn and Me)
// and U+200B, U+200C, U+200D; 2 for East Asian Wide and Fullwidth characters; 1 for every other
// character, a control character included. The data is the utf8proc library's.
[[nodiscard]] int CodePointColumns(char32_t codePoint);

// The display columns of `text`: the sum over its characters, an invalid byte counting 1. A
// text that is pure ASCII has as many columns as bytes, found without decoding.
[[nodiscard]] std::size_t Utf8Columns(std::string_view text);

// Utf8Columns of a text of at most 128 bytes whose bytes from 0x80 on are known: bit i of
// marks[i / 64] is set for each of them (a set bit on a byte below 0x80 is ignored). Only those
// bytes are decoded; the rest count one column each.
[[nodiscard]] std::size_t Utf8ColumnsMarked(std::string_view text, const std::uint64_t marks[2]);

// The first character of `text` (valid sequence or single byte), empty for an empty text.
[[nodiscard]] std::string_view FirstUtf8Character(std::string_view text);

// The Unicode version of the width data.
[[nodiscard]] const char* CharacterDataVersion();

}  // namespace tessimor
