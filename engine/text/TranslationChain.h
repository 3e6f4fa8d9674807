#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Encoding.h"
#include "engine/base/MergeOptions.h"

namespace tessimor {

// The translations of non-printing characters made so far to a loaded text that is not held in
// memory: the text reads as the original bytes with every translation applied in turn, which
// gives byte for byte what translating a held copy in place each time would have given. A
// translation under the same character setting as the one before it folds into it (translating
// again with a printable replacement changes nothing; a non-printing one is itself replaced), so
// the chain grows only when the setting changes between translations.
class TranslationChain {
  public:
    // One translation: the setting and the replacement it used.
    struct Layer {
        Encoding encoding = Encoding::Bytes;
        char byteChar = ' ';   // Bytes: the replacement
        std::string utf8Char;  // UTF-8: the replacement, one character (never empty)
        friend bool operator==(const Layer&, const Layer&) = default;
    };

    // The translation a run with `options` makes (options.translate is not looked at).
    [[nodiscard]] static Layer LayerOf(const MergeOptions& options);

    // Adds a translation after those made so far.
    void Add(const Layer& layer);
    [[nodiscard]] const std::vector<Layer>& Layers() const { return layers_; }
    [[nodiscard]] bool empty() const { return layers_.empty(); }
    void Clear() { layers_.clear(); }

    // Reads a text through the chain's first `count` layers in one pass, block by block: the
    // blocks may be cut anywhere (a UTF-8 sequence cut by a block's end waits for the next).
    class Pass {
      public:
        Pass(const TranslationChain& chain, std::size_t count);
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

        // The translation of `block`, which may be changed in place; the result stays valid
        // until the next call. Throws std::bad_alloc when memory is short.
        std::span<char> Block(std::span<char> block);
        // What is left at the text's end (the held-back bytes of a cut sequence, translated).
        std::span<char> End();

      private:
        struct Stage;
        std::span<char> Run(std::span<char> data, bool end);
        std::vector<std::unique_ptr<Stage>> stages_;
    };

  private:
    std::vector<Layer> layers_;
};

}  // namespace tessimor
