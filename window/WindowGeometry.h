#pragma once

#include <functional>

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>

#include "platform/TwipsScale.h"

class QWidget;

namespace tessimor {

// The outer (frame) place and size of a top-level window in twips, as the settings store and the
// resize rules see them, and the window-system details behind them:
// - A size in twips is rarely a whole number of pixels. While the window has the pixel size that
//   the twips last asked for round to, it reports those twips, so 10000 by 6500 stays exact.
// - Until the window manager has framed the window its frame is unknown: the outer size set until
//   then is set again once the frame is known.
// - A window manager that refuses a size is not asked for it again and again.
// The object watches the window's events (it filters nothing) and never fails.
class WindowGeometry : public QObject {
    Q_OBJECT

  public:
    // The strip at the top of the outer rectangle taken as the title bar, in pixels.
    static constexpr int kTitleBarPixels = 24;
    // How much of the title bar, in pixels wide, must lie on a screen for the window to be
    // grabbed and moved there.
    static constexpr int kGrabbablePixels = 48;

    // The geometry of `window`, which must outlive this object. `sizeChanged` runs after every
    // width or height set through this object (the window's resize rules).
    WindowGeometry(QWidget& window, TwipsScale scale, std::function<void()> sizeChanged);

    double Top() const;
    double Left() const;
    double Width() const;
    double Height() const;
    // Setting the top or the left moves the window; setting the width or the height resizes it
    // and then runs `sizeChanged`.
    void SetTop(double twips);
    void SetLeft(double twips);
    void SetWidth(double twips);
    void SetHeight(double twips);

    // Asks for the outer size `width` by `height` twips (the resize rules' result). Only a
    // dimension that differs from the one read now is asked for; a size the window already has,
    // or one the window manager refused last time, is not asked for again. A size that came
    // from the window system, stale or not, never becomes the size "asked for".
    void RequestOuterSize(double width, double height);

    // From now on twips convert at `scale`; the window itself is left as it is.
    void SetScale(TwipsScale scale);

    // The outer place and size to store, in twips (left, top, width, height): as they are, but
    // for a maximized or full-screen window its normal place and size, to return to once
    // un-maximized (when the window system knows them).
    QRectF StoredPlace() const;

    // The maximized state; setting it before the window is shown makes it open maximized.
    bool Maximized() const;
    void SetMaximized(bool maximized);

    // Moves the window onto the nearest screen of the desktop when its title bar would lie on
    // none of them (size kept); a window whose title bar can be grabbed on any screen stays.
    void KeepTitleBarOnScreen();
    // Where the outer rectangle `frame` goes among `screens` (their usable areas): its own top
    // left when at least kGrabbablePixels of its title bar's width lie on one screen; else the
    // place nearest to it on the nearest screen at which the whole window lies on that screen
    // (its top left corner on the screen when the window is larger).
    static QPoint PlaceOnScreens(const QRect& frame, const QList<QRect>& screens);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& window_;
    TwipsScale scale_;
    std::function<void()> sizeChanged_;
    QSize lastRequest_;  // the client size last asked for and not yet granted
    bool frameKnown_ = false;
    double unframedWidth_ = 0;  // the outer size set before the frame was known
    double unframedHeight_ = 0;
    double askedWidth_ = 0;  // the outer size in twips last asked for; see Width()
    double askedHeight_ = 0;
};

}  // namespace tessimor
