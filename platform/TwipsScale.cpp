/*
 * Holds twips per pixel for each axis and converts with it: dividing twips by it gives pixels
 * rounded to the nearest, and multiplying pixels by it gives twips.
 */
#include "platform/TwipsScale.h"

#include <cmath>

#include <QScreen>

namespace tessimor {
namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kDefaultDpi = 96.0;

}  // namespace

// Example: 96 dpi gives 15 twips per pixel, and 120 dpi gives 12.
TwipsScale::TwipsScale(double dpiX, double dpiY)
    : twipsPerPixelX_(kTwipsPerInch / dpiX), twipsPerPixelY_(kTwipsPerInch / dpiY) {}

TwipsScale TwipsScale::ForScreen(const QScreen* screen) {
    if (screen == nullptr) {
        return TwipsScale(kDefaultDpi, kDefaultDpi);
    }
    return TwipsScale(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY());
}

TwipsScale TwipsScale::Zoomed(double factor) const {
    TwipsScale zoomed = *this;
    // Example: a factor of 1.25 at 96 dpi leaves 12 twips per pixel, so 1440 twips become 120
    // pixels.
    zoomed.twipsPerPixelX_ /= factor;
    zoomed.twipsPerPixelY_ /= factor;
    return zoomed;
}

int TwipsScale::ToPixelsX(double twips) const {
    // lround rounds halves away from zero: 337.5 twips at 15 per pixel make 22.5, which becomes
    // 23.
    return static_cast<int>(std::lround(twips / twipsPerPixelX_));
}

int TwipsScale::ToPixelsY(double twips) const {
    return static_cast<int>(std::lround(twips / twipsPerPixelY_));
}

QRect TwipsScale::ToPixels(double left, double top, double width, double height) const {
    // Each edge and each size is rounded on its own.
    return QRect(ToPixelsX(left), ToPixelsY(top), ToPixelsX(width), ToPixelsY(height));
}

}  // namespace tessimor
