#pragma once

#include <string_view>

namespace tessimor {

// Tells whether a text that comes in pieces is a number as a table lines numbers up: an
// optional sign (+ or -), then digits with at most one decimal point among them, at least one
// digit. An empty text is no number (a table lets empty pieces stand in any column).
class NumberScan {
  public:
    // Looks at the next piece of the text.
    void Add(std::string_view piece) {
        for (const char c : piece) {
            if (c >= '0' && c <= '9') {
                digits_ = true;
            } else if ((c == '+' || c == '-') && state_ == State::Start) {
                // only as the first character
            } else if (c == '.' && state_ != State::Point) {
                state_ = State::Point;
                continue;
            } else {
                state_ = State::Not;
                return;
            }
            if (state_ == State::Start) {
                state_ = State::Body;
            }
            if (state_ == State::Not) {
                return;
            }
        }
    }
    // Whether the text added so far is a number; starts again from nothing.
    [[nodiscard]] bool Finish() {
        const bool number = state_ != State::Not && digits_;
        state_ = State::Start;
        digits_ = false;
        return number;
    }
    // Whether the text so far can still be a number.
    [[nodiscard]] bool Possible() const { return state_ != State::Not; }

    [[nodiscard]] static bool IsNumber(std::string_view text) {
        NumberScan scan;
        scan.Add(text);
        return scan.Finish();
    }

  private:
    enum class State { Start, Body, Point, Not };
    State state_ = State::Start;
    bool digits_ = false;
};

}  // namespace tessimor
