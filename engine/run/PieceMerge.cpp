#include "engine/run/PieceMerge.h"

#include <string.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/MergeLimits.h"
#include "engine/base/MergeProgress.h"
#include "engine/base/MessageText.h"
#include "engine/join/LineEndMasks.h"
#include "engine/sys/HelperThread.h"

namespace tessimor {
namespace {

// The workers from which a file's pieces are read in place, each worker reading at once. Measured
// on an 8-processor machine (a 512 MiB file, whole-process medians): with three workers the
// reads in place took 0.89 of the time of reads one after another; with two, 1.12 times it
// (both read at once and then wait for the writer together).
constexpr std::size_t kInPlaceFrom = 3;

constexpr std::uint64_t kNone = std::numeric_limits<std::uint64_t>::max();

// The set bits of masks[0..count).
std::int64_t CountBitsPlain(const std::uint64_t* masks, std::size_t count) {
    std::int64_t bits = 0;
    for (std::size_t i = 0; i < count; ++i) {
        bits += std::popcount(masks[i]);
    }
    return bits;
}

#if defined(__x86_64__)
// The same with the processor's own instruction, where it has one.
[[gnu::target("popcnt")]] std::int64_t CountBitsPopcnt(const std::uint64_t* masks,
                                                       std::size_t count) {
    std::int64_t bits = 0;
    for (std::size_t i = 0; i < count; ++i) {
        bits += __builtin_popcountll(masks[i]);
    }
    return bits;
}

std::int64_t CountBits(const std::uint64_t* masks, std::size_t count) {
    static const bool popcnt = __builtin_cpu_supports("popcnt");
    return popcnt ? CountBitsPopcnt(masks, count) : CountBitsPlain(masks, count);
}
#else
std::int64_t CountBits(const std::uint64_t* masks, std::size_t count) {
    return CountBitsPlain(masks, count);
}
#endif

// How many bytes of data[0..size) are `target`.
std::int64_t CountByte(const char* data, std::size_t size, char target) {
    constexpr std::size_t kMasks = 64;
    std::uint64_t masks[kMasks];
    std::int64_t count = 0;
    std::size_t pos = 0;
    while (size - pos >= 64) {
        const std::size_t n = std::min(kMasks, (size - pos) / 64);
        LineEndMasks(data + pos, n, target, masks);
        count += CountBits(masks, n);
        pos += n * 64;
    }
    for (; pos < size; ++pos) {
        count += data[pos] == target ? 1 : 0;
    }
    return count;
}

// Where data[0..size) may be cut so that the next piece begins a line: after its last line end
// whose end is known (under Windows line ends a CR is the whole line end only when the byte
// after it is seen to be no LF). 0 when there is none.
std::size_t LastCut(const char* data, std::size_t size, bool unix) {
    if (unix) {
        const void* hit = ::memrchr(data, '\n', size);
        return hit == nullptr ? 0
                              : static_cast<std::size_t>(static_cast<const char*>(hit) - data) + 1;
    }
    if (size < 2) {
        return 0;
    }
    const void* hit = ::memrchr(data, '\r', size - 1);
    if (hit == nullptr) {
        return 0;
    }
    const std::size_t e = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    return e + 1 + (data[e + 1] == '\n' ? 1 : 0);
}

EngineError NoMemory(std::size_t bytes) {
    return EngineError{EngineError::Kind::OutOfMemory,
                       FormatMessage(Gettext("not enough memory to merge: the output block "
                                             "needs %1 bytes"),
                                     {std::to_string(bytes)}),
                       {}};
}

// Bytes of output a core handed over, the part of them written so far.
struct Segment {
    char* block = nullptr;
    std::size_t length = 0;
    std::size_t done = 0;
};

// One piece of the input, from its read to its last output byte written.
struct Piece {
    char* bytes = nullptr;  // the buffer of the worker that read it
    std::size_t begin = 0;  // where in `bytes` the piece starts
    std::size_t length = 0;
    std::uint64_t seq = 0;
    std::int64_t lineEnds = 0;
    bool last = false;   // the input ends with it
    bool rest = false;   // a line longer than the buffer begins it: one core merges the rest
    bool empty = false;  // no line starts in its part of a file: it has nothing to join
    std::uint64_t restFrom = 0;  // with `rest`, from a file: where the rest begins
    bool joined = false;         // its core is done with it: its output is all in `out`
    std::vector<Segment> out;
    std::size_t nextOut = 0;  // the first segment not written whole

