#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "engine/base/Expected.h"

namespace tessimor {

// Where a merge run writes its output. A run calls Write any number of times, then Commit once
// on success; on any failure it calls Abandon, which must leave the destination as it was before
// the run. After Commit or Abandon the sink is finished and takes no further calls.
class OutputSink {
  public:
    virtual ~OutputSink() = default;
    // Writes all of `bytes`. A failure carries the destination and the system's reason.
    [[nodiscard]] virtual Status Write(std::string_view bytes) = 0;
    // Writes `parts` one after the other, as Write would each (a sink may take them in one
    // call). Fails like Write; what came before the failure may be written.
    [[nodiscard]] virtual Status WriteGathered(std::span<const std::string_view> parts) {
        for (const std::string_view part : parts) {
            if (Status written = Write(part); !written) {
                return written;
            }
        }
        return {};
    }
    // Hands over a block of output that the caller fills: writes its first `length` bytes and
    // gives the block the caller fills next. Here that is `block` itself, once written. A sink
    // that writes on a thread of its own gives another block instead, of the size it was made
    // for, and writes `block` meanwhile (the caller no longer writes into it, but may still read
    // it). Fails like Write; such a sink may report an earlier block's failure.
    [[nodiscard]] virtual Expected<char*> Hand(char* block, std::size_t length) {
        if (Status written = Write(std::string_view(block, length)); !written) {
            return written.error();
        }
        return block;
    }
    // Completes the output: flushes and closes it, and makes it final.
    [[nodiscard]] virtual Status Commit() = 0;
    // Undoes the run's output as far as the destination allows.
    virtual void Abandon() noexcept = 0;
};

}  // namespace tessimor
