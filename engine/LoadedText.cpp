/*
 * Reads the start of the input and previews it. Prefix reads the first bytes and, when
 * translations exist, runs them through every layer of the chain. PreviewOf starts at
 * kFirstPreviewRead bytes and multiplies the read by four on each try. It stops once the preview
 * has kPreviewRows output rows, the input is exhausted, or kPreviewTextLimit is reached.
 */
#include "engine/LoadedText.h"
#include "engine/MessageText.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace tessimor {

Expected<InputBuffer> LoadedText::Prefix(std::uint64_t bytes, bool& whole) const {
    // A request of at least the input's size covers it all; for example, asking 100 bytes of a
    // 60-byte input reads 60 and sets `whole`.
    whole = bytes >= input_.size();
    const std::size_t size = static_cast<std::size_t>(std::min(bytes, input_.size()));
    try {
        InputBuffer raw(size);
        Expected<std::size_t> read = input_.ReadAt(0, raw.data(), size);
        if (!read) {
            return read.error();
        }
        if (translations_.empty()) {
            return raw;
        }
        TranslationChain::Pass pass(translations_, translations_.Layers().size());
        const std::span<char> body = pass.Block(raw.bytes());
        std::vector<char> text(body.begin(), body.end());
        // The chain's end output is added only when the prefix is the whole input, since no later
        // block follows it.
        if (whole) {
            const std::span<char> tail = pass.End();
            text.insert(text.end(), tail.begin(), tail.end());
        }
        return InputBuffer::FromBytes(std::string_view(text.data(), text.size()));
    } catch (const std::bad_alloc&) {
        return EngineError{
            EngineError::Kind::OutOfMemory,
            FormatMessage(Gettext("not enough memory to read the start of %1"), {input_.name()}),
            input_.name()};
    }
}

Expected<LoadedPreview> LoadedText::PreviewOf(const MergeOptions& options) const {
    for (std::uint64_t bytes = kFirstPreviewRead;; bytes *= 4) {
        // The cap is applied before reading, so the last try reads exactly kPreviewTextLimit
        // bytes.
        bytes = std::min<std::uint64_t>(bytes, kPreviewTextLimit);
        bool whole = false;
        Expected<InputBuffer> text = Prefix(bytes, whole);
        if (!text) {
            return text.error();
        }
        LoadedPreview shown{std::move(text).value(), {}, false};
        Expected<Preview> preview = BuildPreview(shown.text.view(), options);
        if (!preview) {
            return preview.error();
        }
        shown.preview = std::move(preview).value();
        // The rows of a longer start are these rows and more: a read that gave every row, or
        // all of the text, is the whole preview.
        const bool full = shown.preview.outputRows.size() >= static_cast<std::size_t>(kPreviewRows);
        if (full || whole || bytes >= kPreviewTextLimit) {
            // `cut` marks a preview that reached the size limit with fewer rows than wanted and
            // input still left.
            shown.cut = !full && !whole;
            return shown;
        }
    }
}

}  // namespace tessimor
