#pragma once

#include <cstdint>

#include "engine/MergeProgress.h"
#include "platform/DeferredNumberBox.h"
#include "platform/RepaintThrottle.h"

class QLineEdit;

namespace tessimor {

// The window's side of a merge run: shows lines in and lines out after each output line and the
// total at the end. A run reports every line, far faster than boxes can be redrawn, so the
// counts are kept and shown at most every 50 ms, and always once more when the run ends.
class MergeCounters final : public MergeProgress {
  public:
    MergeCounters(QLineEdit* linesIn, QLineEdit* linesOut, QLineEdit* totalOut);
    // Shows whatever is still kept.
    ~MergeCounters() override { Flush(); }

    // Empties the total box at once.
    void TotalReset() override;
    // Keeps both counts; shows them when the throttle says so.
    void LineBuilt(std::int64_t linesIn, std::int64_t linesOut) override;
    // Shows the last counts and the total.
    void Finished(std::int64_t total) override;
    // Shows every kept value now (also after a failed run).
    void Flush();

  private:
    DeferredNumberBox linesIn_;
    DeferredNumberBox linesOut_;
    DeferredNumberBox totalOut_;
    RepaintThrottle throttle_;
};

}  // namespace tessimor
