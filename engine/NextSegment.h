#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace tessimor {

// How NextSegment treats a text without a further CR.
enum class ScanMode {
    Remainder,  // the rest of the text is a segment (the merge run)
    Stop,       // there is no segment (the preview)
};

// One input line without its line end, and where the next one starts.
struct Segment {
    std::string_view text;  // a view into the scanned buffer
    std::size_t next;       // 0-based position of the next segment; >= size means exhausted
    bool foundCr;           // the segment was ended by a CR
};

// The 0-based position of the first CR in data[from, size), or size when there is none.
// Input lines are mostly short, where a call to memchr costs more than the search: the first
// 64 bytes are searched eight at a time in a word (a byte equal to CR gives a set high bit in
// `mask`), and only a longer line goes on with memchr.
[[nodiscard]] inline std::size_t FindCr(const char* data, std::size_t from, std::size_t size) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t kCrs = 0x0D0D0D0D0D0D0D0DULL;
    std::size_t i = from;
    for (const std::size_t wordEnd = size - from > 64 ? from + 64 : size; i + 8 <= wordEnd;
         i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        const std::uint64_t x = word ^ kCrs;  // bytes equal to CR become 0
        const std::uint64_t mask = ~(((x & kLow7) + kLow7) | x) & ~kLow7;
        if (mask != 0) {
            if constexpr (std::endian::native == std::endian::little) {
                return i + static_cast<std::size_t>(std::countr_zero(mask)) / 8;
            } else {
                return i + static_cast<std::size_t>(std::countl_zero(mask)) / 8;
            }
        }
    }
    if (size - i > 8) {
        const void* cr = std::memchr(data + i, '\r', size - i);
        return cr == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(cr) - data);
    }
    for (; i < size; ++i) {
        if (data[i] == '\r') {
            return i;
        }
    }
    return size;
}

// Cuts the segment that starts at the 0-based position p. A CR ends a segment; a CR LF pair is
// one line end; a lone LF is ordinary text. Without a further CR, Remainder mode gives the rest
// of the text (empty when p is past the end, with next = size, so calling again keeps giving an
// empty segment), and Stop mode gives nullopt. Never fails; segment lengths are not checked here.
// Inline: the merge calls it once per input line.
[[nodiscard]] inline std::optional<Segment> NextSegment(std::string_view buffer, std::size_t p,
                                                        ScanMode mode) {
    const std::size_t size = buffer.size();
    if (p < size) {
        const std::size_t c = FindCr(buffer.data(), p, size);
        if (c < size) {
            const std::size_t next = (c + 1 < size && buffer[c + 1] == '\n') ? c + 2 : c + 1;
            return Segment{buffer.substr(p, c - p), next, true};
        }
    }
    if (mode == ScanMode::Stop) {
        return std::nullopt;
    }
    if (p >= size) {
        return Segment{std::string_view(buffer.data() + size, 0), size, false};
    }
    return Segment{buffer.substr(p), size, false};
}

}  // namespace tessimor
