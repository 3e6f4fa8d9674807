#pragma once

#include <QFont>

namespace tessimor {

// The fonts the window is drawn in, and their stand-ins where they are not installed (as on
// Linux, where fonts-liberation gives metric-compatible families).
class StandInFonts {
  public:
    // "Courier New" at `points`; otherwise Liberation Mono, otherwise the system's fixed font.
    static QFont FixedPitch(double points);
    // "MS Sans Serif" at `points`; otherwise Liberation Sans Narrow (Liberation Sans is wider
    // than "MS Sans Serif": captions such as "Lines In " would not fit their labels), otherwise
    // Liberation Sans, otherwise the system's font.
    static QFont SansSerif(double points, bool bold = false);
};

}  // namespace tessimor
