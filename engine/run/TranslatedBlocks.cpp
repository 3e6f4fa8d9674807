/*
 * Wraps a translation pass as a stream filter. Each call first checks the stop flag, then counts
 * and translates the block, and turns a failed allocation into an OutOfMemory error.
 */
#include "engine/run/TranslatedBlocks.h"

#include <new>

#include "engine/base/MessageText.h"

namespace tessimor {
namespace {

EngineError StoppedError() {
    return EngineError{EngineError::Kind::Stopped, Gettext("the merge was stopped"), {}};
}

EngineError OutOfMemoryError() {
    return EngineError{
        EngineError::Kind::OutOfMemory, Gettext("not enough memory to translate the input"), {}};
}

}  // namespace

Expected<std::span<char>> TranslatedBlocks::Filter(std::span<char> block) {
    if (Stopped()) {
        return StoppedError();
    }
    if (bytesRead_ != nullptr) {
        bytesRead_->fetch_add(block.size(), std::memory_order_relaxed);
    }
    try {
        return pass_.Block(block);
    } catch (const std::bad_alloc&) {
        return OutOfMemoryError();
    }
}

// Nothing is counted here, since no block is read; only the stop flag is checked before the pass
// gives what it still holds.
Expected<std::span<char>> TranslatedBlocks::End() {
    if (Stopped()) {
        return StoppedError();
    }
    try {
        return pass_.End();
    } catch (const std::bad_alloc&) {
        return OutOfMemoryError();
    }
}

}  // namespace tessimor
