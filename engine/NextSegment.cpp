/*
 * Cuts the input line that starts at p. memchr finds the next CR, and an LF right after it is
 * taken as part of the line end. Without a CR, the mode chooses between the rest of the text and
 * no segment.
 */
#include "NextSegment.h"

#include <cstring>

namespace tessimor {

std::optional<Segment> NextSegment(std::string_view buffer, std::size_t p, ScanMode mode) {
    const std::size_t size = buffer.size();
    if (p < size) {
        const void* cr = std::memchr(buffer.data() + p, '\r', size - p);
        if (cr != nullptr) {
            const std::size_t c = static_cast<const char*>(cr) - buffer.data();
            // For "ab\r\ncd" scanned from 0, c is 2 and next is 4.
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