    [[nodiscard]] const char* Data() const { return bytes + begin; }
};

class Pieces {
  public:
    Pieces(InputStream& input, std::span<const char> first, const RunPlan& plan, OutputSink& sink,
           const PieceSetup& setup)
        : input_(input),
          first_(first),
          plan_(plan),
          options_(plan.options),
          sink_(sink),
          workers_(std::max<std::size_t>(setup.workers, 1)),
          pieceBytes_(std::max<std::size_t>(setup.pieceBytes, 1)),
          capacity_(2 * pieceBytes_),
          slots_(std::max<std::size_t>(2 * workers_, 4)) {
        const bool all = options_.groupBy == GroupBy::All;
        n_ = all ? std::numeric_limits<std::int64_t>::max()
                 : std::max<std::int64_t>(options_.linesPerOutput, 1);
        maxLines_ = options_.classicLimits ? std::min(plan.setup.maxLines, kMaxOutputLines)
                                           : plan.setup.maxLines;
        coreSetup_ = plan.setup;
        coreSetup_.expectedInput = pieceBytes_;
        maxBlocks_ = slots_ + 2 * workers_;
        if (options_.lineEnds != LineEnds::Automatic) {
            resolved_ = true;
            unix_ = options_.lineEnds == LineEnds::Unix;
        }
        if (input.Positioned()) {
            // A file's pieces are read where they lie, by each worker at once; that needs the
            // line ends known, from the setting or from the first block.
            if (!resolved_) {
                const auto hit = std::find_if(first.begin(), first.end(),
                                              [](char c) { return c == '\r' || c == '\n'; });
                if (hit != first.end()) {
                    resolved_ = true;
                    unix_ = *hit == '\n';
                    options_.lineEnds = unix_ ? LineEnds::Unix : LineEnds::Windows;
                }
            }
            positioned_ = resolved_ && workers_ >= kInPlaceFrom;
            size_ = input.Size();
            pieceCount_ = (size_ + pieceBytes_ - 1) / pieceBytes_;
        }
    }

    Expected<MergeResult> Run();

  private:
    // A worker's core, and the sink through which its output goes into its piece.
    class Worker final : public OutputSink {
      public:
        explicit Worker(Pieces& pieces) : pieces_(pieces) {}
        Status Write(std::string_view bytes) override;
        Expected<char*> Hand(char* block, std::size_t length) override;
        Status Commit() override { return {}; }
        void Abandon() noexcept override {}

        Pieces& pieces_;
        // The buffer its pieces are read into, its own: the bytes it reads stay in its cache
        // for the count and the join.
        std::unique_ptr<char[]> buffer;
        std::unique_ptr<MergeCore> core;
        MergeProgress progress;
        Piece* piece = nullptr;
    };

