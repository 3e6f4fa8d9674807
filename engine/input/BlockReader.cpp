/*
 * Reads one input through a ring of kBlocks reused blocks. First reads block 0 on the caller's
 * thread and marks it held. StartReadingAhead may start ReadLoop, which fills slots from tail_
 * while Next hands them out from head_; the two meet under mutex_ through filled_ and freed_. Stop
 * wakes and joins the thread and resets the ring, so that First can begin another input.
 */
#include "engine/input/BlockReader.h"

#include <sched.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <new>
#include <string>

#include "engine/base/MessageText.h"
#include "engine/sys/HelperThread.h"
#include "engine/sys/Processors.h"

namespace tessimor {

BlockReader::BlockReader(std::size_t blockSize) : blockSize_(blockSize) {}

BlockReader::~BlockReader() {
    Stop();
    if (wakeFd_ >= 0) {
        (void)::close(wakeFd_);
    }
}

Status BlockReader::Allocate() {
    try {
        // Uninitialised storage for all slots at once: with the default 1 MiB blocks, 4 MiB.
        ring_ = std::make_unique_for_overwrite<char[]>(kBlocks * blockSize_);
    } catch (const std::bad_alloc&) {
        return EngineError{EngineError::Kind::OutOfMemory,
                           FormatMessage(Gettext("not enough memory to read the input: %1 bytes "
                                                 "are needed"),
                                         {std::to_string(kBlocks * blockSize_)}),
                           {}};
    }
    return {};
}

Expected<std::span<char>> BlockReader::First(InputStream& input) {
    // Ends any thread still reading an earlier input and resets the ring before block 0 is reused.
    Stop();
    input_ = &input;
    Expected<std::size_t> read = input.Read(Block(0), blockSize_);
    if (!read) {
        return read.error();
    }
    head_ = 0;
    // The thread starts at slot 1, since the caller holds block 0 until its next Next.
    tail_ = 1;
    held_ = true;
    return std::span<char>(Block(0), read.value());
}

void BlockReader::StartReadingAhead(ReadAhead mode) {
    if (input_ == nullptr || Threaded() || mode == ReadAhead::Never) {
        return;
    }
    if (mode == ReadAhead::WhenItHelps && (input_->KnownToEnd() || UsableProcessors() < 2)) {
        return;  // nothing to overlap with: reading on the caller's thread costs nothing more
    }
    if (wakeFd_ < 0) {
        wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
        if (wakeFd_ < 0) {
            return;  // without a way to wake it, no thread: the blocks are read when asked for
        }
    }
    // Without a thread to be had, the blocks are read on the caller's thread, as on one
    // processor.
    (void)StartWithSignalsBlocked(thread_, [this] { ReadLoop(); });
}

void BlockReader::ReadLoop() {
    for (;;) {
        std::size_t slot;
        {
            std::unique_lock lock(mutex_);
            // Reads only while a slot is free, so tail_ never reaches the held block: after First
            // the thread fills slots 1, 2 and 3 and then waits.
            freed_.wait(lock, [this] { return stop_ || ready_ + (held_ ? 1 : 0) < kBlocks; });
            if (stop_) {
                ended_ = true;
                filled_.notify_one();
                return;
            }
            slot = tail_;
        }
        // A pipe is waited on here, so that Stop can end the wait; a read then finds input.
        const bool woken = !input_->WaitForInput(wakeFd_);
        // The read runs outside the lock so that Next can take ready blocks meanwhile; slot tail_
        // is not handed out until ready_ counts it.
        std::optional<Expected<std::size_t>> read;
        if (!woken) {
            try {
                read.emplace(input_->Read(Block(slot), blockSize_));
            } catch (const std::bad_alloc&) {
                read.emplace(EngineError{
                    EngineError::Kind::OutOfMemory,
                    FormatMessage(Gettext("not enough memory to read '%1'"), {input_->name()}),
                    input_->name()});
            }
        }
        std::lock_guard lock(mutex_);
        // A wake or Stop drops whatever was read: the block is never counted.
        if (woken || stop_) {
            ended_ = true;
        } else if (!*read) {
            failure_ = read->error();
            ended_ = true;
        } else if (read->value() == 0) {
            ended_ = true;
        } else {
            sizes_[slot] = read->value();
            tail_ = (tail_ + 1) % kBlocks;
            ++ready_;
        }
        filled_.notify_one();
        if (ended_) {
            return;
        }
    }
}

Expected<std::span<char>> BlockReader::Next(const std::function<Status()>& beforeWait) {
    // Without a thread, every block is read into slot 0, over the block given before.
    if (!Threaded()) {
        if (input_->WouldWait() && beforeWait) {
            if (Status done = beforeWait(); !done) {
                return done.error();
            }
        }
        Expected<std::size_t> read = input_->Read(Block(0), blockSize_);
        if (!read) {
            return read.error();
        }
        return std::span<char>(Block(0), read.value());
    }
    std::unique_lock lock(mutex_);
    if (held_) {
        held_ = false;
        head_ = (head_ + 1) % kBlocks;
        freed_.notify_one();
    }
    if (ready_ == 0 && !ended_) {
        // beforeWait runs without the lock, so the thread can store blocks while it runs.
        lock.unlock();
        if (input_->WouldWait() && beforeWait) {
            if (Status done = beforeWait(); !done) {
                return done.error();
            }
        }
        lock.lock();
        filled_.wait(lock, [this] { return ready_ > 0 || ended_; });
    }
    if (ready_ > 0) {
        --ready_;
        held_ = true;
        return std::span<char>(Block(head_), sizes_[head_]);
    }
    // A failure comes only after every block read before it has been taken.
    if (failure_) {
        return *failure_;
    }
    // An empty span: the input's end, or a thread that ended on Stop.
    return std::span<char>();
}

void BlockReader::Stop() noexcept {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        freed_.notify_one();
        // Wakes a thread waiting on a pipe in WaitForInput, which cannot see stop_; the read after
        // the join sets the eventfd's counter back to zero.
        const std::uint64_t one = 1;
        (void)!::write(wakeFd_, &one, sizeof one);
        thread_.join();
        std::uint64_t count = 0;
        (void)!::read(wakeFd_, &count, sizeof count);  // ready for the next thread
    }
    input_ = nullptr;
    head_ = tail_ = ready_ = 0;
    held_ = ended_ = stop_ = false;
    failure_.reset();
}

}  // namespace tessimor
