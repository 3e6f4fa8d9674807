/*
 * Turns the application font's size into a layout factor: its point size, or its pixel size
 * converted through the screen's dots per inch, over the usual size, floored to eighths and
 * clamped between 1 and the largest factor.
 */
#include "platform/DesktopFontZoom.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QFont>
#include <QScreen>

namespace tessimor {
namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kSteps = 8.0;  // factors go in steps of 1/8, so 10.5 points gives 1

}  // namespace

double DesktopFontZoom::ForFont(const QFont& font, double dpi) {
    double points = font.pointSizeF();
    if (points <= 0 && font.pixelSize() > 0 && dpi > 0) {
        points = font.pixelSize() * kPointsPerInch / dpi;
    }
    if (!(points > 0)) {
        return 1.0;
    }
    // For 13 points: 13 / 10 * 8 = 10.4, floored to 10, gives 1.25.
    const double factor = std::floor(points / kUsualPoints * kSteps) / kSteps;
    return std::clamp(factor, 1.0, kLargest);
}

double DesktopFontZoom::ForApplication() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return ForFont(QApplication::font(), screen != nullptr ? screen->logicalDotsPerInchY() : 96.0);
}

}  // namespace tessimor
