/*
 * Limits repaints by the clock: CheckClock resets the stride countdown and returns true at most
 * once per interval.
 */
#include "platform/RepaintThrottle.h"

namespace tessimor {

RepaintThrottle::RepaintThrottle(int intervalMs, int stride)
    : intervalMs_(intervalMs), stride_(stride < 1 ? 1 : stride) {}

bool RepaintThrottle::CheckClock() {
    countdown_ = stride_;
    // A timer that has not started yet lets the first call through and starts the interval.
    if (timer_.isValid() && timer_.elapsed() < intervalMs_) {
        return false;
    }
    timer_.start();
    return true;
}

}  // namespace tessimor