    Piece& Slot(std::uint64_t seq) { return pieces_[seq % slots_]; }
    void Work(Worker& worker);
    // Reads the next piece into `p` (the reading is this thread's alone meanwhile).
    Status ReadPiece(Piece& p);
    // Reads piece `p.seq` of a Positioned() input (several threads at once): the bytes from the
    // first line start at or after p.seq * pieceBytes_ up to the first line start at or after
    // the next piece's place, cut there; `empty` when no line starts in its part, `rest` when
    // its end is not within its buffer.
    Status ReadPieceAt(Piece& p);
    // Reads the bytes [offset, offset + length) of the input, cut at its end, into `into`: those
    // of the first block from it, the others from the file.
    [[nodiscard]] Expected<std::size_t> ReadRange(std::uint64_t offset, char* into,
                                                  std::size_t length) const;
    [[nodiscard]] Expected<std::size_t> ReadInput(char* into, std::size_t capacity);
    void JoinPiece(Worker& worker, Piece& p, std::int64_t linesBefore);
    // A block for the core of piece `seq` to fill next; nullptr after a failure.
    char* TakeBlock(std::unique_lock<std::mutex>& lock, std::uint64_t seq);
    // Writes the output that is ready, in order. False when nothing was written or passed.
    bool WriteOut(std::unique_lock<std::mutex>& lock);
    // Passes the pieces at the head that are joined and written (or past the last one).
    bool Advance();
    [[nodiscard]] bool Done() const {
        return failure_ ||
               (inputDone_ && reading_ == 0 && nextWrite_ == std::min(nextRead_, restSeq_));
    }
    // Waits on `wake` for a step of another worker: first a few microseconds awake, since a
    // worker put to sleep costs the one that wakes it more than the wait (a step mostly comes
    // within one piece's read or join).
    void Pause(std::unique_lock<std::mutex>& lock, std::condition_variable& wake) {
        const std::uint64_t seen = events_.load(std::memory_order_relaxed);
        lock.unlock();
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
        bool moved = false;
        while (!moved && std::chrono::steady_clock::now() < until) {
            for (int i = 0; i < 64 && !moved; ++i) {
#if defined(__x86_64__)
                __builtin_ia32_pause();
#endif
                moved = events_.load(std::memory_order_acquire) != seen;
            }
        }
        lock.lock();
        if (events_.load(std::memory_order_relaxed) == seen) {
            wake.wait(lock);  // every step counts events_ under the lock: none is missed
        }
    }
    void Fail(EngineError error) {
        if (!failure_) {
            failure_ = std::move(error);
        }
        events_.fetch_add(1, std::memory_order_release);
        idle_.notify_all();
        countedCv_.notify_all();
        blocksFreed_.notify_all();
    }
    void Record(std::uint64_t seq, const MergeResult& result) {
        if (seq < resultSeq_) {
            resultSeq_ = seq;
            result_ = result;
        }
    }
    Expected<MergeResult> MergeRest();

    InputStream& input_;
    std::span<const char> first_;
    std::size_t firstUsed_ = 0;
    const RunPlan& plan_;
    MergeOptions options_;  // with the line ends as resolved
    CoreSetup coreSetup_;
    OutputSink& sink_;
    const std::size_t workers_;
    const std::size_t pieceBytes_;
    const std::size_t capacity_;  // a piece's buffer: what is carried and a read
    const std::size_t slots_;
    std::int64_t n_ = 1;
    std::int64_t maxLines_ = kNoLineCap;
    std::size_t maxBlocks_ = 0;
    bool positioned_ = false;       // the pieces are read where they lie (ReadPieceAt)
    std::uint64_t size_ = 0;        // with positioned_: the input's bytes
    std::uint64_t pieceCount_ = 0;  // with positioned_: the pieces they are cut into

    std::vector<Piece> pieces_;
    std::unique_ptr<char[]> carry_;  // the start of a line the last read did not end
    std::size_t carryLength_ = 0;
    bool resolved_ = false;
    bool unix_ = false;

