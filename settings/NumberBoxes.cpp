#include "settings/NumberBoxes.h"

#include <string>

#include <QCoreApplication>

#include "engine/MergeLimits.h"
#include "engine/TextToInt16.h"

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

}  // namespace

Expected<std::int16_t> ReadLineCount(const QString& text) {
    constexpr int kLargest = 32766;
    const Expected<std::int16_t> value = TextToInt16(Bytes(text));
    if (!value || !CheckLineCount(value.value())) {
        return OutOfRange(
            QT_TRANSLATE_NOOP("NumberBoxes", "the line count %1 is outside the range 1 to %2"),
            text, kLargest);
    }
    return value;
}

Expected<std::int16_t> ReadMinWidth(const QString& text) {
    const Expected<std::int16_t> value = TextToInt16(Bytes(text));
    if (!value) {
        return OutOfRange(
            QT_TRANSLATE_NOOP("NumberBoxes",
                              "the minimum line width %1 is outside the range 1 to %2"),
            text, 32767);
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
