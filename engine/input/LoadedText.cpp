#include "engine/input/LoadedText.h"

#include "engine/base/MergeLimits.h"
#include "engine/base/MessageText.h"
#include "engine/table/TablePreview.h"

#include <string.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace tessimor {

Expected<InputBuffer> LoadedText::Prefix(std::uint64_t bytes, bool& whole) const {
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

namespace {

// The length of `text` up to and with its last line-end byte (0 when it has none): the part a
// preview is built from, found with the library's fast backward search.
std::size_t ThroughLastLineEnd(std::string_view text) {
    const void* cr = ::memrchr(text.data(), '\r', text.size());
    const void* lf = ::memrchr(text.data(), '\n', text.size());
    const char* last = std::max(static_cast<const char*>(cr), static_cast<const char*>(lf));
    return last == nullptr ? 0 : static_cast<std::size_t>(last - text.data()) + 1;
}

}  // namespace

Expected<LoadedPreview> LoadedText::PreviewOf(const MergeOptions& options) const {
    // The file's start is read once, each step adding to what was read; a translation is made
    // on a copy, so that the untranslated bytes can be read on.
    InputBuffer raw;
    std::uint64_t read = 0;
    for (std::uint64_t bytes = kFirstPreviewRead;; bytes *= 4) {
        const std::uint64_t target = std::min<std::uint64_t>(
            std::min<std::uint64_t>(bytes, kPreviewTextLimit), input_.size());
        try {
            raw.Reserve(static_cast<std::size_t>(target));
        } catch (const std::bad_alloc&) {
            return EngineError{EngineError::Kind::OutOfMemory,
                               FormatMessage(Gettext("not enough memory to read the start of %1"),
                                             {input_.name()}),
                               input_.name()};
        }
        Expected<std::size_t> got =
            input_.ReadAt(read, raw.data() + read, static_cast<std::size_t>(target - read));
        if (!got) {
            return got.error();
        }
        read = target;
        raw.SetSize(static_cast<std::size_t>(read));
        const bool whole = read >= input_.size();
        LoadedPreview shown;
        if (!translations_.empty()) {
            bool ignored = false;
            Expected<InputBuffer> translated = Prefix(read, ignored);
            if (!translated) {
                return translated.error();
            }
            shown.text = std::move(translated).value();
        }
        // The rows view the raw bytes read so far, or their translation.
        const std::string_view text = translations_.empty() ? raw.view() : shown.text.view();
        // What follows the last line end is in neither list: without a line end there is no
        // row to find, and the core need not look.
        const std::size_t lines = ThroughLastLineEnd(text);
        if (lines > 0) {
            Expected<Preview> preview = BuildPreview(text.substr(0, lines), options);
            if (!preview) {
                return preview.error();
            }
            shown.preview = std::move(preview).value();
        } else if (Status checked = CheckLineCount(options.linesPerOutput, options.classicLimits);
                   !checked) {
            return checked.error();  // as BuildPreview would refuse it
        }
        // The rows of a longer start are these rows and more: a read that gave every row, or
        // all of the text, is the whole preview.
        const bool full = shown.preview.outputRows.size() >= static_cast<std::size_t>(kPreviewRows);
        if (full || whole || read >= kPreviewTextLimit) {
            shown.cut = !full && !whole;
            if (translations_.empty()) {
                shown.text = std::move(raw);  // the rows' bytes stay where they are
            }
            // Table hook: the rows laid out with the widths (and order) of the whole text.
            const bool down = options.fillDown && options.groupBy == GroupBy::Lines;
            if (down || options.alignColumns) {
                if (Status laid = down ? DownPreviewRows(*this, options, shown)
                                       : AlignPreviewRows(*this, options, shown);
                    !laid) {
                    return laid.error();
                }
            }
            return shown;
        }
    }
}

}  // namespace tessimor
