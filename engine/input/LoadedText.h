#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/run/BuildPreview.h"
#include "engine/base/Expected.h"
#include "engine/input/InputBuffer.h"
#include "engine/input/LoadedInput.h"
#include "engine/base/MergeOptions.h"
#include "engine/text/TranslationChain.h"

namespace tessimor {

// The preview of a loaded text, with the start of the text its input rows view.
struct LoadedPreview {
    InputBuffer text;  // the translated start of the text that was read for the preview
    Preview preview;
    // The preview ended at kPreviewTextLimit bytes read, with fewer output rows than a preview
    // shows and the text not at its end: the rows are those that the read bytes hold.
    bool cut = false;
};

// The text a window has loaded: the open input file, and the translations made to it since.
// It reads as the file's first size() bytes with every translation applied in turn.
class LoadedText {
  public:
    // The first read for a preview; each later one reads four times as much, up to the limit.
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
    // The first 20 output lines the merge would write with `options`, and their input lines,
    // as BuildPreview gives them for the whole text, reading no more of the text than they
    // need (up to kPreviewTextLimit bytes). Fails with BuildPreview's failure or the read's.
    [[nodiscard]] Expected<LoadedPreview> PreviewOf(const MergeOptions& options) const;

  private:
    LoadedInput input_;
    TranslationChain translations_;
};

}  // namespace tessimor
