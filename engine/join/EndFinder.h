#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/join/LineEndMasks.h"

namespace tessimor {

// Finds the line-end bytes of a block in order, looking at 64 bytes at a time. A value kept by
// the join loop whose address never escapes: its two words stay in registers. The masks come
// from a Batch that lives in memory (it is filled by a call), apart from what changes on every
// line.
class EndFinder {
  public:
    // The line-end masks of a block, 64 bytes to a mask, found a batch at a time.
    class Batch {
      public:
        Batch(const char* data, std::size_t size, char target)
            : data_(data), size_(size), target_(target) {}
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        [[nodiscard]] std::size_t Size() const { return size_; }

        // The mask of the 64 bytes at `at` (bits past the block's end clear), or 0 at or past the
        // end: the next one of the batch when `at` follows the last one given, else a new batch.
        [[gnu::always_inline]] std::uint64_t At(std::size_t at) {
            if (at == nextAt_ && next_ != count_) {
                nextAt_ += 64;
                return masks_[next_++];
            }
            return Fill(at);
        }

      private:
        // Finds a batch of masks starting at `at` and gives the first.
        [[gnu::noinline]] std::uint64_t Fill(std::size_t at) {
            if (at >= size_) {
                return 0;
            }
            const std::size_t whole = (size_ - at) / 64;
            if (whole == 0) {
                char tail[64] = {};  // the target is CR or LF, never 0
                std::memcpy(tail, data_ + at, size_ - at);
                LineEndMasks(tail, 1, target_, masks_);
                next_ = count_ = 0;
                return masks_[0];
            }
            count_ = whole < kBatch ? whole : kBatch;
            LineEndMasks(data_ + at, count_, target_, masks_);
            next_ = 1;
            nextAt_ = at + 64;
            return masks_[0];
        }

        static constexpr std::size_t kBatch = 16;  // 1 KiB of input to a batch of masks

        const char* data_;
        std::size_t size_;
        char target_;
        std::size_t nextAt_ = 0;  // where the mask masks_[next_] starts
        std::size_t next_ = 0;
        std::size_t count_ = 0;
        std::uint64_t masks_[kBatch];
    };

    EndFinder(Batch& batch, std::size_t from)
        : batch_(batch), size_(batch.Size()), base_(from), mask_(batch.At(from)) {}
    EndFinder(const EndFinder&) = delete;
    EndFinder& operator=(const EndFinder&) = delete;

    // The position of the first target byte at or after `pos`, or the block's size.
    [[gnu::always_inline]] std::size_t Next(std::size_t pos) {
        if (pos > base_) {
            const std::size_t shift = pos - base_;
            mask_ = shift >= 64 ? 0 : mask_ & (~std::uint64_t{0} << shift);
        }
        return Found();
    }

    // The next target byte after the one Following or Next gave last (which were all the bytes
    // before it), or the block's size: the found byte's bit is cleared, no shift needed.
    [[gnu::always_inline]] std::size_t Following() {
        mask_ &= mask_ - 1;
        return Found();
    }

  private:
    [[gnu::always_inline]] std::size_t Found() {
        while (mask_ == 0) {
            base_ += 64;
            if (base_ >= size_) {
                return size_;
            }
            mask_ = batch_.At(base_);
        }
        return base_ + static_cast<std::size_t>(std::countr_zero(mask_));
    }

    Batch& batch_;
    const std::size_t size_;
    std::size_t base_;
    std::uint64_t mask_;
};

}  // namespace tessimor
