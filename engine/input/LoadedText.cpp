/*
 * Builds the translated start of a loaded text: reads the file's first bytes through
 * LoadedInput::ReadAt and, when there are translations, passes them through every layer of the
 * chain.
 */
#include "engine/input/LoadedText.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "engine/base/MessageText.h"

namespace tessimor {

Expected<InputBuffer> LoadedText::Prefix(std::uint64_t bytes, bool& whole) const {
    whole = bytes >= input_.size();
    // Asking for 1000 bytes of a 600-byte file reads 600 bytes and sets `whole`.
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
        // The pass's End output is appended only when the prefix reaches the loaded length.
        if (whole) {
            const std::span<char> tail = pass.End();
            text.insert(text.end(), tail.begin(), tail.end());
        }
        return InputBuffer::FromBytes(std::string_view(text.data(), text.size()));
    } catch (const std::bad_alloc&) {
        return OutOfMemoryForStart();
    }
}

EngineError LoadedText::OutOfMemoryForStart() const {
    return EngineError{
        EngineError::Kind::OutOfMemory,
        FormatMessage(Gettext("not enough memory to read the start of %1"), {input_.name()}),
        input_.name()};
}

}  // namespace tessimor
