#include "engine/table/DownOrder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "engine/base/MessageText.h"
#include "engine/join/EndFinder.h"
#include "engine/join/TableFrames.h"
#include "engine/output/BlockWriter.h"

namespace tessimor {
namespace {

constexpr std::size_t kHeld = std::size_t{1} << 20;
constexpr std::size_t kCursorBytes = std::size_t{64} << 10;
// The blocks of frames that a replay hands to the thread that lays them out.
constexpr std::size_t kFramesBlock = std::size_t{256} << 10;

// Reads the lines of one column, from a place on, 64 KiB at a time, finding their ends 64 bytes
// at a time: a table's frames kept aside (each piece followed by the frame end and its flag),
// or the input's own lines (DownOrder::CutBy).
class Cursor {
  public:
    Cursor(const DownOrder::ReadAt& read, std::uint64_t offset, DownOrder::CutBy cut, char frameEnd)
        : read_(read),
          offset_(offset),
          cut_(cut),
          frameEnd_(frameEnd),
          buffer_(new char[kCursorBytes]) {}

    // Gives the next line's piece to `to`: whole when it lies whole in the buffer (a piece cut
    // by the buffer's end is moved to its start first, when it fills no more than half of it),
    // else as a frame in parts. False when it fails (Failure: the read's failure or `to`'s, or
    // InputFailed when the bytes end before the line).
    template <class Target>
    [[nodiscard]] bool Next(Target& to, bool last) {
        bool parted = false;
        for (;;) {
            if (at_ == size_ && !ended_ && !Fill(0)) {
                return false;
            }
            const std::size_t end = ends_->Next(at_);
            if (end < size_ ? Decided(end) : ended_) {
                if (end == size_ && at_ == size_ && !parted) {
                    return Ended();
                }
                const std::size_t stop = end < size_ ? Stop(end) : size_;
                const std::string_view piece(buffer_.get() + at_, stop - at_);
                if (parted && heldCr_ && !(end == 0 && end < size_)) {
                    // The CR that ended the last part is text: no LF came right after it.
                    if (Status put = to.Write("\r"); !put) {
                        return Succeeded(std::move(put));
                    }
                }
                heldCr_ = false;
                at_ = end < size_ ? After(end) : size_;
                if (!parted) {
                    return to.Piece(piece, last) || Succeeded(to.TakeFailure());
                }
                return EndParts(to, piece, last);
            }
            const std::size_t rest = size_ - at_;
            if (!parted && rest <= kCursorBytes / 2) {
                std::memmove(buffer_.get(), buffer_.get() + at_, rest);
                if (!Fill(rest)) {
                    return false;
                }
                continue;
            }
            // Too long to be kept whole: its bytes so far, then the rest.
            std::string_view part(buffer_.get() + at_, std::min(end, size_) - at_);
            if (parted && heldCr_) {
                if (Status put = to.Write("\r"); !put) {
                    return Succeeded(std::move(put));
                }
                heldCr_ = false;
            }
            if (cut_ == DownOrder::CutBy::UnixLines && !part.empty() && part.back() == '\r') {
                // It may begin the line end that the next bytes complete.
                part.remove_suffix(1);
                heldCr_ = true;
            }
            parted = true;
            at_ = size_;
            if (end < size_) {
                // The frame end (or a CR) is the buffer's last byte, what follows it the next:
                // the part is given before the buffer is filled again over it.
                if (Status put = to.Write(part); !put) {
                    return Succeeded(std::move(put));
                }
                if (!Fill(0)) {
                    return false;
                }
                at_ = Continued();
                return EndParts(to, {}, last);
            }
            if (Status put = to.Write(part); !put) {
                return Succeeded(std::move(put));
            }
        }
    }

    // Passes over the next line. Fails as Next does.
    [[nodiscard]] bool Skip() {
        for (;;) {
            if (at_ == size_ && !ended_ && !Fill(0)) {
                return false;
            }
            const std::size_t end = ends_->Next(at_);
            if (end < size_ ? Decided(end) : ended_) {
                if (end == size_ && at_ == size_) {
                    return Ended();
                }
                at_ = end < size_ ? After(end) : size_;
                return true;
            }
            at_ = size_;
            if (end < size_) {
                if (!Fill(0)) {
                    return false;
                }
                at_ = Continued();
                return true;
            }
        }
    }

    // What failed, once Next or Skip gave false.
    [[nodiscard]] const Status& Failure() const { return failure_; }

