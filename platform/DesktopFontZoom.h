#pragma once

class QFont;

namespace tessimor {

// How much the window's layout grows with the desktop's font. The window's places, sizes and
// fonts are drawn for the usual desktop font of 10 points (KDE, Xfce, MATE and LXQt start with
// it; GNOME's 11 points still gives
// a factor of 1). When the user sets a larger desktop font, every place, size and font of
// the window grows by the same factor, so the captions keep fitting their controls and nothing
// overlaps. A desktop font of the usual size or smaller leaves the layout as described.
class DesktopFontZoom {
  public:
    // The desktop font size the layout is drawn for, in points.
    static constexpr double kUsualPoints = 10.0;
    // The largest factor: beyond it the window would no longer fit on any usual screen.
    static constexpr double kLargest = 3.0;

    // The factor for a desktop font `font` on a screen of `dpi` logical dots per inch (used
    // only for a font sized in pixels): its size over kUsualPoints, rounded to 1/8, at least 1
    // and at most kLargest. A font without a usable size gives 1.
    static double ForFont(const QFont& font, double dpi);
    // The factor for the application's font (the desktop's, through the platform theme, unless
    // the program set another) on the primary screen.
    static double ForApplication();
};

}  // namespace tessimor
