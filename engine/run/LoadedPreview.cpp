#include "engine/run/LoadedPreview.h"

#include <string.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "engine/input/LoadedInput.h"
#include "engine/run/BuildPreview.h"
#include "engine/run/RunPlan.h"
#include "engine/table/TablePreview.h"
#include "engine/text/TranslationChain.h"

namespace tessimor {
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

bool PreviewIsTable(const MergeOptions& options) {
    return options.alignColumns || (options.fillDown && options.groupBy == GroupBy::Lines);
}

Status LayOutPreviewTable(const LoadedText& text, const MergeOptions& options, LoadedPreview& shown,
                          const std::atomic<bool>* stop) {
    if (!PreviewIsTable(options)) {
        return {};
    }
    // The rows laid out with the widths (and order) of the whole text.
    const bool down = options.fillDown && options.groupBy == GroupBy::Lines;
    return down ? DownPreviewRows(text, options, shown, stop)
                : AlignPreviewRows(text, options, shown, stop);
}

Expected<LoadedPreview> BuildLoadedPreview(const LoadedText& loaded, const MergeOptions& options,
                                           TableRows table) {
    const LoadedInput& input = loaded.Input();
    const TranslationChain& translations = loaded.Translations();
    // The file's start is read once, each step adding to what was read; a translation is made
    // on a copy, so that the untranslated bytes can be read on.
    InputBuffer raw;
    std::uint64_t read = 0;
    for (std::uint64_t bytes = LoadedText::kFirstPreviewRead;; bytes *= 4) {
        const std::uint64_t target = std::min<std::uint64_t>(
            std::min<std::uint64_t>(bytes, LoadedText::kPreviewTextLimit), input.size());
        try {
            raw.Reserve(static_cast<std::size_t>(target));
        } catch (const std::bad_alloc&) {
            return loaded.OutOfMemoryForStart();
        }
        Expected<std::size_t> got =
            input.ReadAt(read, raw.data() + read, static_cast<std::size_t>(target - read));
        if (!got) {
            return got.error();
        }
        read = target;
        raw.SetSize(static_cast<std::size_t>(read));
        const bool whole = read >= input.size();
        LoadedPreview shown;
        if (!translations.empty()) {
            bool ignored = false;
            Expected<InputBuffer> translated = loaded.Prefix(read, ignored);
            if (!translated) {
                return translated.error();
            }
            shown.text = std::move(translated).value();
        }
        // The rows view the raw bytes read so far, or their translation.
        const std::string_view text = translations.empty() ? raw.view() : shown.text.view();
        // What follows the last line end is in neither list: without a line end there is no
        // row to find, and the core need not look.
        const std::size_t lines = ThroughLastLineEnd(text);
        if (lines > 0) {
            Expected<Preview> preview = BuildPreview(text.substr(0, lines), options);
            if (!preview) {
                return preview.error();
            }
            shown.preview = std::move(preview).value();
        } else if (Expected<RunPlan> plan = PlanRun(options, RunPurpose::Preview); !plan) {
            return plan.error();  // as BuildPreview would refuse it
        }
        // The rows of a longer start are these rows and more: a read that gave every row, or
        // all of the text, is the whole preview.
        const bool full = shown.preview.outputRows.size() >= static_cast<std::size_t>(kPreviewRows);
        if (full || whole || read >= LoadedText::kPreviewTextLimit) {
            shown.cut = !full && !whole;
            if (translations.empty()) {
                shown.text = std::move(raw);  // the rows' bytes stay where they are
            }
            if (table == TableRows::Now) {
                if (Status laid = LayOutPreviewTable(loaded, options, shown); !laid) {
                    return laid.error();
                }
            }
            return shown;
        }
    }
}

}  // namespace tessimor
