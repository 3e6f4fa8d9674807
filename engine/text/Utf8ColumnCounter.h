#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tessimor {

// Counts the display columns of a text that comes in pieces cut anywhere, a UTF-8 sequence
// included: the total is Utf8Columns of the whole text. Holds at most the 3 bytes of a sequence
// that a piece's end cut short, never the text.
class Utf8ColumnCounter {
  public:
    // Counts the next piece of the text.
    void Add(std::string_view piece);
    // The columns of everything added (the bytes of a sequence the text's end cut short count
    // one each, as invalid bytes), and starts again from nothing.
    [[nodiscard]] std::uint64_t Finish();

  private:
    std::uint64_t columns_ = 0;
    unsigned char held_[4] = {};
    std::size_t heldLength_ = 0;
};

}  // namespace tessimor
