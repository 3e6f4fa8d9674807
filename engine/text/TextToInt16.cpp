#include "engine/text/TextToInt16.h"
#include "engine/base/MessageText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tessimor {
namespace {

bool IsIgnored(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// Reads the text with the ignored characters left out, one character at a time.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) { Skip(); }
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    void Advance() {
        ++pos_;
        Skip();
    }

  private:
    void Skip() {
        while (pos_ < text_.size() && IsIgnored(text_[pos_])) {
            ++pos_;
        }
    }
    std::string_view text_;
    std::size_t pos_ = 0;
};

int DigitValue(char c, int radix) {
    int value = -1;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < radix ? value : -1;
}

// "&H" and "&O" numbers: a value of at most 16 bits reads as a signed 16-bit number.
double ReadRadix(Reader& in, int radix) {
    double value = 0;
    for (int digit; (digit = DigitValue(in.Peek(), radix)) >= 0; in.Advance()) {
        value = value * radix + digit;
    }
    if (value <= 0xFFFF && value >= 0x8000) {
        value -= 0x10000;
    }
    return value;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal number: sign, digits with at most one point, and an optional exponent. Gathers the
// accepted characters and converts them with from_chars, which ignores the locale. Whether a
// value beyond a double is too large or too small to matter is decided by its decimal order of
// magnitude, however many digits or zeros it is written with.
std::optional<double> ReadDecimal(Reader& in) {
    std::string number;
    bool negative = false;
    if (in.Peek() == '+' || in.Peek() == '-') {
        negative = in.Peek() == '-';
        in.Advance();
    }
    bool anyDigit = false;
    bool point = false;
    // The power of ten of the first nonzero digit, before the exponent; unset while none came.
    std::optional<long long> order;
    long long digitsBeforePoint = 0;
    long long zerosAfterPoint = 0;
    for (;; in.Advance()) {
        const char c = in.Peek();
        if (IsDigit(c)) {
            anyDigit = true;
            if (!point) {
                if (order || c != '0') {
                    ++digitsBeforePoint;
                    order = digitsBeforePoint - 1;
                }
            } else if (!order) {
                if (c == '0') {
                    ++zerosAfterPoint;
                } else {
                    order = -zerosAfterPoint - 1;
                }
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        number.push_back(c);
    }
    if (!anyDigit) {
        return 0.0;
    }
    const char e = in.Peek();
    long long exponentValue = 0;
    if (e == 'e' || e == 'E' || e == 'd' || e == 'D') {
        in.Advance();
        std::string exponent = "e";
        bool exponentNegative = false;
        if (in.Peek() == '+' || in.Peek() == '-') {
            exponentNegative = in.Peek() == '-';
            exponent.push_back(in.Peek());
            in.Advance();
        }
        bool expDigit = false;
        for (; IsDigit(in.Peek()); in.Advance()) {
            exponent.push_back(in.Peek());
            expDigit = true;
            if (exponentValue < 1000000000) {
                exponentValue = exponentValue * 10 + (in.Peek() - '0');
            }
        }
        if (expDigit) {
            number += exponent;
            if (exponentNegative) {
                exponentValue = -exponentValue;
            }
        } else {
            exponentValue = 0;
        }
    }
    if (!order) {
        return 0.0;  // only zeros, whatever the exponent
    }
    const long long magnitude = *order + exponentValue;
    if (magnitude > 400) {
        return std::nullopt;  // beyond any double
    }
    if (magnitude < -400) {
        return 0.0;  // below the smallest double: rounds to 0
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) {
        if (magnitude >= 0) {
            return std::nullopt;
        }
        value = 0;  // underflow
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace

std::optional<double> TextToNumber(std::string_view text) {
    Reader in(text);
    std::optional<double> value = 0.0;
    if (in.Peek() != '&') {
        value = ReadDecimal(in);
    } else {
        in.Advance();
        const char kind = in.Peek();
        if (kind == 'h' || kind == 'H') {
            in.Advance();
            value = ReadRadix(in, 16);
        } else if (kind == 'o' || kind == 'O') {
            in.Advance();
            value = ReadRadix(in, 8);
        }
    }
    if (value && !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

Expected<std::int16_t> TextToInt16(std::string_view text) {
    const std::optional<double> value = TextToNumber(text);
    // nearbyint rounds halves to even in the default rounding mode.
    const double rounded = value ? std::nearbyint(*value) : 0.0;
    if (!value || rounded < -32768.0 || rounded > 32767.0) {
        std::string message = FormatMessage(
            Gettext("the number \"%1\" is outside the range -32768 to 32767"), {text});
        return EngineError{EngineError::Kind::NumberOutOfRange, std::move(message), {}};
    }
    return static_cast<std::int16_t>(rounded);
}

}  // namespace tessimor
