/*
 * Turns a separator written with escapes into its bytes in one left-to-right scan, taking each
 * recognised escape as two characters.
 */
#include "engine/text/SeparatorText.h"

namespace tessimor {

std::string UnescapeSeparator(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // At the text's end `next` is NUL, which matches no escape letter, so a trailing backslash
        // is kept as itself.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '\\' && (next == 't' || next == '\\' || next == '0')) {
            bytes.push_back(next == 't' ? '\t' : next == '0' ? '\0' : '\\');
            ++i;
        } else {
            bytes.push_back(text[i]);
        }
    }
    return bytes;
}

}  // namespace tessimor
