#include "settings/NumberBoxes.h"

#include <cmath>
#include <string>

#include "engine/MergeLimits.h"
#include "engine/TextToInt16.h"

namespace tessimor::number_boxes {
namespace {

// The box's text as the 8-bit text the engine reads ("?" for a character beyond Latin-1).
std::string Bytes(const QString& text) {
    return text.toLatin1().toStdString();
}

EngineError OutOfRange(const char* what, const QString& text, int largest) {
    return EngineError{EngineError::Kind::NumberOutOfRange,
                       std::string(what) + " " + text.trimmed().toStdString() +
                           " is outside the range 1 to " + std::to_string(largest),
                       {}};
}

// The box's number, rounded, when it is at most `largest`; numbers below 1 stay as they are
// (down to -2^31) for the caller to raise.
Expected<int> ReadNumber(const char* what, const QString& text, bool classicLimits, int largest) {
    if (classicLimits) {
        const Expected<std::int16_t> value = TextToInt16(Bytes(text));
        if (!value || value.value() > largest) {
            return OutOfRange(what, text, largest);
        }
        return int{value.value()};
    }
    const std::optional<double> value = TextToNumber(Bytes(text));
    // The default rounding mode rounds halves to the even neighbour.
    const double rounded = value ? std::nearbyint(*value) : 0;
    if (!value || rounded > largest || rounded < -2147483648.0) {
        return OutOfRange(what, text, largest);
    }
    return static_cast<int>(rounded);
}

}  // namespace

Expected<int> ReadLineCount(const QString& text, bool classicLimits) {
    return ReadNumber("the line count", text, classicLimits,
                      classicLimits ? kClassicMaxLineCount : kMaxCount);
}

Expected<int> ReadMinWidth(const QString& text, bool classicLimits) {
    return ReadNumber("the minimum line width", text, classicLimits,
                      classicLimits ? kClassicMaxWidth : kMaxCount);
}

bool LineCountUsable(const QString& text) {
    return ReadLineCount(text, false).ok();
}

bool MinWidthUsable(const QString& text) {
    return ReadMinWidth(text, false).ok();
}

}  // namespace tessimor::number_boxes
