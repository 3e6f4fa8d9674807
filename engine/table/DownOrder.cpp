#include "engine/table/DownOrder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/base/MessageText.h"
#include "engine/join/EndFinder.h"
#include "engine/join/TableFrames.h"
#include "engine/output/BlockWriter.h"

namespace tessimor {
namespace {

constexpr std::size_t kHeld = std::size_t{1} << 20;
constexpr std::size_t kCursorBytes = std::size_t{64} << 10;
constexpr std::size_t kMostPlaces = (std::size_t{8} << 20) / sizeof(std::uint64_t);
// The blocks of frames that a replay hands to the thread that lays them out.
constexpr std::size_t kFramesBlock = std::size_t{256} << 10;

// Reads the frames of one column from the spool, from a place on, 64 KiB at a time, finding
// their ends 64 bytes at a time.
class Cursor {
  public:
    Cursor(const InputSpool& spool, std::uint64_t offset, char frameEnd)
        : spool_(spool), offset_(offset), frameEnd_(frameEnd), buffer_(new char[kCursorBytes]) {}

    // Gives the next frame's piece to `to`: whole when it lies whole in the buffer (a piece cut
    // by the buffer's end is moved to its start first, when it fills no more than half of it),
    // else as a frame in parts. False when it fails (Failure: the spool's failure or `to`'s, or
    // InputFailed when the spool ends inside a frame).
    template <class Target>
    [[nodiscard]] bool Next(Target& to, bool last) {
        bool parted = false;
        for (;;) {
            if (at_ == size_ && !Fill(0)) {
                return false;
            }
            const std::size_t end = ends_->Next(at_);
            if (end + 1 < size_) {
                const std::string_view piece(buffer_.get() + at_, end - at_);
                at_ = end + 2;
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
            const std::string_view part(buffer_.get() + at_, std::min(end, size_) - at_);
            parted = true;
            at_ = size_;
            if (end < size_) {  // the frame end is the buffer's last byte, its flag the next
                if (!Fill(0)) {
                    return false;
                }
                at_ = 1;
                return EndParts(to, part, last);
            }
            if (Status put = to.Write(part); !put) {
                return Succeeded(std::move(put));
            }
        }
    }

    // Passes over the next frame. Fails as Next does.
    [[nodiscard]] bool Skip() {
        for (;;) {
            if (at_ == size_ && !Fill(0)) {
                return false;
            }
            const std::size_t end = ends_->Next(at_);
            if (end + 1 < size_) {
                at_ = end + 2;
                return true;
            }
            at_ = size_;
            if (end < size_) {
                if (!Fill(0)) {
                    return false;
                }
                at_ = 1;
                return true;
            }
        }
    }

    // What failed, once Next or Skip gave false.
    [[nodiscard]] const Status& Failure() const { return failure_; }

  private:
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

    // Reads the next bytes after the first `kept` of the buffer, which stay.
    bool Fill(std::size_t kept) {
        Expected<std::size_t> got =
            spool_.ReadAt(offset_, buffer_.get() + kept, kCursorBytes - kept);
        if (!got) {
            failure_ = got.error();
            return false;
        }
        if (got.value() == 0) {
            failure_ = EngineError{EngineError::Kind::InputFailed,
                                   Gettext("the lines kept aside ended inside a line"),
                                   {}};
            return false;
        }
        offset_ += got.value();
        size_ = kept + got.value();
        at_ = 0;
        ends_.reset();
        batch_.emplace(buffer_.get(), size_, frameEnd_);
        ends_.emplace(*batch_, 0);
        return true;
    }

    const InputSpool& spool_;
    std::uint64_t offset_;
    char frameEnd_;
    std::unique_ptr<char[]> buffer_;
    std::size_t at_ = 0;
    std::size_t size_ = 0;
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
    std::unique_ptr<DownOrder> order(new DownOrder(std::move(spool).value(), std::move(readWith)));
    order->held_.reserve(kHeld + 4096);
    return order;
}

Status DownOrder::Write(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    if (!known_) {
        frameEnd_ = FrameEnd(readWith_());
        known_ = true;
        places_.push_back(0);
    }
    // Counts the frames, noting where every K-th one begins (two bytes after its end).
    EndFinder::Batch batch(bytes.data(), bytes.size(), frameEnd_);
    EndFinder ends(batch, 0);
    for (std::size_t end = ends.Next(0); end < bytes.size(); end = ends.Following()) {
        ++frames_;
        if (static_cast<std::uint64_t>(frames_) % every_ == 0) {
            if (places_.size() == kMostPlaces) {
                // Every second place goes: K doubles.
                std::size_t kept = 0;
                for (std::size_t i = 0; i < places_.size(); i += 2) {
                    places_[kept++] = places_[i];
                }
                places_.resize(kept);
                every_ *= 2;
            }
            if (static_cast<std::uint64_t>(frames_) % every_ == 0) {
                places_.push_back(offset_ + end + 2);
            }
        }
    }
    offset_ += bytes.size();
    held_.append(bytes);
    return held_.size() >= kHeld ? Spill() : Status{};
}

Status DownOrder::Spill() {
    if (held_.empty()) {
        return {};
    }
    Expected<std::span<char>> kept = spool_.Filter(std::span<char>(held_.data(), held_.size()));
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
    if (behind && frames_ != 0) {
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
    const std::int64_t lines = frames_;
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
        const std::uint64_t place = static_cast<std::uint64_t>(start) / every_;
        cursors.push_back(std::make_unique<Cursor>(spool_, places_[place], frameEnd_));
        for (std::int64_t i = static_cast<std::int64_t>(place * every_); i < start; ++i) {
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
