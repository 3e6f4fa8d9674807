#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/Expected.h"
#include "engine/base/InputBuffer.h"
#include "engine/input/LoadedInput.h"
#include "engine/text/TranslationChain.h"

namespace tessimor {

// The text a window has loaded: the open input file, and the translations made to it since.
// It reads as the file's first size() bytes with every translation applied in turn.
class LoadedText {
  public:
    // How much of the text a preview reads (BuildLoadedPreview): the first read; each later one
    // reads four times as much, up to the limit.
    static constexpr std::size_t kFirstPreviewRead = std::size_t{256} << 10;
    // The most bytes of the text a preview reads (a preview of 20 lines of a large count of
    // long lines can need a lot; the memory a preview takes stays bounded).
    static constexpr std::size_t kPreviewTextLimit = std::size_t{64} << 20;

    explicit LoadedText(LoadedInput input) : input_(std::move(input)) {}

    [[nodiscard]] const LoadedInput& Input() const { return input_; }
    [[nodiscard]] LoadedInput& Input() { return input_; }
    [[nodiscard]] const TranslationChain& Translations() const { return translations_; }
    [[nodiscard]] TranslationChain& Translations() { return translations_; }

    // The translated text made of the first `bytes` bytes of the file (all of them when
    // `bytes` reaches the loaded length, `whole` then set). Fails with the read's failure or
    // OutOfMemory.
    [[nodiscard]] Expected<InputBuffer> Prefix(std::uint64_t bytes, bool& whole) const;
    // The OutOfMemory failure of a read of the text's start (Prefix, a preview's read).
    [[nodiscard]] EngineError OutOfMemoryForStart() const;

  private:
    LoadedInput input_;
    TranslationChain translations_;
};

}  // namespace tessimor
