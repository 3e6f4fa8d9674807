#pragma once

#include <QString>

namespace tessimor {

// `text` as a tooltip that Qt shows exactly as written: a tooltip that looks like markup would
// otherwise be drawn as rich text. Line breaks and runs of spaces are kept.
inline QString PlainToolTip(const QString& text) {
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

}  // namespace tessimor
