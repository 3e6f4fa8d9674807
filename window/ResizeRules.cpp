#include "window/ResizeRules.h"

#include <algorithm>

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

#include "platform/CounterBox.h"
#include "platform/ListBox.h"
#include "platform/RowGutter.h"
#include "platform/TwipsScale.h"
#include "window/WindowControls.h"
#include "window/WindowGeometry.h"

namespace tessimor {
namespace {

// The window never gets narrower or lower than this (outer size, twips).
constexpr double kMinWindowWidth = 10000;
constexpr double kMinWindowHeight = 6500;
// The lists are this much narrower than the window; the output list this much lower.
constexpr double kListWidthMargin = 600;
constexpr double kOutputListHeightMargin = 4400;
// Below the output list, at least this much of the client area stays free.
constexpr double kListBottomMargin = 60;
// The smallest client area the window manager may give: every control, and the output list
// with a few rows.
constexpr double kMinClientWidth = 9735 + 120;
constexpr double kMinClientHeight = 3720 + 900;

}  // namespace

ResizeRules::ResizeRules(QMainWindow& window, const WindowControls& controls,
                         WindowGeometry& geometry, const TwipsScale& scale)
    : window_(window),
      geometry_(geometry),
      scale_(scale),
      lstInputText_(controls.lstInputText),
      lstOutputText_(controls.lstOutputText),
      lblOutputLineNum_(controls.lblOutputLineNum),
      txtLinesIn_(controls.txtLinesIn),
      txtLinesOut_(controls.txtLinesOut),
      txtTotalLinesOut_(controls.txtTotalLinesOut) {}

void ResizeRules::Apply() const {
    if (window_.isMinimized()) {
        return;
    }
    // A maximized window may be larger or smaller than the limits; only the lists follow it.
    const bool sizeFixed = window_.isMaximized() || window_.isFullScreen();
    double width = geometry_.Width();
    double height = geometry_.Height();
    if (!sizeFixed) {
        width = std::max(width, kMinWindowWidth);
        // On a screen lower than the limit the screen's height wins, so the rules settle.
        height = std::min(std::max(height, kMinWindowHeight), ScreenHeight());
    }
    lstInputText_->resize(std::max(0, scale_.ToPixelsX(width - kListWidthMargin)),
                          lstInputText_->height());
    // The described height, unless the real title bar, frame and menu bar leave less room:
    // the list's bottom edge and scroll bar stay inside the client area.
    int outputHeight = std::max(0, scale_.ToPixelsY(height - kOutputListHeightMargin));
    const QWidget* client = window_.centralWidget();
    if (window_.isVisible() && client->height() > 0) {
        const int room =
            client->height() - lstOutputText_->y() - scale_.ToPixelsY(kListBottomMargin);
        outputHeight = std::min(outputHeight, std::max(room, 0));
    }
    lstOutputText_->resize(lstInputText_->width(), outputHeight);
    lblOutputLineNum_->FitList();
    FitCounters();
    if (!sizeFixed) {
        geometry_.RequestOuterSize(width, height);
    }
}

void ResizeRules::SetMinimumSize() const {
    // The window manager is told the smallest size, so the window cannot be dragged smaller.
    window_.setMinimumSize(
        scale_.ToPixelsX(kMinClientWidth),
        window_.menuBar()->sizeHint().height() + scale_.ToPixelsY(kMinClientHeight));
}

double ResizeRules::ScreenHeight() const {
    const QScreen* shown =
        window_.screen() != nullptr ? window_.screen() : QGuiApplication::primaryScreen();
    return shown != nullptr ? scale_.ToTwipsY(shown->geometry().height()) : kMinWindowHeight;
}

void ResizeRules::FitCounters() const {
    for (CounterBox* box : {txtLinesIn_, txtLinesOut_, txtTotalLinesOut_}) {
        box->FitText();
    }
}

}  // namespace tessimor