  private:
    // Whether the line end at `end` (in the buffer) is known whole: a frame's flag, or the byte
    // after a CR, is in the buffer too, or the bytes have ended.
    [[nodiscard]] bool Decided(std::size_t end) const {
        return cut_ == DownOrder::CutBy::UnixLines || end + 1 < size_ ||
               (cut_ == DownOrder::CutBy::WindowsLines && ended_);
    }
    // Where the piece whose line end is at `end` stops: before a CR that belongs to an LF.
    [[nodiscard]] std::size_t Stop(std::size_t end) const {
        const bool cr =
            cut_ == DownOrder::CutBy::UnixLines && end > at_ && buffer_[end - 1] == '\r';
        return end - (cr ? 1 : 0);
    }
    // Where the next line begins after the line end at `end`.
    [[nodiscard]] std::size_t After(std::size_t end) const {
        switch (cut_) {
            case DownOrder::CutBy::Frames:
                return end + 2;
            case DownOrder::CutBy::WindowsLines:
                return end + 1 + (end + 1 < size_ && buffer_[end + 1] == '\n' ? 1 : 0);
            case DownOrder::CutBy::UnixLines:
                break;
        }
        return end + 1;
    }
    // Where the next line begins in a buffer just filled, when the last one ended with a line
    // end's first byte: past a frame's flag, or past an LF after a CR.
    [[nodiscard]] std::size_t Continued() const {
        if (cut_ == DownOrder::CutBy::Frames) {
            return 1;
        }
        return size_ > 0 && buffer_[0] == '\n' ? 1 : 0;
    }
    // The bytes ended where a line was to begin.
    bool Ended() {
        failure_ = EngineError{EngineError::Kind::InputFailed,
                               Gettext("the lines kept aside ended inside a line"),
                               {}};
        return false;
    }
    // The last part of a piece given in parts, and its frame's end.
    template <class Target>
    [[nodiscard]] bool EndParts(Target& to, std::string_view part, bool last) {
        if (Status put = to.Write(part); !put) {
            return Succeeded(std::move(put));
        }
        const char flags[2] = {frameEnd_, last ? kRowEnds : kPieceFollows};
        return Succeeded(to.Write(std::string_view(flags, 2)));
    }
    // True for a success; keeps a failure and gives false.
    bool Succeeded(Status status) {
        if (status) {
            return true;
        }
        failure_ = std::move(status);
        return false;
    }

    // Reads the next bytes after the first `kept` of the buffer, which stay. Frames end inside
    // a line when the bytes end; an input's lines end with them.
    bool Fill(std::size_t kept) {
        Expected<std::size_t> got = read_(offset_, buffer_.get() + kept, kCursorBytes - kept);
        if (!got) {
            failure_ = got.error();
            return false;
        }
        if (got.value() == 0) {
            if (cut_ == DownOrder::CutBy::Frames) {
                return Ended();
            }
            ended_ = true;
        }
        offset_ += got.value();
        size_ = kept + got.value();
        at_ = 0;
        ends_.reset();
        batch_.emplace(buffer_.get(), size_, frameEnd_);
        ends_.emplace(*batch_, 0);
        return true;
    }

    const DownOrder::ReadAt& read_;
    std::uint64_t offset_;
    DownOrder::CutBy cut_;
    char frameEnd_;
    std::unique_ptr<char[]> buffer_;
    std::size_t at_ = 0;
    std::size_t size_ = 0;
    bool ended_ = false;   // the bytes have ended (an input's lines)
    bool heldCr_ = false;  // Unix lines: the last part's CR, held until what follows is seen
    std::optional<EndFinder::Batch> batch_;
    std::optional<EndFinder> ends_;
    Status failure_;
};

// The pieces as frames in blocks handed to a BlockWriter, whose thread gives them to the
// TableSink behind it: the rows' layout then runs beside the cursors' reading.
class Framer {
  public:
    Framer(BlockWriter& writer, char frameEnd) : writer_(writer), frameEnd_(frameEnd) {
        own_.reset(new char[kFramesBlock]);
        block_ = own_.get();
    }

    // A whole piece, at most half a cursor's buffer long (so it fits an empty block).
    [[nodiscard]] bool Piece(std::string_view piece, bool last) {
        if (piece.size() + 2 > kFramesBlock - used_ && !Hand()) {
            return false;
        }
        char* at = block_ + used_;
        std::memcpy(at, piece.data(), piece.size());
        at[piece.size()] = frameEnd_;
        at[piece.size() + 1] = last ? kRowEnds : kPieceFollows;
        used_ += piece.size() + 2;
        return true;
    }
    // Frame bytes as they are (a long piece's parts, its end): after the blocks before them.
    [[nodiscard]] Status Write(std::string_view bytes) {
        if (!Hand()) {
            return TakeFailure();
        }
        return writer_.Write(bytes);
    }
    [[nodiscard]] Status TakeFailure() {
        Status failure = std::move(failure_);
        failure_ = {};
        return failure;
    }
    // Hands the last block and waits until every block is given to the sink.
    [[nodiscard]] Status Finish() {
        if (!Hand()) {
            return TakeFailure();
        }
        return writer_.Finish();
    }

  private:
    bool Hand() {
        if (used_ == 0) {
            return true;
        }
        Expected<char*> next = writer_.Hand(block_, used_);
        used_ = 0;
        if (!next) {
            failure_ = next.error();
            return false;
        }
        block_ = next.value();
        return true;
    }

