#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tessimor {

// True for the codes that translation replaces: 0-31 except LF (10), CR (13) and SUB (26), and
// every code from 128 to 255. Printable ASCII and DEL (127) are kept.
constexpr bool IsNonPrinting(unsigned char c) {
    return (c < 32 || c > 127) && c != 10 && c != 13 && c != 26;
}

// Replaces every non-printing character of `buffer` with `translateChar`, in place; the length
// never changes and line ends survive. Calls progress(i) for every 1-based position i divisible
// by 100, after position i (and possibly some later positions) has been handled; none for a
// buffer shorter than 100 characters. Works in blocks of whole hundreds so that the compare
// vectorises and the progress check is a counter per block. Never fails.
template <class Progress>
void TranslateNonPrinting(std::span<char> buffer, char translateChar, Progress&& progress) {
    constexpr std::size_t kBlock = 6400;  // a multiple of 100 and of the vector width
    unsigned char* bytes = reinterpret_cast<unsigned char*>(buffer.data());
    const unsigned char replacement = static_cast<unsigned char>(translateChar);
    const std::size_t size = buffer.size();
    for (std::size_t start = 0; start < size; start += kBlock) {
        const std::size_t end = size - start < kBlock ? size : start + kBlock;
        for (std::size_t i = start; i < end; ++i) {
            const unsigned char c = bytes[i];
            bytes[i] = IsNonPrinting(c) ? replacement : c;
        }
        for (std::size_t i = start + 100; i <= end; i += 100) {
            progress(static_cast<std::int64_t>(i));
        }
    }
}

// TranslateNonPrinting without progress reports.
inline void TranslateNonPrinting(std::span<char> buffer, char translateChar) {
    TranslateNonPrinting(buffer, translateChar, [](std::int64_t) {});
}

}  // namespace tessimor
