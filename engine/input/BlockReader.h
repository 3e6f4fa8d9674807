#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

#include "engine/base/EngineError.h"
#include "engine/base/Expected.h"
#include "engine/input/InputStream.h"

namespace tessimor {

// Whether a BlockReader reads ahead on a thread of its own.
enum class ReadAhead {
    WhenItHelps,  // with more than one processor, for an input not known to end in its first block
    Never,        // every block is read on the caller's thread, when it asks for it
    Always,       // a thread whatever the input and the machine (for tests)
};

// Reads an input block by block into a small ring of reused blocks, so that the memory stays
// the same whatever the input's size. The first block is read on the caller's thread; after
// ReadAhead a thread of its own may read the next blocks while the caller works on the earlier
// ones, so the kernel's copy of the input runs beside the caller's work. The thread blocks every
// signal (they go to the caller's thread, as without it), starts no read once Stop was called,
// and a read error it meets is handed to the caller, after the blocks before it, as the same
// value Read would have returned. One reader can read several inputs, one after the other.
class BlockReader {
  public:
    static constexpr std::size_t kDefaultBlockSize = std::size_t{1} << 20;
    static constexpr std::size_t kBlocks = 4;  // the ring: one being worked on, three ahead

    explicit BlockReader(std::size_t blockSize = kDefaultBlockSize);
    ~BlockReader();  // Stop
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    // Allocates the ring. Fails with OutOfMemory ("not enough memory to read the input: <n>
    // bytes are needed").
    [[nodiscard]] Status Allocate();
    // Begins reading `input` (which must outlive the reading, up to Stop): reads its first block
    // on this thread. An empty block means the input has no data.
    [[nodiscard]] Expected<std::span<char>> First(InputStream& input);
    // From now on the next blocks may be read ahead, as `mode` says.
    void StartReadingAhead(ReadAhead mode = ReadAhead::WhenItHelps);
    // The next block, an empty one at the input's end; the block given before is taken back.
    // When no block is ready and a read would wait for the input (an empty pipe), `beforeWait`
    // is called first and its failure returned. Fails with Read's failure.
    [[nodiscard]] Expected<std::span<char>> Next(const std::function<Status()>& beforeWait);
    // Ends reading the input: no read starts after this, and a thread is waited for.
    void Stop() noexcept;
    // Whether a thread reads ahead now.
    [[nodiscard]] bool Threaded() const { return thread_.joinable(); }

  private:
    char* Block(std::size_t slot) const { return ring_.get() + slot * blockSize_; }
    void ReadLoop();

    std::size_t blockSize_;
    std::unique_ptr<char[]> ring_;
    InputStream* input_ = nullptr;
    int wakeFd_ = -1;  // readable once Stop wants the thread to end a wait for input
    std::thread thread_;

    // Shared with the thread, under mutex_.
    std::mutex mutex_;
    std::condition_variable filled_;  // a block was read, or the input ended
    std::condition_variable freed_;   // a block was taken back, or Stop was called
    std::size_t sizes_[kBlocks] = {};
    std::size_t head_ = 0;   // the block the caller holds or takes next
    std::size_t tail_ = 0;   // the block the thread reads next
    std::size_t ready_ = 0;  // blocks read and not yet taken
    bool held_ = false;      // the caller holds the block at head_
    bool ended_ = false;     // the thread reads no more: the end, a failure or Stop
    bool stop_ = false;
    std::optional<EngineError> failure_;
};

}  // namespace tessimor
