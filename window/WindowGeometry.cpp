/*
 * Keeps a top-level window's outer place and size in twips while Qt works in pixels, converting
 * through `scale_` in both directions. Each setter also records the twips it was given, so that
 * reading back the same rounded pixel size returns those exact twips. The event filter waits for
 * the window manager to add a frame and then sets the early outer size again, now that the frame
 * can be subtracted. `PlaceOnScreens` is a pure function, so the title-bar rule can be tested
 * without real screens.
 */
#include "window/WindowGeometry.h"

#include <algorithm>
#include <limits>

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tessimor {
namespace {

// How far `rect` lies from `screen`: 0 when they overlap, else the distance between their
// nearest edges (the larger of the horizontal and the vertical gap).
int Distance(const QRect& rect, const QRect& screen) {
    // A zero or negative gap counts as 0. For a rect ending at x=99 and a screen starting at
    // x=200, dx is 101.
    const int dx = std::max({0, screen.left() - rect.right(), rect.left() - screen.right()});
    const int dy = std::max({0, screen.top() - rect.bottom(), rect.top() - screen.bottom()});
    return std::max(dx, dy);
}

// `value` moved into [low, high]; `low` when the range is empty (the window is larger).
int Clamp(int value, int low, int high) {
    // std::clamp requires low <= high, so a window wider or taller than the screen gets pinned to
    // the screen's left or top edge instead.
    return high < low ? low : std::clamp(value, low, high);
}

}  // namespace

WindowGeometry::WindowGeometry(QWidget& window, TwipsScale scale, std::function<void()> sizeChanged)
    : QObject(&window), window_(window), scale_(scale), sizeChanged_(std::move(sizeChanged)) {
    // Every event of the window passes through eventFilter, which is how the arrival of the frame
    // is noticed.
    window_.installEventFilter(this);
}

double WindowGeometry::Top() const {
    return scale_.ToTwipsY(window_.frameGeometry().y());
}

double WindowGeometry::Left() const {
    return scale_.ToTwipsX(window_.frameGeometry().x());
}

double WindowGeometry::Width() const {
    const int pixels = window_.frameGeometry().width();
    // The pixels the asked twips round to are compared with the current width, so a rounded-trip
    // value never replaces the asked one; any other width is converted fresh.
    return pixels == scale_.ToPixelsX(askedWidth_) ? askedWidth_ : scale_.ToTwipsX(pixels);
}

double WindowGeometry::Height() const {
    const int pixels = window_.frameGeometry().height();
    return pixels == scale_.ToPixelsY(askedHeight_) ? askedHeight_ : scale_.ToTwipsY(pixels);
}

void WindowGeometry::SetTop(double twips) {
    window_.move(window_.frameGeometry().x(), scale_.ToPixelsY(twips));
}

void WindowGeometry::SetLeft(double twips) {
    window_.move(scale_.ToPixelsX(twips), window_.frameGeometry().y());
}

void WindowGeometry::SetWidth(double twips) {
    unframedWidth_ = twips;
    askedWidth_ = twips;
    // The frame is outer minus client. It is 0 until the window manager frames the window, which
    // is why unframedWidth_ keeps the twips for a second pass. max(1, …) keeps the client size
    // positive.
    const int frame = window_.frameGeometry().width() - window_.width();
    window_.resize(std::max(1, scale_.ToPixelsX(twips) - frame), window_.height());
    sizeChanged_();
}

void WindowGeometry::SetHeight(double twips) {
    unframedHeight_ = twips;
    askedHeight_ = twips;
    const int frame = window_.frameGeometry().height() - window_.height();
    window_.resize(window_.width(), std::max(1, scale_.ToPixelsY(twips) - frame));
    sizeChanged_();
}

void WindowGeometry::RequestOuterSize(double width, double height) {
    const QSize frame = window_.frameGeometry().size() - window_.size();
    QSize wanted = window_.size();
    if (width != Width()) {
        askedWidth_ = width;
        wanted.setWidth(scale_.ToPixelsX(width) - frame.width());
    }
    if (height != Height()) {
        askedHeight_ = height;
        wanted.setHeight(scale_.ToPixelsY(height) - frame.height());
    }
    // Nothing to do, and the stale refusal memory is dropped so a later identical request is
    // honoured.
    if (wanted == window_.size()) {
        lastRequest_ = QSize();
        return;
    }
    // The same size was asked for and not granted, so asking again would only repeat the refusal.
    if (wanted == lastRequest_) {
        return;
    }
    lastRequest_ = wanted;
    window_.resize(wanted);
}

void WindowGeometry::SetScale(TwipsScale scale) {
    scale_ = scale;
    // The asked twips belong to the old scale, so they are dropped along with the last request.
    lastRequest_ = QSize();
    askedWidth_ = 0;
    askedHeight_ = 0;
}

QRectF WindowGeometry::StoredPlace() const {
    const QRect normal = window_.normalGeometry();
    if ((window_.isMaximized() || window_.isFullScreen()) && normal.isValid() &&
        !normal.isEmpty()) {
        const QRect inner = window_.geometry();
        const QRect frame = window_.frameGeometry();
        // The margins between the client rect and the frame rect, added to normalGeometry (a
        // client rect), give the outer normal rectangle.
        const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                               frame.right() - inner.right(), frame.bottom() - inner.bottom());
        const QRect outer = normal.marginsAdded(margins);
        return QRectF(scale_.ToTwipsX(outer.left()), scale_.ToTwipsY(outer.top()),
                      scale_.ToTwipsX(outer.width()), scale_.ToTwipsY(outer.height()));
    }
    return QRectF(Left(), Top(), Width(), Height());
}