    // Shared, under mutex_.
    std::mutex mutex_;
    // Waits sleep on the one of these that their wake-up concerns, so that a step wakes only
    // those it may let go on.
    std::condition_variable idle_;          // a worker with nothing to do now
    std::condition_variable countedCv_;     // a piece's line ends were counted
    std::condition_variable blocksFreed_;   // blocks were written, or the next piece moved
    std::atomic<std::uint64_t> events_{0};  // the steps that idle_ and countedCv_ wake for
    std::uint64_t nextRead_ = 0;
    std::uint64_t nextWrite_ = 0;
    std::uint64_t counted_ = 0;      // pieces whose line ends are in linesSoFar_
    std::int64_t linesSoFar_ = 0;    // the lines of those pieces
    std::uint64_t stopAt_ = kNone;   // the piece whose core reached the last line
    std::uint64_t restSeq_ = kNone;  // the piece from which one core merges the rest
    std::size_t reading_ = 0;        // the workers reading a piece now
    bool writing_ = false;
    bool inputDone_ = false;
    std::vector<std::unique_ptr<char[]>> blocks_;  // the blocks made here
    std::vector<char*> free_;
    std::size_t blockBytes_ = 0;
    std::optional<EngineError> failure_;
    MergeResult result_;
    std::uint64_t resultSeq_ = kNone;
};

Status Pieces::Worker::Write(std::string_view bytes) {
    // The core hands its blocks over; bytes written apart go in blocks of their own.
    while (!bytes.empty()) {
        std::unique_lock lock(pieces_.mutex_);
        char* block = pieces_.TakeBlock(lock, piece->seq);
        if (block == nullptr) {
            return *pieces_.failure_;
        }
        const std::size_t length = std::min(bytes.size(), pieces_.blockBytes_);
        std::memcpy(block, bytes.data(), length);
        piece->out.push_back(Segment{block, length, 0});
        bytes.remove_prefix(length);
    }
    return {};
}

Expected<char*> Pieces::Worker::Hand(char* block, std::size_t length) {
    std::unique_lock lock(pieces_.mutex_);
    piece->out.push_back(Segment{block, length, 0});
    char* next = pieces_.TakeBlock(lock, piece->seq);
    if (next == nullptr) {
        return *pieces_.failure_;
    }
    return next;
}

char* Pieces::TakeBlock(std::unique_lock<std::mutex>& lock, std::uint64_t seq) {
    for (;;) {
        if (failure_) {
            return nullptr;
        }
        if (!free_.empty()) {
            char* block = free_.back();
            free_.pop_back();
            return block;
        }
        // All blocks are taken: what is ready is written, whatever its end, so that the piece
        // written next goes on and frees the blocks the others wait for.
        if (blocks_.size() >= maxBlocks_ && !writing_ && WriteOut(lock)) {
            continue;
        }
        // The piece written next may always go on, even when later pieces hold every block:
        // its own output is written as it comes, so it takes only a few more.
        if (blocks_.size() < maxBlocks_ || (seq == nextWrite_ && !writing_)) {
            std::unique_ptr<char[]> made(new (std::nothrow) char[blockBytes_]);
            if (!made) {
                Fail(NoMemory(blockBytes_));
                return nullptr;
            }
            blocks_.push_back(std::move(made));
            return blocks_.back().get();
        }
        blocksFreed_.wait(lock);
    }
}

bool Pieces::Advance() {
    bool moved = false;
    while (nextWrite_ < std::min(nextRead_, restSeq_)) {
        Piece& p = Slot(nextWrite_);
        if (!p.joined) {
            break;
        }
        if (p.seq <= stopAt_ && p.nextOut != p.out.size()) {
            break;
        }
        for (std::size_t i = p.nextOut; i < p.out.size(); ++i) {
            free_.push_back(p.out[i].block);  // past the last line: not written
        }
        p.out.clear();
        p.nextOut = 0;
        p.joined = false;
        ++nextWrite_;
        moved = true;
    }
    if (moved) {
        blocksFreed_.notify_all();
        if (Done()) {
            events_.fetch_add(1, std::memory_order_release);
            idle_.notify_all();
        } else {
            events_.fetch_add(1, std::memory_order_release);
            idle_.notify_one();  // a slot is free for the next read
        }
    }
    return moved;
}

bool Pieces::WriteOut(std::unique_lock<std::mutex>& lock) {
    struct Part {
        std::uint64_t seq;
        std::size_t index;
        std::size_t length;
    };
    std::vector<Part> parts;
    std::size_t total = 0;
    for (std::uint64_t seq = nextWrite_; seq < std::min(nextRead_, restSeq_) && seq <= stopAt_;
         ++seq) {
        const Piece& p = Slot(seq);
        for (std::size_t i = p.nextOut; i < p.out.size(); ++i) {
            const std::size_t length = p.out[i].length - p.out[i].done;
            parts.push_back(Part{seq, i, length});
            total += length;
        }
        if (!p.joined) {
            break;
        }
    }
    if (total == 0) {
        return Advance();
    }
    std::vector<std::string_view> views;
    views.reserve(parts.size());
    for (const Part& part : parts) {
        const Segment& s = Slot(part.seq).out[part.index];
        views.emplace_back(s.block + s.done, part.length);
    }
    writing_ = true;
    lock.unlock();
    // One call for the parts of several pieces: the file's inode lock is taken once for them.
    const Status status = sink_.WriteGathered(views);
    lock.lock();
    writing_ = false;
    if (!status) {
        Fail(status.error());
        return true;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Piece& p = Slot(parts[i].seq);
        Segment& s = p.out[parts[i].index];
        s.done += parts[i].length;
        if (s.done == s.length) {
            free_.push_back(s.block);
            p.nextOut = parts[i].index + 1;
        }
    }
    Advance();
    blocksFreed_.notify_all();
    return true;
}

Expected<std::size_t> Pieces::ReadInput(char* into, std::size_t capacity) {
    if (firstUsed_ < first_.size()) {
        const std::size_t length = std::min(capacity, first_.size() - firstUsed_);
        std::memcpy(into, first_.data() + firstUsed_, length);
        firstUsed_ += length;
        return length;
    }
    return input_.Read(into, capacity);
}

Status Pieces::ReadPiece(Piece& p) {
    std::size_t length = carryLength_;
    std::memcpy(p.bytes, carry_.get(), carryLength_);
    carryLength_ = 0;
    p.begin = 0;
    p.last = false;
    p.rest = false;
    p.empty = false;
    std::size_t searched = 0;  // Automatic: the bytes seen to hold no line-end byte
    for (;;) {
        const std::size_t want = std::min(pieceBytes_, capacity_ - length);
        if (want == 0) {
            // A line longer than the buffer: one core merges the rest of the input.
            p.rest = true;
            break;
        }
        Expected<std::size_t> read = ReadInput(p.bytes + length, want);
        if (!read) {
            return read.error();
        }
        if (read.value() == 0) {
            p.last = true;
            break;
        }
        length += read.value();
        if (length < pieceBytes_ && !input_.Regular() && firstUsed_ >= first_.size() &&
            !input_.WouldWait()) {
            continue;  // a pipe read gives what it holds: read on while more is there now
        }
        if (!resolved_) {
            // Automatic: the first line-end byte tells (an LF, Unix; a CR, Windows).
            const char* data = p.bytes;
            const char* hit = std::find_if(data + searched, data + length,
                                           [](char c) { return c == '\r' || c == '\n'; });
            searched = length;
            if (hit == data + length) {
                continue;
            }
            resolved_ = true;
            unix_ = *hit == '\n';
            options_.lineEnds = unix_ ? LineEnds::Unix : LineEnds::Windows;
        }
        const std::size_t cut = LastCut(p.bytes, length, unix_);
        if (cut != 0) {
            carryLength_ = length - cut;
            std::memcpy(carry_.get(), p.bytes + cut, carryLength_);
            length = cut;
            break;
        }
    }
    p.length = length;
    return {};
}

Expected<std::size_t> Pieces::ReadRange(std::uint64_t offset, char* into,
                                        std::size_t length) const {
    std::size_t got = 0;
    if (offset < first_.size()) {
        got = static_cast<std::size_t>(std::min<std::uint64_t>(length, first_.size() - offset));
        std::memcpy(into, first_.data() + offset, got);
    }
    if (got == length) {
        return got;
    }
    Expected<std::size_t> read = input_.ReadAt(offset + got, into + got, length - got);
    if (!read) {
        return read.error();
    }
    return got + read.value();
}

Status Pieces::ReadPieceAt(Piece& p) {
    p.begin = 0;
    p.length = 0;
    p.last = false;
    p.rest = false;
    p.empty = false;
    const std::uint64_t lo = p.seq * pieceBytes_;
    const std::uint64_t hi = std::min(size_, lo + pieceBytes_);
    // The buffer holds the bytes [base, base + have): two before the piece's place, which tell
    // whether a line starts there.
    const std::uint64_t base = lo - std::min<std::uint64_t>(lo, 2);
    char* const buffer = p.bytes;
    std::size_t have = 0;
    // Reads on to `until` (or the end, or as far as the buffer holds); false when nothing more
    // could be read into it.
    const auto readTo = [&](std::uint64_t until) -> Expected<bool> {
        const std::uint64_t want =
            std::min<std::uint64_t>(until, std::min(size_, base + capacity_)) - base;
        if (want <= have) {
            return false;
        }
        Expected<std::size_t> read =
            ReadRange(base + have, buffer + have, static_cast<std::size_t>(want) - have);
        if (!read) {
            return read.error();
        }
        have += read.value();
        return true;
    };
    // The first line start at or after `at` (> 0): the input's end when none follows, kNone
    // when the buffer is full before one is seen.
    const auto startFrom = [&](std::uint64_t at) -> Expected<std::uint64_t> {
        const char target = unix_ ? '\n' : '\r';
        // A line end that ends at `at` or later begins no earlier than at - 2 (a CR LF).
        std::size_t from =
            static_cast<std::size_t>(at - std::min<std::uint64_t>(at, unix_ ? 1 : 2) - base);
        for (;;) {
            const void* hit =
                from < have ? std::memchr(buffer + from, target, have - from) : nullptr;
            if (hit != nullptr) {
                const std::size_t e =
                    static_cast<std::size_t>(static_cast<const char*>(hit) - buffer);
                if (unix_) {
                    return base + e + 1;
                }
                if (base + e + 1 == size_) {
                    return size_;
                }
                if (e + 1 == have) {
                    // The byte after the CR tells whether an LF ends the line with it.
                    Expected<bool> more = readTo(base + have + pieceBytes_);
                    if (!more) {
                        return more.error();
                    }
                    if (!more.value()) {
                        return kNone;
                    }
                }
                const std::uint64_t start = base + e + 1 + (buffer[e + 1] == '\n' ? 1 : 0);
                if (start >= at) {
                    return start;
                }
                from = e + 1;
                continue;
            }
            if (base + have == size_) {
                return size_;
            }
            from = have;
            Expected<bool> more = readTo(base + have + pieceBytes_);
            if (!more) {
                return more.error();
            }
            if (!more.value()) {
                return kNone;
            }
        }
    };
    if (Expected<bool> read = readTo(hi + 1); !read) {
        return read.error();
    }
    std::uint64_t start = 0;
    if (lo != 0) {
        Expected<std::uint64_t> found = startFrom(lo);
        if (!found) {
            return found.error();
        }
        start = found.value();
    }
    if (start >= hi || start == kNone) {
        p.empty = true;  // within a line that began before it
        return {};
    }
    std::uint64_t end = size_;
    if (hi < size_) {
        Expected<std::uint64_t> found = startFrom(hi);
        if (!found) {
            return found.error();
        }
        end = found.value();
    }
    if (end == kNone) {
        // A line longer than the buffer: one core merges the rest of the input from here.
        p.rest = true;
        p.restFrom = start;
        return {};
    }
    p.begin = static_cast<std::size_t>(start - base);
    p.length = static_cast<std::size_t>(end - start);
    p.last = end == size_;
    return {};
}

void Pieces::JoinPiece(Worker& worker, Piece& p, std::int64_t linesBefore) {
    const std::int64_t outBefore = linesBefore / n_;
    if (outBefore > maxLines_) {
        return;  // past the last line: another piece's core stopped there
    }
    if (!worker.core) {
        auto core = std::make_unique<MergeCore>(options_, coreSetup_, worker.progress);
        if (Status started = core->Start(); !started) {
            std::lock_guard lock(mutex_);
            Fail(started.error());
            return;
        }
        std::lock_guard lock(mutex_);
        blockBytes_ = core->OutputBlockBytes();
        worker.core = std::move(core);
    }
    MergeCore& core = *worker.core;
    worker.piece = &p;
    core.SetSink(worker);
    core.BeginPiece(PieceStart{linesBefore, outBefore});
    Status fed = core.Feed(std::string_view(p.Data(), p.length));
    std::optional<MergeResult> result;
    if (fed && p.last && !core.Complete()) {
        Expected<MergeResult> finished = core.Finish();
        if (finished) {
            result = finished.value();
        } else {
            fed = finished.error();
        }
    } else if (fed) {
        fed = core.EndPiece();
        if (fed && core.Complete()) {
            result = MergeResult{core.LinesIn(), core.LinesOut(), core.StoppedAtCap()};
        }
    }
    std::lock_guard lock(mutex_);
    if (!fed) {
        Fail(fed.error());
        return;
    }
    if (result) {
        Record(p.seq, *result);
        if (core.Complete()) {
            stopAt_ = std::min(stopAt_, p.seq);
            inputDone_ = true;  // the rest of the input would not be written: it is not read
            events_.fetch_add(1, std::memory_order_release);
            idle_.notify_all();
        }
    }
}

void Pieces::Work(Worker& worker) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (Done()) {
            // The others may wait for a step that will not come now.
            events_.fetch_add(1, std::memory_order_release);
            idle_.notify_all();
            countedCv_.notify_all();
            blocksFreed_.notify_all();
            break;
        }
        // What is ready goes out at once, mostly by the worker that just joined it, while its
        // bytes are still in its cache; a pipeline sees each line once its group is complete.
        if (!writing_ && WriteOut(lock)) {
            continue;
        }
        if ((positioned_ || reading_ == 0) && !inputDone_ && nextRead_ - nextWrite_ < slots_) {
            Piece& p = Slot(nextRead_);
            p.seq = nextRead_++;
            p.bytes = worker.buffer.get();
            if (positioned_ && nextRead_ == pieceCount_) {
                inputDone_ = true;  // every piece is taken
            }
            ++reading_;
            lock.unlock();
            const Status read = positioned_ ? ReadPieceAt(p) : ReadPiece(p);
            lock.lock();
            --reading_;
            events_.fetch_add(1, std::memory_order_release);
            idle_.notify_one();  // the next read may begin
            if (!read) {
                Fail(read.error());
                continue;
            }
            if (p.rest) {
                // Nothing cut: a line longer than a piece's buffer begins here.
                restSeq_ = std::min(restSeq_, p.seq);
                inputDone_ = true;
                events_.fetch_add(1, std::memory_order_release);
                idle_.notify_all();
                countedCv_.notify_all();  // the pieces read after it wait for it no more
                continue;
            }
            if (p.last) {
                inputDone_ = true;
                events_.fetch_add(1, std::memory_order_release);
                idle_.notify_all();
            }
            lock.unlock();
            const std::int64_t ends = CountByte(p.Data(), p.length, unix_ ? '\n' : '\r');
            lock.lock();
            while (counted_ != p.seq && !failure_ && p.seq < restSeq_) {
                Pause(lock, countedCv_);
            }
            if (p.seq > restSeq_) {
                continue;  // one core merges the input from an earlier piece on
            }
            const std::int64_t linesBefore = linesSoFar_;
            linesSoFar_ += ends;
            ++counted_;
            events_.fetch_add(1, std::memory_order_release);
            countedCv_.notify_all();
            if (failure_) {
                continue;
            }
            const bool past = p.seq > stopAt_ || p.empty;
            lock.unlock();
            if (!past) {
                JoinPiece(worker, p, linesBefore);
            }
            lock.lock();
            p.joined = true;
            // its worker writes it next, or the writer at work passes it
            continue;
        }
        Pause(lock, idle_);
    }
}

