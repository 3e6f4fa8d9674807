#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/base/Expected.h"
#include "engine/output/OutputSink.h"

namespace tessimor {

class InputSpool;

// What the output block does when a line leaves it too little room.
enum class BlockUse {
    Stream,       // hands its bytes to the sink (a run, a stream)
    WholeLines,   // hands on the finished lines and holds a long one in progress until it ends (a
                  // pass that stops at the input's end shows no part of a line)
    PreviewRows,  // keeps the first kPreviewRowBytes bytes of the line in progress, counts the rest
};

// The block the join writes its output into: `Room()` bytes always fit after `used` <= FlushAt()
// (and linecopy::kSlack more for the copies' wide stores). It is the block's own until the sink
// hands back one of its own (OutputSink::Hand). The join keeps `used` in a register while it
// works and stores it back with SetUsed before any call here that reads it.
class OutputBlock {
  public:
    OutputBlock();
    ~OutputBlock();
    OutputBlock(const OutputBlock&) = delete;
    OutputBlock& operator=(const OutputBlock&) = delete;

    // Allocates a block that holds `flushAt` bytes and then `room`. Fails with OutOfMemory
    // (the message names `reported` bytes, what the caller allocates in all).
    [[nodiscard]] Status Allocate(std::size_t flushAt, std::size_t room, BlockUse use,
                                  std::size_t reported);
    void SetSink(OutputSink& sink) { sink_ = &sink; }
    // Changes what the block does when full (a pass's input row that is streamed is held whole
    // as a line is).
    void SetUse(BlockUse use) { use_ = use; }
    [[nodiscard]] OutputSink* Sink() const { return sink_; }

    [[nodiscard]] char* Data() const { return data_; }
    [[nodiscard]] std::size_t Used() const { return used_; }
    void SetUsed(std::size_t used) { used_ = used; }
    [[nodiscard]] std::size_t FlushAt() const { return flushAt_; }
    // Where the output line in progress starts: what is before it is complete.
    [[nodiscard]] std::size_t LineStart() const { return lineStart_; }
    void SetLineStart(std::size_t at) { lineStart_ = at; }
    // The bytes of the whole block, wide stores' slack included.
    [[nodiscard]] std::size_t Bytes() const;

    // Hands the first `length` bytes to the sink, after the start of their line that a
    // WholeLines block kept aside (MakeRoom); the rest goes on at the start of the block the sink
    // gives back. Fails with the sink's failure (or the temporary file's: InputFailed); nothing
    // moves then.
    [[nodiscard]] Status HandOn(std::size_t length);
    // Makes room once `Used()` passed FlushAt(), as the block's use says. A WholeLines block
    // hands on its finished lines, then grows for the line in progress up to kMaxHeldLine
    // bytes, and beyond that keeps the line's bytes aside in an unnamed temporary file in
    // $TMPDIR (or /tmp) until the line ends, so that memory stays bounded and no part of an
    // unfinished line goes out. Fails with the sink's failure (a Stream block is then empty),
    // OutOfMemory when a WholeLines block cannot grow, or InputFailed naming the temporary
    // folder and the reason when the line cannot be kept aside.
    [[nodiscard]] Status MakeRoom();
    // Leaves out the output line in progress, with any part of it kept aside (a pass that stops
    // at the input's end shows no part of a line).
    void DropLineInProgress();
    // Copies `length` bytes (translated to `to` on the way when `translate`) in pieces that the
    // block takes, making room between them. Reads past src + length only up to srcEnd.
    [[nodiscard]] Status PutPieces(const char* src, std::size_t length, const char* srcEnd,
                                   bool translate, char to);
    // Writes `count` spaces in pieces likewise (a PreviewRows block past its kept part counts
    // them only).
    [[nodiscard]] Status PutSpaces(std::uint64_t count);
    // The bytes of the line in progress that a PreviewRows block did not keep, counted since the
    // last call.
    [[nodiscard]] std::uint64_t TakeCut() {
        const std::uint64_t cut = cut_;
        cut_ = 0;
        return cut;
    }

  private:
    OutputSink* sink_ = nullptr;
    BlockUse use_ = BlockUse::Stream;
    std::unique_ptr<char[]> own_;
    char* data_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t flushAt_ = 0;
    std::size_t room_ = 0;
    std::size_t used_ = 0;
    std::size_t lineStart_ = 0;
    std::uint64_t cut_ = 0;
    // The start of a WholeLines block's line in progress beyond what the block holds, or null.
    std::unique_ptr<InputSpool> aside_;

    // Writes the bytes kept aside to the sink, before those of the block.
    [[nodiscard]] Status HandOnAside();
};

}  // namespace tessimor
