/*
 * Holds the input bytes in one block from Allocate, freed by the Free deleter. The constructor,
 * Reserve and SetSize all take memory through Allocate, so capacity_ is always the size Allocate
 * reports.
 */
#include "engine/base/InputBuffer.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace tessimor {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Allocates at least `size` bytes; big blocks are 2 MiB aligned and advised for huge pages.
char* Allocate(std::size_t size, std::size_t& capacity) {
    void* p = nullptr;
    // Only blocks of at least 4 MiB take the aligned path. Their capacity is rounded up to a
    // multiple of 2 MiB, as aligned_alloc needs; for example, 5 MiB plus one byte becomes 6 MiB.
    if (size >= 2 * kHugePage) {
        capacity = (size + kHugePage - 1) / kHugePage * kHugePage;
        p = std::aligned_alloc(kHugePage, capacity);
#ifdef MADV_HUGEPAGE
        if (p != nullptr) {
            (void)madvise(p, capacity, MADV_HUGEPAGE);  // only advice: failure costs speed
        }
#endif
    } else {
        capacity = size;
        // malloc(0) may return null, which would read as a failure, so one byte is asked for while
        // capacity stays 0.
        p = std::malloc(size == 0 ? 1 : size);
    }
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return static_cast<char*>(p);
}

}  // namespace

void InputBuffer::Free::operator()(char* p) const noexcept {
    std::free(p);
}

InputBuffer::InputBuffer(std::size_t size) {
    data_.reset(Allocate(size, capacity_));
    size_ = size;
}

InputBuffer InputBuffer::FromBytes(std::string_view bytes) {
    InputBuffer buffer(bytes.size());
    if (!bytes.empty()) {
        std::memcpy(buffer.data(), bytes.data(), bytes.size());
    }
    return buffer;
}

void InputBuffer::Reserve(std::size_t capacity) {
    // A buffer that has no block yet allocates even for a capacity of 0.
    if (capacity <= capacity_ && data_) {
        return;
    }
    std::size_t newCapacity = 0;
    // The new block is held apart until the copy is done, so a bad_alloc from Allocate leaves
    // data_ and capacity_ as they were.
    std::unique_ptr<char[], Free> bigger(Allocate(capacity, newCapacity));
    if (size_ != 0) {
        std::memcpy(bigger.get(), data_.get(), size_);
    }
    data_ = std::move(bigger);
    capacity_ = newCapacity;
}

void InputBuffer::SetSize(std::size_t size) {
    // Growth goes through Reserve, which keeps the first size_ bytes; bytes past them are
    // unspecified.
    if (size > capacity_) {
        Reserve(size);
    }
    size_ = size;
}

void InputBuffer::Release() {
    data_.reset();
    size_ = 0;
    capacity_ = 0;
}

}  // namespace tessimor