Expected<MergeResult> Pieces::MergeRest() {
    // Every piece before the rest is written; one core goes on where they end.
    Piece& p = Slot(restSeq_);
    MergeProgress progress;
    MergeCore core(options_, plan_.setup, progress);
    if (Status started = core.Start(); !started) {
        return started.error();
    }
    core.SetSink(sink_);
    core.BeginPiece(PieceStart{linesSoFar_, linesSoFar_ / n_});
    if (positioned_) {
        Status fed;
        for (std::uint64_t at = p.restFrom; fed && !core.Complete();) {
            Expected<std::size_t> read = ReadRange(at, p.bytes, capacity_);
            if (!read) {
                return read.error();
            }
            if (read.value() == 0) {
                break;
            }
            at += read.value();
            fed = core.Feed(std::string_view(p.bytes, read.value()));
        }
        if (!fed) {
            return fed.error();
        }
        return core.Finish();
    }
    Status fed = core.Feed(std::string_view(p.bytes, p.length));
    while (fed && !core.Complete()) {
        if (firstUsed_ >= first_.size() && input_.WouldWait()) {
            if (fed = core.FlushOutput(); !fed) {
                break;
            }
        }
        Expected<std::size_t> read = ReadInput(p.bytes, capacity_);
        if (!read) {
            return read.error();
        }
        if (read.value() == 0) {
            break;
        }
        fed = core.Feed(std::string_view(p.bytes, read.value()));
    }
    if (!fed) {
        return fed.error();
    }
    return core.Finish();
}

