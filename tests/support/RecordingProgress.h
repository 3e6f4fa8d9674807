/*
 * Implements MergeProgress by appending each callback to a log string, counting LineBuilt calls
 * and keeping the counts of the latest one.
 */
#pragma once

#include <string>

#include "engine/base/MergeProgress.h"

namespace tessimor {

// Records the merge callbacks as text, for example "reset;1/1;2/2;done 2".
class RecordingProgress final : public MergeProgress {
  public:
    void TotalReset() override { log += "reset;"; }
    void LineBuilt(std::int64_t linesIn, std::int64_t linesOut) override {
        ++lines;
        lastIn = linesIn;
        lastOut = linesOut;
        // Only the first four LineBuilt calls are logged; later ones still update lines, lastIn
        // and lastOut.
        if (lines <= 4) {
            log += std::to_string(linesIn) + "/" + std::to_string(linesOut) + ";";
        }
    }
    void Finished(std::int64_t total) override { log += "done " + std::to_string(total); }

    std::string log;
    std::int64_t lines = 0;
    std::int64_t lastIn = 0;
    std::int64_t lastOut = 0;
};

}  // namespace tessimor
