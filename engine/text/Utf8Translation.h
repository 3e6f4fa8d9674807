#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/Expected.h"
#include "engine/base/InputBuffer.h"

namespace tessimor {

// Translation of non-printing characters when the text is read as UTF-8: each C0 control that
// the byte rules replace (0-31 except LF, CR and SUB), each C1 control (U+0080 to U+009F) and
// each invalid byte becomes one replacement character; every other character, DEL included,
// stays. Line ends survive. The text may become shorter or longer.
//
// The translator takes its text as blocks cut anywhere: a sequence cut by a block's end is kept
// back until the next block (or Finish) decides it, so the blocks give exactly what the whole
// text gives.
class Utf8Translator {
  public:
    // `replacement` is the text that replaces each non-printing character (one character,
    // written in UTF-8); an empty one counts as a space.
    explicit Utf8Translator(std::string_view replacement);

    // The most bytes Translate writes for a block of `size` bytes, or Finish writes.
    [[nodiscard]] std::size_t MaxOutput(std::size_t size) const;
    // Translates `block` into `out` (room for MaxOutput(block.size()) bytes) and returns the
    // bytes written. A sequence cut at the block's end is held back. Never fails.
    std::size_t Translate(std::string_view block, char* out);
    // The held-back bytes, each an invalid byte, translated into `out` (room for
    // MaxOutput(0)); returns the bytes written. The translator is then empty again.
    std::size_t Finish(char* out);
    // Whether the start of a sequence is held back for the next block.
    [[nodiscard]] bool Holding() const { return heldLength_ != 0; }

  private:
    std::size_t TranslateFrom(const unsigned char* data, std::size_t size, std::size_t i,
                              char* out);
    char* Replace(char* out) const;

    std::string replacement_;
    bool singleByte_ = true;  // the replacement is one byte below 0x80
    unsigned char held_[4] = {};
    std::size_t heldLength_ = 0;
};

// For a line of at most 128 bytes that was copied from `src` to `dst` with every non-printing
// byte replaced by a one-byte ASCII replacement (the byte rules: each byte from 0x80 on
// replaced too), puts back the valid sequences the UTF-8 rules keep, which makes `dst` the
// line's UTF-8 translation. `marks` has a bit for each byte of the line from 0x80 on (bit i of
// marks[i / 64]). A sequence cut by the line's end is invalid bytes. False, with `dst` left
// unfinished, when the line holds a C1 control, whose translation is shorter than it.
[[nodiscard]] bool RestoreUtf8Sequences(char* dst, const char* src, std::size_t length,
                                        const std::uint64_t marks[2]);

// Translates the whole `text` as the translator does into a new buffer. Calls progress(i) for
// every position i of the text divisible by 100 once the text up to i is translated (none for a
// text shorter than 100 bytes). Fails with OutOfMemory (nothing is then changed anywhere).
[[nodiscard]] Expected<InputBuffer> TranslateNonPrintingUtf8(
    std::string_view text, std::string_view replacement,
    const std::function<void(std::int64_t)>& progress = {});

}  // namespace tessimor
