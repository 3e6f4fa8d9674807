#include "engine/table/TablePreview.h"

#include <algorithm>
#include <new>
#include <string>

#include "engine/base/MessageText.h"
#include "engine/input/BlockReader.h"
#include "engine/run/BuildPreview.h"
#include "engine/table/TableMerge.h"

namespace tessimor {
namespace {

// Each block of the loaded text translated as the text has been; a stop asked for ends the
// pass at the next block.
class TranslatedBlocks final : public BlockFilter {
  public:
    TranslatedBlocks(const TranslationChain& chain, const std::atomic<bool>* stop)
        : pass_(chain, chain.Layers().size()), stop_(stop) {}
    Expected<std::span<char>> Filter(std::span<char> block) override {
        if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) {
            return EngineError{EngineError::Kind::Stopped, Gettext("the merge was stopped"), {}};
        }
        try {
            return pass_.Block(block);
        } catch (const std::bad_alloc&) {
            return OutOfMemory();
        }
    }
    Expected<std::span<char>> End() override {
        try {
            return pass_.End();
        } catch (const std::bad_alloc&) {
            return OutOfMemory();
        }
    }

  private:
    static EngineError OutOfMemory() {
        return EngineError{EngineError::Kind::OutOfMemory,
                           Gettext("not enough memory to translate the input"),
                           {}};
    }
    TranslationChain::Pass pass_;
    const std::atomic<bool>* stop_;
};

// The laid-out rows, cut into preview rows at the output line end: at its first byte, which no
// piece holds (a CR under Windows line ends, an LF under Unix).
class RowSink final : public OutputSink {
  public:
    RowSink(Preview& preview, std::string_view lineEnd) : preview_(preview), lineEnd_(lineEnd) {}
    Status Write(std::string_view bytes) override {
        while (!bytes.empty()) {
            if (skip_ != 0) {  // the rest of a line end
                const std::size_t skipped = std::min(skip_, bytes.size());
                skip_ -= skipped;
                bytes.remove_prefix(skipped);
                continue;
            }
            const std::size_t end = bytes.find(lineEnd_.front());
            const std::string_view part = bytes.substr(0, end);
            row_.append(part.substr(0, kPreviewRowBytes - std::min(kPreviewRowBytes, row_.size())));
            length_ += part.size();
            if (end == std::string_view::npos) {
                break;
            }
            preview_.outputRows.push_back(row_);
            preview_.outputLengths.push_back(length_);
            row_.clear();
            length_ = 0;
            skip_ = lineEnd_.size() - 1;
            bytes.remove_prefix(end + 1);
        }
        return {};
    }
    Status Commit() override { return {}; }
    void Abandon() noexcept override {}

  private:
    Preview& preview_;
    std::string_view lineEnd_;
    std::string row_;
    std::uint64_t length_ = 0;
    std::size_t skip_ = 0;
};

}  // namespace

Status DownPreviewRows(const LoadedText& text, const MergeOptions& options, LoadedPreview& shown,
                       const std::atomic<bool>* stop) {
    BlockReader reader;
    if (Status allocated = reader.Allocate(); !allocated) {
        return allocated;
    }
    InputStream stream = text.Input().Stream();
    Expected<std::span<char>> first = reader.First(stream);
    if (!first) {
        return first.error();
    }
    TranslatedBlocks translated(text.Translations(), stop);
    reader.StartReadingAhead();
    const std::string_view start = shown.text.view();
    const std::string_view lineEnd = OutputLineEnd(ResolveLineEnds(options.lineEnds, start));
    shown.preview.outputRows.clear();
    shown.preview.outputLengths.clear();
    RowSink sink(shown.preview, lineEnd);
    CoreSetup rows;
    rows.mode = ScanMode::Stop;
    rows.maxLines = kPreviewRows;
    MergeProgress silent;
    Expected<MergeResult> written =
        DownMerge(reader, first.value(), options, rows, silent, sink,
                  "'" + text.Input().name() + "'", std::nullopt, &translated);
    if (!written) {
        return written.error();
    }
    return {};
}

Status AlignPreviewRows(const LoadedText& text, const MergeOptions& options, LoadedPreview& shown,
                        const std::atomic<bool>* stop) {
    // The widths of every row a run writes.
    BlockReader reader;
    if (Status allocated = reader.Allocate(); !allocated) {
        return allocated;
    }
    InputStream stream = text.Input().Stream();
    Expected<std::span<char>> first = reader.First(stream);
    if (!first) {
        return first.error();
    }
    TranslatedBlocks translated(text.Translations(), stop);
    reader.StartReadingAhead();
    Expected<ColumnWidths> widths =
        MeasureTable(reader, first.value(), options, CoreSetup{}, std::nullopt, &translated);
    if (!widths) {
        return widths.error();
    }
    // The rows of the start that the preview read.
    CoreSetup rows;
    rows.mode = ScanMode::Stop;
    rows.maxLines = kPreviewRows;
    const std::string_view start = shown.text.view();
    const std::string_view lineEnd = OutputLineEnd(ResolveLineEnds(options.lineEnds, start));
    shown.preview.outputRows.clear();
    shown.preview.outputLengths.clear();
    RowSink sink(shown.preview, lineEnd);
    MergeProgress silent;
    Expected<MergeResult> written = WriteTable(start, widths.value(), options, rows, silent, sink);
    if (!written) {
        return written.error();
    }
    return {};
}

}  // namespace tessimor
