#pragma once

#include <QElapsedTimer>

namespace tessimor {

// Decides when values kept for display are passed on to their widgets during a long
// operation that does not return to the event loop: at most once every `intervalMs`
// milliseconds. The clock is read only every `stride` calls, and the calls between cost one
// decrement, so that a caller asking millions of times pays almost nothing. The first call is
// always due.
class RepaintThrottle {
  public:
    explicit RepaintThrottle(int intervalMs = 50, int stride = 1);

    // True when the interval has passed since the last true answer (or at the first call).
    [[nodiscard]] bool Due() {
        if (--countdown_ > 0) {
            return false;
        }
        return CheckClock();
    }

  private:
    bool CheckClock();

    QElapsedTimer timer_;
    int intervalMs_;
    int stride_;
    int countdown_ = 1;
};

}  // namespace tessimor
