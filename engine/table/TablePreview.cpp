#include "engine/table/TablePreview.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "engine/input/BlockReader.h"
#include "engine/run/BuildPreview.h"
#include "engine/run/TranslatedBlocks.h"
#include "engine/table/TableMerge.h"

namespace tessimor {
namespace {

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

// A stream of the whole loaded text, read ahead, each block translated as the text has been; a
// stop asked for ends the pass at the next block.
struct LoadedStream {
    BlockReader reader;
    InputStream stream;
    TranslatedBlocks translated;
    std::span<char> first;

    LoadedStream(const LoadedText& text, const std::atomic<bool>* stop)
        : stream(text.Input().Stream()),
          translated(text.Translations(), text.Translations().Layers().size(), stop) {}
    // Reads the first block and starts reading ahead. Fails with the read's failure or
    // OutOfMemory.
    [[nodiscard]] Status Open() {
        if (Status allocated = reader.Allocate(); !allocated) {
            return allocated;
        }
        Expected<std::span<char>> read = reader.First(stream);
        if (!read) {
            return read.error();
        }
        first = read.value();
        reader.StartReadingAhead();
        return {};
    }
};

// A RowSink that makes the preview's output rows anew from the laid-out text.
RowSink ClearedRows(const MergeOptions& options, LoadedPreview& shown) {
    shown.preview.outputRows.clear();
    shown.preview.outputLengths.clear();
    return RowSink(shown.preview,
                   OutputLineEnd(ResolveLineEnds(options.lineEnds, shown.text.view())));
}

// The setup of the rows a preview shows.
CoreSetup PreviewRowsSetup() {
    CoreSetup rows;
    rows.mode = ScanMode::Stop;
    rows.maxLines = kPreviewRows;
    return rows;
}

}  // namespace

Status DownPreviewRows(const LoadedText& text, const MergeOptions& options, LoadedPreview& shown,
                       const std::atomic<bool>* stop) {
    LoadedStream loaded(text, stop);
    if (Status opened = loaded.Open(); !opened) {
        return opened;
    }
    RowSink sink = ClearedRows(options, shown);
    MergeProgress silent;
    Expected<MergeResult> written =
        DownMerge(loaded.reader, loaded.first, options, PreviewRowsSetup(), silent, sink,
                  "'" + text.Input().name() + "'", std::nullopt, &loaded.translated);
    if (!written) {
        return written.error();
    }
    return {};
}

Status AlignPreviewRows(const LoadedText& text, const MergeOptions& options, LoadedPreview& shown,
                        const std::atomic<bool>* stop) {
    // The widths of every row a run writes.
    Expected<ColumnWidths> widths = [&]() -> Expected<ColumnWidths> {
        LoadedStream loaded(text, stop);
        if (Status opened = loaded.Open(); !opened) {
            return opened.error();
        }
        return MeasureTable(loaded.reader, loaded.first, options, CoreSetup{}, std::nullopt,
                            &loaded.translated);
    }();
    if (!widths) {
        return widths.error();
    }
    // The rows of the start that the preview read.
    RowSink sink = ClearedRows(options, shown);
    MergeProgress silent;
    Expected<MergeResult> written =
        WriteTable(shown.text.view(), widths.value(), options, PreviewRowsSetup(), silent, sink);
    if (!written) {
        return written.error();
    }
    return {};
}

}  // namespace tessimor
