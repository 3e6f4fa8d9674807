#pragma once

#include <QRect>

class QScreen;

namespace tessimor {

// Converts between twips (1440 to the inch) and pixels at a screen's logical resolution:
// 15 twips a pixel at 96 dots per inch.
class TwipsScale {
  public:
    // A scale for `dpiX` by `dpiY` logical dots per inch (both above 0).
    TwipsScale(double dpiX, double dpiY);
    // The scale of `screen`'s logical resolution; 96 dpi when there is no screen.
    static TwipsScale ForScreen(const QScreen* screen);
    // This scale with every twip `factor` times as many pixels (above 0): the layout of a
    // window grown with the desktop's font.
    TwipsScale Zoomed(double factor) const;

    double TwipsPerPixelX() const { return twipsPerPixelX_; }
    double TwipsPerPixelY() const { return twipsPerPixelY_; }

    // Whether both scales convert alike.
    bool operator==(const TwipsScale& other) const = default;

    // Twips to whole pixels, rounded to the nearest.
    int ToPixelsX(double twips) const;
    int ToPixelsY(double twips) const;
    // The rectangle at `left`, `top` of `width` by `height` twips, in pixels.
    QRect ToPixels(double left, double top, double width, double height) const;
    // Pixels to twips.
    double ToTwipsX(int pixels) const { return pixels * twipsPerPixelX_; }
    double ToTwipsY(int pixels) const { return pixels * twipsPerPixelY_; }

  private:
    double twipsPerPixelX_;
    double twipsPerPixelY_;
};

}  // namespace tessimor
