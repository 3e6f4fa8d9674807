#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Encoding.h"
#include "engine/base/Expected.h"
#include "engine/base/LineEnds.h"
#include "engine/base/MergeOptions.h"
#include "engine/output/BlockWriter.h"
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
// convention the lines are read with. Commit writes what is held back to the other sink but
// does not commit it; Abandon drops it.
//
// The frames of a block are cut with a vector search for the frame end, and each piece that
// lies whole in the block is measured or written at once: measuring looks at a piece only when
// it may change its column (longer in bytes than the widest so far, or in a column that is
// still one of numbers), and a piece is written with one copy and one fill. A piece that a
// block's end cuts goes the long way: a piece of text streams through, a piece of a column of
// numbers is held until its end (a number is short).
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
    ~TableSink() override;
    TableSink(const TableSink&) = delete;
    TableSink& operator=(const TableSink&) = delete;

    // Laying out: the rows are written to `out` on a thread of their own (BlockWriter), beside
    // the layout. False when that thread cannot be had: they are then written on the caller's.
    bool WriteBehind();

    // Fails with OutOfMemory (a new column that cannot be kept) or with `out`'s failure.
    [[nodiscard]] Status Write(std::string_view bytes) override;
    // One whole piece, as a frame of it would give it; `last` says it ends its row. Only between
    // frames (never inside one that Write was given part of). False when it fails as Write
    // does, with the failure kept for TakeFailure (no Status is made for each piece).
    [[nodiscard]] bool Piece(std::string_view piece, bool last);
    // The failure that Piece kept, once; a success when there was none.
    [[nodiscard]] Status TakeFailure();
    [[nodiscard]] Status Commit() override;
    void Abandon() noexcept override;

  private:
    void Begin();
    [[nodiscard]] Status Frames(std::string_view bytes);
    // Notes which 64-byte windows of `bytes` hold a byte above 0x7F.
    void MarkHighWindows(std::string_view bytes);
    // Whether any of the bytes at from..to (of the bytes marked) lies in such a window.
    [[nodiscard]] bool TouchesHighWindow(std::size_t from, std::size_t to) const;
    void MeasurePiece(std::string_view piece);
    // Lays out a whole piece, whose bytes may be read up to `readable`. False with the failure
    // kept (TakeFailure) when `out` fails: no Status is made for each piece.
    [[nodiscard]] bool LayPiece(std::string_view piece, bool last, bool ascii,
                                const char* readable);
    void TakePiece(std::string_view bytes);
    [[nodiscard]] Status EndPiece(bool last);
    [[nodiscard]] Status Put(std::string_view bytes);
    [[nodiscard]] Status PutSpaces(std::uint64_t count);
    [[nodiscard]] Status Spill();
    [[nodiscard]] EngineError OutOfMemory() const;
    // True for a success; keeps a failure for TakeFailure and gives false.
    [[nodiscard]] bool Succeeded(Status status) {
        if (status) {
            return true;
        }
        failure_ = std::move(status);
        return false;
    }

    ColumnWidths* measure_ = nullptr;       // measuring into this
    const ColumnWidths* widths_ = nullptr;  // laying out with this
    OutputSink* out_ = nullptr;
    Encoding encoding_;
    ReadWith readWith_;
    std::string separator_;
    std::string lineEnd_;
    char ends_[2][16] = {};         // the separator and the line end, for one 16-byte copy
    std::uint64_t leastWidth_ = 0;  // W
    bool padAll_ = false;           // pad the last piece of a row too

    char frameEnd_ = 0;  // known at the first byte
    bool known_ = false;
    std::size_t column_ = 0;  // the piece in progress, or the next one

    // A piece that a block's end cut, taken the long way.
    bool partial_ = false;   // its first bytes were taken
    bool afterEnd_ = false;  // its frame end was seen: the next byte says whether the row goes on
    std::uint64_t bytes_ = 0;
    Utf8ColumnCounter columns_;       // the columns of the piece from its first non-ASCII part
    std::uint64_t asciiColumns_ = 0;  // the columns of its ASCII parts before that
    bool decoding_ = false;
    NumberScan number_;
    bool holding_ = false;  // the piece is held (a column of numbers)
    std::string heldNumber_;

    // Output not yet handed to out_ (or to the writer behind it).
    std::unique_ptr<char[]> own_;
    char* block_ = nullptr;
    std::size_t used_ = 0;
    std::unique_ptr<BlockWriter> behind_;
    Status failure_;
    std::vector<unsigned char> high_;  // MarkHighWindows
};

}  // namespace tessimor
