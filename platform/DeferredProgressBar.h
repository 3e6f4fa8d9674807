#pragma once

#include <cstdint>

class QProgressBar;

namespace tessimor {

// A progress bar value waiting to be shown. Keeping a value costs nothing; Flush passes it to
// the bar (which repaints itself at once when the drawn bar changes).
class DeferredProgressBar {
  public:
    // `bar` must outlive this object.
    explicit DeferredProgressBar(QProgressBar* bar) : bar_(bar) {}

    // Keeps `value`.
    void Set(std::int64_t value) {
        value_ = value;
        pending_ = true;
    }
    // Shows the kept value, if one was kept since the last Flush.
    void Flush();

  private:
    QProgressBar* bar_;
    std::int64_t value_ = 0;
    bool pending_ = false;
};

}  // namespace tessimor
