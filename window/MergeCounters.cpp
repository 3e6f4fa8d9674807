#include "window/MergeCounters.h"

namespace tessimor {
namespace {

// Read the clock every few lines only: a line can take less time than reading it.
constexpr int kLinesPerClockRead = 8;

}  // namespace

MergeCounters::MergeCounters(QLineEdit* linesIn, QLineEdit* linesOut, QLineEdit* totalOut)
    : linesIn_(linesIn),
      linesOut_(linesOut),
      totalOut_(totalOut),
      throttle_(50, kLinesPerClockRead) {}

void MergeCounters::TotalReset() {
    totalOut_.SetEmpty();
    totalOut_.Flush();
}

void MergeCounters::LineBuilt(std::int64_t linesIn, std::int64_t linesOut) {
    linesIn_.Set(linesIn);
    linesOut_.Set(linesOut);
    if (throttle_.Due()) {
        linesIn_.Flush();
        linesOut_.Flush();
    }
}

void MergeCounters::Finished(std::int64_t total) {
    totalOut_.Set(total);
    Flush();
}

void MergeCounters::Flush() {
    linesIn_.Flush();
    linesOut_.Flush();
    totalOut_.Flush();
}

}  // namespace tessimor