Expected<MergeResult> Pieces::Run() {
    pieces_.resize(slots_);
    carry_.reset(new (std::nothrow) char[capacity_]);
    if (!carry_) {
        return NoMemory(capacity_);
    }
    std::vector<std::unique_ptr<Worker>> workers;
    for (std::size_t i = 0; i < workers_; ++i) {
        workers.push_back(std::make_unique<Worker>(*this));
        workers.back()->buffer.reset(new (std::nothrow) char[capacity_]);
        if (!workers.back()->buffer) {
            return NoMemory(capacity_);
        }
    }
    std::vector<std::thread> threads(workers_ - 1);
    std::size_t started = 0;
    for (; started < threads.size(); ++started) {
        Worker* worker = workers[started + 1].get();
        if (!StartWithSignalsBlocked(threads[started], [this, worker] { Work(*worker); })) {
            break;  // fewer workers: the caller's thread does the rest
        }
    }
    Work(*workers[0]);
    for (std::size_t i = 0; i < started; ++i) {
        threads[i].join();
    }
    if (failure_) {
        return *failure_;
    }
    if (restSeq_ != kNone && restSeq_ < stopAt_) {
        return MergeRest();
    }
    return result_;
}

}  // namespace

bool PieceMergeServes(const RunPlan& plan) {
    const MergeOptions& o = plan.options;
    const CoreSetup& s = plan.setup;
    if (o.groupBy != GroupBy::Lines && o.groupBy != GroupBy::All) {
        return false;
    }
    if (s.mode != ScanMode::Remainder || s.output != CoreOutput::Lines || s.framed ||
        plan.translateBlocks) {
        return false;
    }
    if (s.translate && o.encoding == Encoding::Utf8 &&
        o.translateCharUtf8.find_first_of("\r\n") != std::string::npos) {
        return false;
    }
    return true;
}

Expected<MergeResult> PieceMerge(InputStream& input, std::span<const char> first,
                                 const RunPlan& plan, OutputSink& sink, const PieceSetup& setup) {
    Pieces pieces(input, first, plan, sink, setup);
    return pieces.Run();
}

}  // namespace tessimor
