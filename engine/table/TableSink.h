#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/Encoding.h"
#include "engine/base/Expected.h"
#include "engine/base/LineEnds.h"
#include "engine/base/MergeOptions.h"
#include "engine/output/OutputSink.h"
#include "engine/table/ColumnWidths.h"
#include "engine/table/NumberScan.h"
#include "engine/text/Utf8ColumnCounter.h"

namespace tessimor {

// Where the merge core writes a table's frames (CoreSetup::framed, see TableFrames.h), cut
// anywhere between calls. Measuring, it puts the width of every piece (display columns under
// UTF-8, bytes under Bytes) into a ColumnWidths. Laying out, it writes the rows to another sink
// with every column as wide as the ColumnWidths say (at least W with padToWidth): a piece of a
// column of numbers is padded on the left, any other on the right; the last piece of a row gets
// no padding (nor an empty one on the left) unless padToWidth, which pads every piece. Between
// pieces goes options.separator when spaceBetween, after the last the output line end of the
// convention the lines are read with. A piece of text streams through; a piece of a column of
// numbers is held until its end (a number is short). Commit writes what is held back to the
// other sink but does not commit it; Abandon drops it.
class TableSink final : public OutputSink {
  public:
    // `readWith` tells the convention the core reads the lines with (resolved before the core
    // writes a frame); it is asked at the first byte.
    using ReadWith = std::function<LineEnds()>;

    // Measures into `widths`.
    TableSink(ColumnWidths& widths, Encoding encoding, ReadWith readWith);
    // Lays out into `out`, with the widths measured over the same rows.
    TableSink(const ColumnWidths& widths, const MergeOptions& options, OutputSink& out,
              ReadWith readWith);

    // Fails with OutOfMemory (a new column that cannot be kept) or with `out`'s failure.
    [[nodiscard]] Status Write(std::string_view bytes) override;
    [[nodiscard]] Status Commit() override;
    void Abandon() noexcept override { held_.clear(); }

  private:
    void TakePiece(std::string_view bytes);
    [[nodiscard]] Status EndPiece(bool last);
    [[nodiscard]] Status Put(std::string_view bytes);
    [[nodiscard]] Status PutSpaces(std::uint64_t count);
    [[nodiscard]] Status Spill();

    ColumnWidths* measure_ = nullptr;       // measuring into this
    const ColumnWidths* widths_ = nullptr;  // laying out with this
    OutputSink* out_ = nullptr;
    Encoding encoding_;
    ReadWith readWith_;
    std::string separator_;
    std::uint64_t leastWidth_ = 0;  // W
    bool padAll_ = false;           // pad the last piece of a row too

    char frameEnd_ = 0;  // known at the first byte
    bool known_ = false;
    bool afterEnd_ = false;   // the next byte says whether the row goes on
    std::size_t column_ = 0;  // the piece in progress
    std::uint64_t bytes_ = 0;
    Utf8ColumnCounter columns_;       // the columns of the piece from its first non-ASCII part
    std::uint64_t asciiColumns_ = 0;  // the columns of its ASCII parts before that
    bool decoding_ = false;
    NumberScan number_;
    bool holding_ = false;  // the piece in progress is held (a column of numbers)
    std::string heldNumber_;
    std::string held_;  // output not yet handed to out_
};

}  // namespace tessimor
