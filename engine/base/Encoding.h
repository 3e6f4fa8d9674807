#pragma once

namespace tessimor {

// How the text's bytes are read as characters, for padding and translation.
enum class Encoding {
    Utf8,   // a character is one valid UTF-8 sequence; each byte in no valid sequence is its own
    Bytes,  // a character is one byte
};

}  // namespace tessimor
