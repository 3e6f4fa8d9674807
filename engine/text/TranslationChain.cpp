/*
 * Records successive translations as layers and replays them in one streaming pass. Add folds a
 * translation into the last layer when both use the same encoding, and appends a layer only when
 * the encoding changes. A Pass builds one Stage per layer and feeds each block through the stages
 * in order. Byte stages work in place; UTF-8 stages write into their own buffers.
 */
#include "engine/text/TranslationChain.h"

#include <optional>
#include <string_view>

#include "engine/text/TranslateNonPrinting.h"
#include "engine/text/Utf8Translation.h"

namespace tessimor {
namespace {

// Whether translating `layer` replaces its own replacement, under `with`'s rules.
bool ReplacedBy(const TranslationChain::Layer& layer, const TranslationChain::Layer& with) {
    // A Bytes replacement is one byte, so the new translation changes it exactly when that byte is
    // non-printing.
    if (with.encoding == Encoding::Bytes) {
        return IsNonPrinting(static_cast<unsigned char>(layer.byteChar));
    }
    // The replacement is run through a fresh translator that uses `with`'s replacement, Finish
    // included. Any difference from the input means the new translation would alter it; for
    // example, a space under any other replacement comes back unchanged.
    Utf8Translator translator(with.utf8Char);
    std::string out(translator.MaxOutput(layer.utf8Char.size()) + translator.MaxOutput(0), '\0');
    std::size_t n = translator.Translate(layer.utf8Char, out.data());
    n += translator.Finish(out.data() + n);
    return std::string_view(out.data(), n) != layer.utf8Char;
}

}  // namespace

TranslationChain::Layer TranslationChain::LayerOf(const MergeOptions& options) {
    Layer layer;
    layer.encoding = options.encoding;
    if (options.encoding == Encoding::Bytes) {
        layer.byteChar = options.translateChar;
    } else {
        // An empty UTF-8 setting stands for a space, so utf8Char is never empty.
        layer.utf8Char = options.translateCharUtf8.empty() ? " " : options.translateCharUtf8;
    }
    return layer;
}

void TranslationChain::Add(const Layer& layer) {
    if (!layers_.empty() && layers_.back().encoding == layer.encoding) {
        // After the last translation every non-printing character is its replacement: another
        // translation changes the text only where that replacement is itself non-printing.
        if (ReplacedBy(layers_.back(), layer)) {
            // The old layer replaced non-printing characters, and the new one then replaces that
            // replacement. Together they equal the new layer applied alone to the original text.
            layers_.back() = layer;
        }
        return;
    }
    layers_.push_back(layer);
}

struct TranslationChain::Pass::Stage {
    explicit Stage(const Layer& layer) : layer(layer) {
        if (layer.encoding == Encoding::Utf8) {
            utf8.emplace(layer.utf8Char);
        }
    }
    // Translates `data` (in place under Bytes, into `out` under UTF-8) and, at the end, adds
    // what the UTF-8 translator held back.
    std::span<char> Apply(std::span<char> data, bool end) {
        if (!utf8) {
            TranslateNonPrinting(data, layer.byteChar);
            return data;
        }
        // The room needed is the block's worst case, plus, at the end, room for the held bytes
        // that Finish flushes. `out` only grows, so it is reused across blocks.
        const std::size_t room = utf8->MaxOutput(data.size()) + (end ? utf8->MaxOutput(0) : 0);
        if (out.size() < room) {
            out.resize(room);
        }
        // A UTF-8 stage's result lives in its own `out`, and that result becomes the next stage's
        // input.
        std::size_t n = utf8->Translate(std::string_view(data.data(), data.size()), out.data());
        if (end) {
            n += utf8->Finish(out.data() + n);
        }
        return {out.data(), n};
    }

    Layer layer;
    std::optional<Utf8Translator> utf8;
    std::vector<char> out;
};

TranslationChain::Pass::Pass(const TranslationChain& chain, std::size_t count) {
    // A count larger than the number of layers is clipped. A count of 0 builds no stages, so Run
    // returns its data untouched.
    for (std::size_t i = 0; i < count && i < chain.layers_.size(); ++i) {
        stages_.push_back(std::make_unique<Stage>(chain.layers_[i]));
    }
}

TranslationChain::Pass::~Pass() = default;

std::span<char> TranslationChain::Pass::Run(std::span<char> data, bool end) {
    for (const std::unique_ptr<Stage>& stage : stages_) {
        // Each stage sees the previous stage's output, as the successive translations did.
        data = stage->Apply(data, end);
    }
    return data;
}

std::span<char> TranslationChain::Pass::Block(std::span<char> block) {
    return Run(block, false);
}

std::span<char> TranslationChain::Pass::End() {
    // An empty block with `end` set makes each UTF-8 stage flush its held bytes. The later stages
    // then translate those bytes too.
    return Run({}, true);
}

}  // namespace tessimor
