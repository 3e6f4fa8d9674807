#include "engine/text/Utf8ColumnCounter.h"

#include <algorithm>
#include <cstring>

#include "engine/text/Utf8Text.h"

namespace tessimor {
namespace {

// Where the last characters of `text` begin a valid sequence that its end cuts short, or the
// text's size. A lead byte (C2..F4) always starts a character of its own, so a cut there leaves
// the characters before it as they are.
std::size_t IncompleteTail(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    const std::size_t from = size > 3 ? size - 3 : 0;
    for (std::size_t i = from; i < size; ++i) {
        if (bytes[i] >= 0xC2 && bytes[i] <= 0xF4 && ReadUtf8(bytes + i, size - i).incomplete) {
            return i;
        }
    }
    return size;
}

}  // namespace

void Utf8ColumnCounter::Add(std::string_view piece) {
    std::size_t pos = 0;
    if (heldLength_ != 0) {
        // The held bytes and the start of the piece: their characters up to the first one that
        // begins in the piece.
        unsigned char joined[8];
        std::memcpy(joined, held_, heldLength_);
        const std::size_t taken = std::min<std::size_t>(piece.size(), 4);
        std::memcpy(joined + heldLength_, piece.data(), taken);
        const std::size_t available = heldLength_ + taken;
        std::size_t i = 0;
        while (i < heldLength_) {
            const Utf8Sequence c = ReadUtf8(joined + i, available - i);
            if (c.incomplete && taken == piece.size()) {
                // Still cut short by the piece's end: hold what is left of it.
                std::memmove(held_, joined + i, available - i);
                heldLength_ = available - i;
                return;
            }
            columns_ += c.valid ? static_cast<std::uint64_t>(CodePointColumns(c.codePoint)) : 1;
            i += static_cast<std::size_t>(c.length);
        }
        pos = i - heldLength_;
        heldLength_ = 0;
    }
    const std::string_view rest = piece.substr(pos);
    const std::size_t tail = IncompleteTail(rest);
    columns_ += Utf8Columns(rest.substr(0, tail));
    heldLength_ = rest.size() - tail;
    std::memcpy(held_, rest.data() + tail, heldLength_);
}

std::uint64_t Utf8ColumnCounter::Finish() {
    const std::uint64_t columns = columns_ + heldLength_;
    columns_ = 0;
    heldLength_ = 0;
    return columns;
}

}  // namespace tessimor
