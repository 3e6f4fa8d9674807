#include "settings/NumberBoxes.h"

#include <cmath>
#include <string>

#include <QCoreApplication>

#include "engine/base/MergeLimits.h"
#include "engine/text/TextToInt16.h"

namespace tessimor::number_boxes {
namespace {

// The box's text as the 8-bit text the engine reads ("?" for a character beyond Latin-1).
std::string Bytes(const QString& text) {
    return text.toLatin1().toStdString();
}

// `pattern` names the box, %1 its text and %2 the largest value it takes.
EngineError OutOfRange(const char* pattern, const QString& text, int largest) {
    return EngineError{EngineError::Kind::NumberOutOfRange,
                       QCoreApplication::translate("NumberBoxes", pattern)
                           .arg(text.trimmed())
                           .arg(largest)
                           .toStdString(),
                       {}};
}

// The box's number, rounded, when it is at most `largest`; numbers below 1 stay as they are
// (down to -2^31) for the caller to raise. `pattern` as OutOfRange takes it.
Expected<int> ReadNumber(const char* pattern, const QString& text, bool classicLimits,
                         int largest) {
    if (classicLimits) {
        const Expected<std::int16_t> value = TextToInt16(Bytes(text));
        if (!value || value.value() > largest) {
            return OutOfRange(pattern, text, largest);
        }
        return int{value.value()};
    }
    const std::optional<double> value = TextToNumber(Bytes(text));
    // The default rounding mode rounds halves to the even neighbour.
    const double rounded = value ? std::nearbyint(*value) : 0;
    if (!value || rounded > largest || rounded < -2147483648.0) {
        return OutOfRange(pattern, text, largest);
    }
    return static_cast<int>(rounded);
}

}  // namespace

Expected<int> ReadLineCount(const QString& text, bool classicLimits) {
    return ReadNumber(
        QT_TRANSLATE_NOOP("NumberBoxes", "the line count %1 is outside the range 1 to %2"), text,
        classicLimits, classicLimits ? kClassicMaxLineCount : kMaxCount);
}

Expected<int> ReadMinWidth(const QString& text, bool classicLimits) {
    return ReadNumber(
        QT_TRANSLATE_NOOP("NumberBoxes", "the minimum line width %1 is outside the range 1 to %2"),
        text, classicLimits, classicLimits ? kClassicMaxWidth : kMaxCount);
}

bool LineCountUsable(const QString& text) {
    return ReadLineCount(text, false).ok();
}

bool MinWidthUsable(const QString& text) {
    return ReadMinWidth(text, false).ok();
}

}  // namespace tessimor::number_boxes
