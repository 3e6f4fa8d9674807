#include "engine/table/DownOrder.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/base/MessageText.h"
#include "engine/join/TableFrames.h"

namespace tessimor {
namespace {

constexpr std::size_t kHeld = std::size_t{1} << 20;
constexpr std::size_t kCursorBytes = std::size_t{64} << 10;
constexpr std::size_t kMostPlaces = (std::size_t{8} << 20) / sizeof(std::uint64_t);

// Reads the frames of one column from the spool, from a place on.
class Cursor {
  public:
    Cursor(const InputSpool& spool, std::uint64_t offset, char frameEnd)
        : spool_(spool), offset_(offset), frameEnd_(frameEnd), buffer_(new char[kCursorBytes]) {}

    // Gives the next frame's piece to `put` in parts (nothing to skip it). Fails with the
    // spool's failure, or InputFailed when the spool ends inside a frame.
    template <class Put>
    [[nodiscard]] Status Next(Put&& put) {
        for (;;) {
            if (at_ == size_ && !Fill()) {
                return failure_;
            }
            const char* data = buffer_.get() + at_;
            const std::size_t left = size_ - at_;
            const void* hit = std::memchr(data, frameEnd_, left);
            const std::size_t length =
                hit == nullptr ? left
                               : static_cast<std::size_t>(static_cast<const char*>(hit) - data);
            if (Status put_ = put(std::string_view(data, length)); !put_) {
                return put_;
            }
            at_ += length;
            if (hit != nullptr) {
                at_ += 1;
                if (at_ == size_ && !Fill()) {
                    return failure_;
                }
                at_ += 1;  // the frame's flag: the order is made anew
                return {};
            }
        }
    }

  private:
    bool Fill() {
        Expected<std::size_t> got = spool_.ReadAt(offset_, buffer_.get(), kCursorBytes);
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
        size_ = got.value();
        at_ = 0;
        return true;
    }

    const InputSpool& spool_;
    std::uint64_t offset_;
    char frameEnd_;
    std::unique_ptr<char[]> buffer_;
    std::size_t at_ = 0;
    std::size_t size_ = 0;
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
    // Counts the frames, noting where every K-th one begins.
    for (std::size_t at = 0; at < bytes.size();) {
        if (afterEnd_) {
            afterEnd_ = false;
            ++at;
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
                    places_.push_back(offset_ + at);
                }
            }
            continue;
        }
        const void* hit = std::memchr(bytes.data() + at, frameEnd_, bytes.size() - at);
        if (hit == nullptr) {
            break;
        }
        at = static_cast<std::size_t>(static_cast<const char*>(hit) - bytes.data()) + 1;
        afterEnd_ = true;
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

Expected<MergeResult> DownOrder::Replay(std::int64_t columns, std::int64_t maxRows, OutputSink& to,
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
    const auto skip = [](std::string_view) { return Status{}; };
    std::int64_t start = 0;
    for (std::int64_t c = 0; c < n; ++c) {
        const std::uint64_t place = static_cast<std::uint64_t>(start) / every_;
        cursors.push_back(std::make_unique<Cursor>(spool_, places_[place], frameEnd_));
        for (std::int64_t i = static_cast<std::int64_t>(place * every_); i < start; ++i) {
            if (Status skipped = cursors.back()->Next(skip); !skipped) {
                return skipped.error();
            }
        }
        start += q + (c < r ? 1 : 0);
    }
    const char ends[2] = {frameEnd_, kRowEnds};
    const char follows[2] = {frameEnd_, kPieceFollows};
    const auto put = [&to](std::string_view part) { return to.Write(part); };
    const std::int64_t written = std::min(rows, maxRows);
    for (std::int64_t row = 0; row < written; ++row) {
        const std::int64_t width = row < q ? n : r;
        for (std::int64_t c = 0; c < width; ++c) {
            if (Status next = cursors[static_cast<std::size_t>(c)]->Next(put); !next) {
                return next.error();
            }
            const bool last = c + 1 == width;
            if (Status framed = to.Write(std::string_view(last ? ends : follows, 2)); !framed) {
                return framed.error();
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