    BlockWriter& writer_;
    char frameEnd_;
    std::unique_ptr<char[]> own_;
    char* block_ = nullptr;
    std::size_t used_ = 0;
    Status failure_;
};

}  // namespace

Expected<std::unique_ptr<DownOrder>> DownOrder::Make(std::string name, ReadWith readWith) {
    Expected<InputSpool> spool = InputSpool::Make(std::move(name));
    if (!spool) {
        return spool.error();
    }
    std::unique_ptr<DownOrder> order(new DownOrder(std::move(readWith)));
    order->spool_.emplace(std::move(spool).value());
    order->read_ = [spool = &*order->spool_](std::uint64_t offset, char* into,
                                             std::size_t capacity) {
        return spool->ReadAt(offset, into, capacity);
    };
    order->held_.reserve(kHeld + 4096);
    return order;
}

std::unique_ptr<DownOrder> DownOrder::OfFile(const LoadedInput& file, LineIndex index) {
    const LineEnds readWith = index.ReadWith();
    std::unique_ptr<DownOrder> order(new DownOrder([readWith] { return readWith; }));
    order->read_ = [&file](std::uint64_t offset, char* into, std::size_t capacity) {
        return file.ReadAt(offset, into, capacity);
    };
    order->cut_ = readWith == LineEnds::Unix ? CutBy::UnixLines : CutBy::WindowsLines;
    order->frameEnd_ = FrameEnd(readWith);
    order->known_ = true;
    order->lines_ = index.Lines();
    order->places_ = index.Places();
    return order;
}

Status DownOrder::Write(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    try {
        if (!known_) {
            frameEnd_ = FrameEnd(readWith_());
            known_ = true;
            places_.Begins(0, 0);
        }
        // Counts the frames, noting where every K-th one begins (two bytes after its end).
        EndFinder::Batch batch(bytes.data(), bytes.size(), frameEnd_);
        EndFinder ends(batch, 0);
        for (std::size_t end = ends.Next(0); end < bytes.size(); end = ends.Following()) {
            ++lines_;
            places_.Begins(lines_, offset_ + end + 2);
        }
        offset_ += bytes.size();
        held_.append(bytes);
    } catch (const std::bad_alloc&) {
        return EngineError{EngineError::Kind::OutOfMemory,
                           Gettext("not enough memory to note where the lines begin"),
                           {}};
    }
    return held_.size() >= kHeld ? Spill() : Status{};
}

Status DownOrder::Spill() {
    if (held_.empty()) {
        return {};
    }
    Expected<std::span<char>> kept = spool_->Filter(std::span<char>(held_.data(), held_.size()));
    held_.clear();
    if (!kept) {
        return kept.error();
    }
    return {};
}

Status DownOrder::Commit() {
    return Spill();
}

Expected<MergeResult> DownOrder::Replay(std::int64_t columns, std::int64_t maxRows, TableSink& to,
                                        MergeProgress* progress, bool behind) {
    if (behind && lines_ != 0) {
        BlockWriter writer;
        if (writer.Start(to, kFramesBlock)) {
            Framer framer(writer, frameEnd_);
            Expected<MergeResult> result = Rows(columns, maxRows, framer, progress);
            if (!result) {
                return result;  // the writer's thread ends with it, writing nothing more
            }
            if (Status finished = framer.Finish(); !finished) {
                return finished.error();
            }
            return result;
        }
    }
    return Rows(columns, maxRows, to, progress);
}

template <class Target>
Expected<MergeResult> DownOrder::Rows(std::int64_t columns, std::int64_t maxRows, Target& to,
                                      MergeProgress* progress) {
    MergeResult result;
    const std::int64_t lines = lines_;
    if (lines == 0) {
        return result;
    }
    const std::int64_t n = std::min(std::max<std::int64_t>(columns, 1), lines);
    const std::int64_t q = lines / n;
    const std::int64_t r = lines % n;
    const std::int64_t rows = q + (r != 0 ? 1 : 0);
    // A cursor at the first line of each column: from the place noted before it, its frames
    // before that line skipped.
    std::vector<std::unique_ptr<Cursor>> cursors;
    std::int64_t start = 0;
    for (std::int64_t c = 0; c < n; ++c) {
        const std::int64_t placed = places_.PlacedLine(start);
        cursors.push_back(
            std::make_unique<Cursor>(read_, places_.PlaceOf(placed), cut_, frameEnd_));
        for (std::int64_t i = placed; i < start; ++i) {
            if (!cursors.back()->Skip()) {
                return cursors.back()->Failure().error();
            }
        }
        start += q + (c < r ? 1 : 0);
    }
    const std::int64_t written = std::min(rows, maxRows);
    for (std::int64_t row = 0; row < written; ++row) {
        const std::int64_t width = row < q ? n : r;
        for (std::int64_t c = 0; c < width; ++c) {
            Cursor& cursor = *cursors[static_cast<std::size_t>(c)];
            if (!cursor.Next(to, c + 1 == width)) {
                return cursor.Failure().error();
            }
            ++result.linesIn;
        }
        ++result.linesOut;
        if (progress != nullptr) {
            progress->LineBuilt(result.linesIn, result.linesOut);
        }
    }
    result.stoppedAtCap = rows > written;
    return result;
}

}  // namespace tessimor
