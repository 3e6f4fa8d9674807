#pragma once

#include <cstdint>

#include <QString>

#include "engine/base/Expected.h"

namespace tessimor {

// How the window reads its two number boxes, the line count (txtQuorvalens) and the minimum
// line width (txtMinWidth), shared by the window and the stored settings.
//
// A box's number is TextToNumber of its text rounded to the nearest whole number (halves to the
// even one). A number below 1 is no failure: the window sets the box to "1" and uses 1. Under
// the classic limits a number beyond 16 bits fails, and so does a line count above 32766 (the
// most lines that can be joined); without them a number beyond 2147483647 fails. The failure's
// message names the box and the text, for example "the line count 40000 is outside the range 1
// to 32766".
namespace number_boxes {

// The line count `text` stands for (not yet raised to 1), or the failure described above.
[[nodiscard]] Expected<int> ReadLineCount(const QString& text, bool classicLimits);
// The minimum line width `text` stands for (not yet raised to 1), or the failure.
[[nodiscard]] Expected<int> ReadMinWidth(const QString& text, bool classicLimits);

// Whether a preview or run without the classic limits can start from `text` (possibly after
// raising it to 1).
bool LineCountUsable(const QString& text);
bool MinWidthUsable(const QString& text);

}  // namespace number_boxes
}  // namespace tessimor
