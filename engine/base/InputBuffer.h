#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace tessimor {

// The loaded input text: raw 8-bit bytes, held once. Positions are 0-based here; a size of 0
// means nothing is loaded. Large buffers are allocated on 2 MiB boundaries and advised for huge
// pages, which halves the page-fault cost of reading a big file into fresh memory.
class InputBuffer {
  public:
    InputBuffer() = default;
    // Allocates `size` bytes of unspecified content. Throws std::bad_alloc when memory is short.
    explicit InputBuffer(std::size_t size);
    // A buffer holding a copy of `bytes` (for tests and small inputs).
    static InputBuffer FromBytes(std::string_view bytes);

    InputBuffer(InputBuffer&&) noexcept = default;
    InputBuffer& operator=(InputBuffer&&) noexcept = default;

    char* data() { return data_.get(); }
    const char* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::string_view view() const { return {data_.get(), size_}; }
    std::span<char> bytes() { return {data_.get(), size_}; }

    // Grows the capacity to at least `capacity` bytes, keeping the content. Throws
    // std::bad_alloc when memory is short (the buffer is then unchanged).
    void Reserve(std::size_t capacity);
    // Sets the size to `size` <= capacity(); new bytes are unspecified.
    void SetSize(std::size_t size);
    std::size_t capacity() const { return capacity_; }
    // Frees the memory; the buffer is then empty.
    void Release();

  private:
    struct Free {
        void operator()(char* p) const noexcept;
    };
    std::unique_ptr<char[], Free> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace tessimor
