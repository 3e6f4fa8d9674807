#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/base/LineEnds.h"
#include "engine/join/LineCopy.h"
#include "engine/join/TableFrames.h"

namespace tessimor {

// What the join needs to cut blocks cut anywhere into lines: the line-end convention (decided
// by the first line-end byte under Automatic), the CR state between blocks (a CR that ended the
// last block may be followed by its LF; a CR carried last may begin an LF's line end) and the
// line carried from one block to the next, translated as its block is.
class LineFeeder {
  public:
    // Allocates room to carry `capacity` bytes. False when memory is short.
    [[nodiscard]] bool Allocate(std::size_t capacity);

    // The convention: Automatic until Resolve, then the one the input is read with.
    [[nodiscard]] LineEnds ReadWith() const { return readWith_; }
    [[nodiscard]] bool Unix() const { return readWith_ == LineEnds::Unix; }
    // Table hook (CoreSetup::framed): the line end becomes a table's row end (TableFrames.h).
    void FrameLines() { framed_ = true; }
    void Resolve(LineEnds readWith) {
        readWith_ = readWith;
        const std::string_view end = OutputLineEnd(readWith);
        lineEndLength_ = end.size();
        std::memcpy(lineEnd_, end.data(), end.size());
        if (framed_) {
            lineEnd_[0] = FrameEnd(readWith);
            lineEnd_[1] = kRowEnds;
            lineEndLength_ = 2;
        }
    }
    // Under Automatic, decides the convention from `text` (the input so far from where no
    // line-end byte was seen yet). False when it holds neither a CR nor an LF.
    [[nodiscard]] bool ResolveFrom(std::string_view text);
    // The output line end of the convention (two bytes readable, LineEndLength() of them count).
    [[nodiscard]] const char* LineEnd() const { return lineEnd_; }
    [[nodiscard]] std::size_t LineEndLength() const { return lineEndLength_; }

    // The byte that ends a line under the resolved convention.
    [[nodiscard]] char Target() const { return Unix() ? '\n' : '\r'; }
    // Where the line whose line-end byte is at `e` stops, for the line that began at `from`:
    // under Unix line ends a CR right before the LF belongs to the line end.
    template <bool kUnix>
    [[nodiscard, gnu::always_inline]] static std::size_t LineStop(const char* data,
                                                                  std::size_t from, std::size_t e) {
        if constexpr (kUnix) {
            return e - ((e > from && data[e - 1] == '\r') ? 1 : 0);
        }
        return e;
    }
    // Where the text after the line-end byte at `e` begins in a block of `size` bytes: past a
    // CR LF pair under Windows line ends. A CR at the block's end leaves an LF pending, which is
    // skipped when it opens the next block (SkipPendingLf).
    template <bool kUnix>
    [[nodiscard, gnu::always_inline]] std::size_t PastLineEnd(const char* data, std::size_t e,
                                                              std::size_t size) {
        std::size_t pos = e + 1;
        if constexpr (!kUnix) {
            if (pos < size) {
                pos += data[pos] == '\n' ? 1 : 0;
            } else {
                pendingLf_ = true;
            }
        }
        return pos;
    }
    [[nodiscard]] std::size_t PastLineEnd(const char* data, std::size_t e, std::size_t size) {
        return Unix() ? PastLineEnd<true>(data, e, size) : PastLineEnd<false>(data, e, size);
    }
    // Where a block's text begins: past an LF that completes the CR ending the last block.
    [[nodiscard]] std::size_t SkipPendingLf(const char* data) {
        if (!pendingLf_) {
            return 0;
        }
        pendingLf_ = false;
        return data[0] == '\n' ? 1 : 0;
    }

    // The next block begins a line: nothing is carried and no LF is pending.
    void BeginAtLineStart() {
        pendingLf_ = false;
        carryLength_ = 0;
        lastCarried_ = 0;
    }

    // The carried line.
    [[nodiscard]] bool Carrying() const { return carryLength_ != 0; }
    [[nodiscard]] std::size_t CarriedLength() const { return carryLength_; }
    [[nodiscard]] const char* Carried() const { return carry_.get(); }
    // The end of the carry's readable bytes (its slack included), for the copies' wide loads.
    [[nodiscard]] const char* CarryEnd() const {
        return carry_.get() + carryCapacity_ + linecopy::kSlack;
    }
    // Whether `more` bytes (the last of them `last`) still fit in the carry: it holds the
    // longest line and under Unix line ends one byte more, a CR that may begin its line end.
    [[nodiscard]] bool Fits(std::size_t more, char last) const {
        const std::size_t carried = carryLength_ + more;
        return carried < carryCapacity_ || (carried == carryCapacity_ && Unix() && last == '\r');
    }
    // Appends `length` bytes to the carry (which Fits them), translated on the way.
    void Append(const char* src, std::size_t length, const char* srcEnd, bool translate, char to) {
        linecopy::CopyLine(carry_.get() + carryLength_, src, length, srcEnd, translate, to);
        carryLength_ += length;
    }
    // Empties the carry and gives its length (its bytes stay readable until the next Append).
    std::size_t TakeCarried() {
        const std::size_t length = carryLength_;
        carryLength_ = 0;
        return length;
    }
    // The last byte given to the carry or the streamed line (Unix: a CR there may begin the
    // line end that the next block's LF completes).
    void NoteLast(char last) { lastCarried_ = last; }
    [[nodiscard]] bool LastWasCr() const { return lastCarried_ == '\r'; }

  private:
    LineEnds readWith_ = LineEnds::Automatic;
    char lineEnd_[2] = {'\r', '\n'};
    std::size_t lineEndLength_ = 2;
    bool framed_ = false;
    bool pendingLf_ = false;  // Windows: the last byte seen was a CR ending a line
    char lastCarried_ = 0;
    std::unique_ptr<char[]> carry_;
    std::size_t carryLength_ = 0;
    std::size_t carryCapacity_ = 0;
};

}  // namespace tessimor
