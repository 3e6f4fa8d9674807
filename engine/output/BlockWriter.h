#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/base/EngineError.h"
#include "engine/base/Expected.h"
#include "engine/output/OutputSink.h"

namespace tessimor {

// Writes a merge's output blocks on a thread of its own, so that the kernel's copy of the
// output runs beside the join. It stands in front of another sink: Hand queues the filled block
// for the thread and gives back a free one of a small ring of reused blocks, so the memory stays
// the same whatever the output's size; the thread writes the blocks to the sink in order. The
// thread blocks every signal (they go to the caller's thread, as without it). A failure of the
// sink's Write is kept, nothing more is written after it, and the next Hand or Finish returns
// it as the same value. Commit and Abandon reach only this writer: the sink behind it is the
// caller's to commit or abandon, once the thread has ended.
class BlockWriter final : public OutputSink {
  public:
    static constexpr std::size_t kBlocks = 4;  // the ring: blocks being written or free

    BlockWriter() = default;
    ~BlockWriter() override;  // Abandon
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    // Allocates the ring of blocks of `blockBytes` and starts the thread writing to `sink`,
    // which must outlive it. False when no memory or no thread could be had: nothing is then
    // started, and the caller writes to `sink` itself.
    [[nodiscard]] bool Start(OutputSink& sink, std::size_t blockBytes);
    // Writes `bytes` on the caller's thread, after the blocks handed over before.
    [[nodiscard]] Status Write(std::string_view bytes) override;
    // Queues the first `length` bytes of `block` and gives a free block of the ring, waiting for
    // one when all are queued. `block` (one of the ring, or any other one the caller no longer
    // writes into) is kept unchanged until it is written. Fails with a write's failure.
    [[nodiscard]] Expected<char*> Hand(char* block, std::size_t length) override;
    // Waits until every block handed over is written and ends the thread; returns the first
    // failure of a write.
    [[nodiscard]] Status Finish();
    [[nodiscard]] Status Commit() override { return Finish(); }
    // Ends the thread after the write under way, writing nothing more.
    void Abandon() noexcept override;

  private:
    struct Queued {
        char* block = nullptr;
        std::size_t length = 0;
    };
    static constexpr std::size_t kQueue = kBlocks + 1;  // the ring and the caller's first block

    void WriteLoop();
    [[nodiscard]] bool InRing(const char* block) const;

    OutputSink* sink_ = nullptr;
    std::unique_ptr<char[]> ring_;
    std::size_t blockBytes_ = 0;
    std::thread thread_;

    // Shared with the thread, under mutex_.
    std::mutex mutex_;
    std::condition_variable queued_;   // a block was queued, or the thread is to end
    std::condition_variable written_;  // a block was written (or failed)
    Queued queue_[kQueue];
    std::size_t head_ = 0;   // the block the thread writes next
    std::size_t count_ = 0;  // blocks queued and not yet written
    char* free_[kBlocks] = {};
    std::size_t freeCount_ = 0;
    bool stop_ = false;  // end once the queue is empty (Finish) or at once (Abandon)
    bool discard_ = false;
    std::optional<EngineError> failure_;
};

}  // namespace tessimor
