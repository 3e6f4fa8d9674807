/*
 * Writes output blocks to another sink on a helper thread while the caller keeps filling the next
 * one. Start allocates a ring of kBlocks blocks and runs WriteLoop. Hand puts a filled block on
 * queue_ and takes a free one, and WriteLoop writes the queued blocks in order and puts the ring
 * blocks back. Everything they share is guarded by mutex_. Finish drains the queue and joins the
 * thread, and Abandon joins it after the write under way.
 */
#include "engine/output/BlockWriter.h"

#include <new>
#include <string_view>

#include "engine/base/MessageText.h"
#include "engine/sys/HelperThread.h"

namespace tessimor {

BlockWriter::~BlockWriter() {
    Abandon();
}

bool BlockWriter::Start(OutputSink& sink, std::size_t blockBytes) {
    // A second Start while the thread runs is refused, and a zero block size would leave an empty
    // ring.
    if (thread_.joinable() || blockBytes == 0) {
        return false;
    }
    try {
        // The bytes are left uninitialised because the caller fills every block before handing it
        // over.
        ring_ = std::make_unique_for_overwrite<char[]>(kBlocks * blockBytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    sink_ = &sink;
    blockBytes_ = blockBytes;
    head_ = count_ = 0;
    for (std::size_t i = 0; i < kBlocks; ++i) {
        // With blockBytes 1000, the blocks start at offsets 0, 1000, 2000 and 3000.
        free_[i] = ring_.get() + i * blockBytes;
    }
    freeCount_ = kBlocks;
    stop_ = discard_ = false;
    failure_.reset();
    if (!StartWithSignalsBlocked(thread_, [this] { WriteLoop(); })) {
        // Dropping the ring leaves thread_ not joinable, so Hand and Write act as if Start never
        // ran.
        ring_.reset();
        return false;
    }
    return true;
}

bool BlockWriter::InRing(const char* block) const {
    return block >= ring_.get() && block < ring_.get() + kBlocks * blockBytes_;
}

void BlockWriter::WriteLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        queued_.wait(lock, [this] { return count_ > 0 || stop_; });
        // An empty queue ends the loop only after stop_ is set, which is Finish's drain, while
        // discard_ ends it even with blocks still queued.
        if (count_ == 0 || discard_) {
            return;
        }
        const Queued next = queue_[head_];
        lock.unlock();
        // After a failure the rest is not written: the run is undone anyway.
        Status written =
            failure_ ? Status{} : sink_->Write(std::string_view(next.block, next.length));
        lock.lock();
        // Only the first failure is kept.
        if (!written && !failure_) {
            failure_ = written.error();
        }
        head_ = (head_ + 1) % kQueue;
        --count_;
        // The caller's own first block lies outside the ring and never enters free_.
        if (InRing(next.block)) {
            free_[freeCount_++] = next.block;
        }
        written_.notify_one();
    }
}

Expected<char*> BlockWriter::Hand(char* block, std::size_t length) {
    if (!thread_.joinable()) {
        return OutputSink::Hand(block, length);
    }
    std::unique_lock lock(mutex_);
    if (failure_) {
        return *failure_;
    }
    if (length == 0) {
        return block;  // nothing to write: the caller goes on filling it
    }
    // The tail slot is (head_ + count_) % kQueue, so with head_ 3 and count_ 2 it is slot 0.
    queue_[(head_ + count_) % kQueue] = Queued{block, length};
    ++count_;
    queued_.notify_one();
    written_.wait(lock, [this] { return freeCount_ > 0 || failure_; });
    if (failure_) {
        return *failure_;
    }
    return free_[--freeCount_];
}

Status BlockWriter::Write(std::string_view bytes) {
    if (thread_.joinable()) {
        std::unique_lock lock(mutex_);
        // Waiting until count_ is 0 writes these bytes after every block handed over.
        written_.wait(lock, [this] { return count_ == 0; });
        if (failure_) {
            return *failure_;
        }
    }
    if (sink_ == nullptr) {
        return EngineError{
            EngineError::Kind::OutputFailed, Gettext("cannot write: no output was given"), {}};
    }
    return sink_->Write(bytes);
}

Status BlockWriter::Finish() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        queued_.notify_one();
        // stop_ alone lets WriteLoop finish the queued blocks before this join returns.
        thread_.join();
    }
    if (failure_) {
        return *failure_;
    }
    return {};
}

void BlockWriter::Abandon() noexcept {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            discard_ = true;
        }
        queued_.notify_one();
        thread_.join();
    }
}

}  // namespace tessimor
