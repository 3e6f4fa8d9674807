#pragma once

#include <cstddef>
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

// Cuts the segment that starts at the 0-based position p. A CR ends a segment; a CR LF pair is
// one line end; a lone LF is ordinary text. Without a further CR, Remainder mode gives the rest
// of the text (empty when p is past the end, with next = size, so calling again keeps giving an
// empty segment), and Stop mode gives nullopt. Never fails; segment lengths are not checked here.
[[nodiscard]] std::optional<Segment> NextSegment(std::string_view buffer, std::size_t p,
                                                 ScanMode mode);

}  // namespace tessimor
