#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/base/Expected.h"
#include "engine/run/StreamMerge.h"
#include "engine/text/TranslationChain.h"

namespace tessimor {

// The filter of a stream of a loaded text: each block read is translated by the first `layers`
// translations made to the text, as the text was (TranslationChain::Pass). Given a stop flag, a
// block read once it is set fails with Stopped ("the merge was stopped"); given a counter, each
// block's bytes are added to it as it is read. Fails with OutOfMemory when a translation cannot
// get its memory.
class TranslatedBlocks final : public BlockFilter {
  public:
    // `chain`, `stop` and `bytesRead` must outlive the filter.
    TranslatedBlocks(const TranslationChain& chain, std::size_t layers,
                     const std::atomic<bool>* stop = nullptr,
                     std::atomic<std::uint64_t>* bytesRead = nullptr)
        : pass_(chain, layers), stop_(stop), bytesRead_(bytesRead) {}

    [[nodiscard]] Expected<std::span<char>> Filter(std::span<char> block) override;
    [[nodiscard]] Expected<std::span<char>> End() override;

  private:
    [[nodiscard]] bool Stopped() const {
        return stop_ != nullptr && stop_->load(std::memory_order_relaxed);
    }

    TranslationChain::Pass pass_;
    const std::atomic<bool>* stop_;
    std::atomic<std::uint64_t>* bytesRead_;
};

}  // namespace tessimor
