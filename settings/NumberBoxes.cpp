#include "settings/NumberBoxes.h"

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

}  // namespace

Expected<std::int16_t> ReadLineCount(const QString& text) {
    constexpr int kLargest = 32766;
    const Expected<std::int16_t> value = TextToInt16(Bytes(text));
    if (!value || !CheckLineCount(value.value())) {
        return OutOfRange("the line count", text, kLargest);
    }
    return value;
}

Expected<std::int16_t> ReadMinWidth(const QString& text) {
    const Expected<std::int16_t> value = TextToInt16(Bytes(text));
    if (!value) {
        return OutOfRange("the minimum line width", text, 32767);
    }
    return value;
}

bool LineCountUsable(const QString& text) {
    return ReadLineCount(text).ok();
}

bool MinWidthUsable(const QString& text) {
    return ReadMinWidth(text).ok();
}

}  // namespace tessimor::number_boxes
