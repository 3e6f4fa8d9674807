#pragma once

#include <cstdint>

class QLineEdit;

namespace tessimor {

// A number (or nothing) waiting to be shown in a text box. Keeping a value costs nothing;
// Flush passes it to the box, and repaints the box at once, only when the box's text differs.
class DeferredNumberBox {
  public:
    // `box` must outlive this object.
    explicit DeferredNumberBox(QLineEdit* box) : box_(box) {}

    // Keeps `value`, to be shown as plain decimal text.
    void Set(std::int64_t value) {
        value_ = value;
        empty_ = false;
        pending_ = true;
    }
    // Keeps an empty text.
    void SetEmpty() {
        empty_ = true;
        pending_ = true;
    }
    // Shows the kept value, if one was kept since the last Flush.
    void Flush();

  private:
    QLineEdit* box_;
    std::int64_t value_ = 0;
    bool empty_ = false;
    bool pending_ = false;
};

}  // namespace tessimor
