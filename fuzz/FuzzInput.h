#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tessimor {

// A fuzz input read as a header of choices followed by the text they apply to. Each choice takes
// the next byte of the input; once the bytes run out every choice is 0 (the first entry of its
// table), so any input, however short, decodes. New choices go after the existing ones, so that
// a corpus grown before keeps most of its meaning.
class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : data_(reinterpret_cast<const char*>(data)), size_(size) {}

    // The next byte of the header, or 0 when none is left.
    std::uint8_t Byte() {
        return at_ < size_ ? static_cast<std::uint8_t>(data_[at_++]) : std::uint8_t{0};
    }
    // An entry of `table`, chosen by the next byte.
    template <typename T, std::size_t N>
    const T& Pick(const T (&table)[N]) {
        return table[Byte() % N];
    }
    // Everything after the bytes taken so far: the text.
    [[nodiscard]] std::string_view Rest() const {
        return std::string_view(data_ + at_, size_ - at_);
    }

  private:
    const char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace tessimor
