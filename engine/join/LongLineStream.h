#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/Expected.h"
#include "engine/join/OutputBlock.h"
#include "engine/text/Utf8ColumnCounter.h"

namespace tessimor {

// A line too long to carry, written to the output block as its bytes come, block after block:
// its bytes and display columns are counted as they pass (for its padding), and under Unix line
// ends a CR at the end of what is known of it is held back, since it may begin its line end.
class LongLineStream {
  public:
    // `columns`: count display columns as well (padding to columns).
    void Begin(bool columns) {
        active_ = true;
        columns_ = columns;
        bytes_ = 0;
        heldCr_ = false;
    }
    [[nodiscard]] bool Active() const { return active_; }

    // Writes the next `length` bytes of the line (translated to `to` on the way when
    // `translate`). `holdCr`: they reach the end of what is known of the line, so a last CR is
    // held. A CR held before is written first, since bytes follow it. Fails like
    // OutputBlock::PutPieces.
    [[nodiscard]] Status Part(OutputBlock& block, const char* src, std::size_t length,
                              const char* srcEnd, bool translate, char to, bool holdCr);
    // The line end follows: a CR held back belongs to it.
    void DropHeldCr() { heldCr_ = false; }
    // The input ends: a CR held back is text after all.
    [[nodiscard]] Status PutHeldCr(OutputBlock& block);

    struct Size {
        std::uint64_t bytes = 0;
        std::uint64_t columns = 0;  // the bytes when columns are not counted
    };
    // Ends the line and gives its size.
    Size End();

  private:
    bool active_ = false;
    bool columns_ = false;
    bool heldCr_ = false;
    std::uint64_t bytes_ = 0;
    Utf8ColumnCounter counter_;
};

}  // namespace tessimor
