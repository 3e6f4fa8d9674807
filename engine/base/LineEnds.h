#pragma once

#include <cstring>
#include <string_view>

namespace tessimor {

// The line-end convention an input is read with and its output is written with.
enum class LineEnds {
    Automatic,  // decided by the input's first line-end byte (ResolveLineEnds)
    Windows,    // a CR ends a line, CR LF is one line end, a lone LF is text; output CR LF
    Unix,       // an LF ends a line, a CR right before it belongs to the line end; output LF
};

// The convention that `setting` reads `start` (the first bytes of an input) with: Windows or
// Unix as set; for Automatic, Unix when the first LF comes before the first CR, otherwise
// Windows (also when `start` holds neither, where both read the same). A streamed input may pass
// any prefix that holds its first CR or LF, or all of it when it has neither.
[[nodiscard]] inline LineEnds ResolveLineEnds(LineEnds setting, std::string_view start) {
    if (setting != LineEnds::Automatic) {
        return setting;
    }
    const void* found = std::memchr(start.data(), '\n', start.size());
    const std::size_t lf =
        found == nullptr ? start.size() : static_cast<const char*>(found) - start.data();
    const void* cr = std::memchr(start.data(), '\r', lf);
    return lf < start.size() && cr == nullptr ? LineEnds::Unix : LineEnds::Windows;
}

// The bytes that end each output line under a resolved convention.
[[nodiscard]] constexpr std::string_view OutputLineEnd(LineEnds resolved) {
    return resolved == LineEnds::Unix ? std::string_view("\n") : std::string_view("\r\n");
}

}  // namespace tessimor