bool WindowGeometry::Maximized() const {
    return window_.isMaximized();
}

void WindowGeometry::SetMaximized(bool maximized) {
    const Qt::WindowStates state = window_.windowState();
    // Only the maximized bit changes; minimized or full-screen bits are kept.
    window_.setWindowState(maximized ? state | Qt::WindowMaximized : state & ~Qt::WindowMaximized);
}

void WindowGeometry::KeepTitleBarOnScreen() {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens << screen->availableGeometry();
    }
    const QRect frame = window_.frameGeometry();
    const QPoint place = PlaceOnScreens(frame, screens);
    if (place != frame.topLeft()) {
        window_.move(place);
    }
}

QPoint WindowGeometry::PlaceOnScreens(const QRect& frame, const QList<QRect>& screens) {
    const QRect titleBar(frame.left(), frame.top(), frame.width(), kTitleBarPixels);
    const QRect* nearest = nullptr;
    int nearestDistance = std::numeric_limits<int>::max();
    for (const QRect& screen : screens) {
        const QRect onScreen = titleBar.intersected(screen);
        // A title bar narrower than kGrabbablePixels counts when all of its width is on the
        // screen. Its full height must lie on that one screen.
        if (onScreen.width() >= std::min(kGrabbablePixels, titleBar.width()) &&
            onScreen.height() == titleBar.height()) {
            return frame.topLeft();
        }
        const int distance = Distance(titleBar, screen);
        if (distance < nearestDistance) {
            nearest = &screen;
            nearestDistance = distance;
        }
    }
    if (nearest == nullptr) {
        return frame.topLeft();  // no screen known: nowhere better to go
    }
    // right()+1-width is the last left edge that still fits. On a screen spanning 0..1919, an
    // 800-wide window gets a left in 0..1120.
    return QPoint(Clamp(frame.left(), nearest->left(), nearest->right() + 1 - frame.width()),
                  Clamp(frame.top(), nearest->top(), nearest->bottom() + 1 - frame.height()));
}

bool WindowGeometry::eventFilter(QObject* watched, QEvent* event) {
    (void)event;
    // The event itself is ignored; the first event after the window is visible and framed triggers
    // the check, and it runs once.
    if (watched == &window_ && !frameKnown_ && window_.isVisible() &&
        window_.frameGeometry().size() != window_.size()) {
        frameKnown_ = true;
        if (!window_.isMaximized() && !window_.isFullScreen() && !window_.isMinimized()) {
            // Each setter runs sizeChanged_ again. A maximized, full-screen or minimized window
            // keeps the window manager's size, yet the frame is still marked known.
            SetHeight(unframedHeight_);
            SetWidth(unframedWidth_);
        }
    }
    return false;
}

}  // namespace tessimor
