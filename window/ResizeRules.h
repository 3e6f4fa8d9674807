#pragma once

class QMainWindow;

namespace tessimor {

class CounterBox;
class ListBox;
class RowGutter;
class TwipsScale;
class WindowGeometry;
struct WindowControls;

// The main window's resize rules: the window is never narrower than 10000 or lower than
// 6500 twips (nor higher than the screen), and the two lists follow its size, the output list
// staying inside the client area. A maximized or full-screen window keeps the size the window
// manager gave; only the lists follow it. The row numbers and the counters fit what the lists
// and the window leave them.
class ResizeRules {
  public:
    // Fits the lists, the output list's row numbers and the three counters of `controls` to
    // `window`. `geometry` gives and asks for the window's size; `scale` converts twips and is
    // read at each call, so it may change (the desktop's font). All must outlive this object.
    ResizeRules(QMainWindow& window, const WindowControls& controls, WindowGeometry& geometry,
                const TwipsScale& scale);

    // Keeps the window within its limits and fits the lists to it (nothing while minimized).
    void Apply() const;
    // Tells the window manager the smallest size: the client area of every control with a
    // few rows of the output list, under the menu bar.
    void SetMinimumSize() const;
    // The height in twips of the screen the window is on (the primary one before it is shown).
    double ScreenHeight() const;
    // Sizes the three counters for their texts and the free space beside them.
    void FitCounters() const;

  private:
    QMainWindow& window_;
    WindowGeometry& geometry_;
    const TwipsScale& scale_;
    ListBox* lstInputText_;
    ListBox* lstOutputText_;
    RowGutter* lblOutputLineNum_;
    CounterBox* txtLinesIn_;
    CounterBox* txtLinesOut_;
    CounterBox* txtTotalLinesOut_;
};

}  // namespace tessimor
