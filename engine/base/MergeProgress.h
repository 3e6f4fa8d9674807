#pragma once

#include <cstdint>

namespace tessimor {

// The callbacks through which a merge run reports its counters. The defaults do nothing.
class MergeProgress {
  public:
    virtual ~MergeProgress() = default;
    // Once, right after a new-mode output was opened: the shown total is to be emptied.
    virtual void TotalReset() {}
    // Once per output line, after it was assembled and before it is written.
    virtual void LineBuilt(std::int64_t linesIn, std::int64_t linesOut) {
        (void)linesIn;
        (void)linesOut;
    }
    // Once, after the output was completed and closed, with the new running total.
    virtual void Finished(std::int64_t total) { (void)total; }
};

}  // namespace tessimor
