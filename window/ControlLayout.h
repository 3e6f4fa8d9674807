#pragma once

#include <QFont>

#include "platform/TwipsScale.h"

class QWidget;

namespace tessimor {

struct ControlRow;
struct WindowControls;

// The window's controls as the control table describes them: made, named, given their
// captions and tooltips, and placed in their fonts at a scale grown with the desktop's font
// (DesktopFontZoom). The same table lays them out again when the zoom changes.
class ControlLayout {
  public:
    // The fonts at the usual desktop font size; they grow with a larger one, as the places do.
    static constexpr double kSmallPoints = 8.25;
    static constexpr double kStartButtonPoints = 9.75;

    // A layout grown by `zoom` (at least 1), converting twips at `scale` (already grown).
    ControlLayout(double zoom, TwipsScale scale);

    // The font of the client area: the small font grown by the zoom.
    QFont ClientFont() const;
    // Makes every control of the table in `client` (the ones the table puts in frmTranslate in
    // that frame, made before them), each in its initial state (hidden where the table says),
    // and returns them as typed pointers.
    WindowControls MakeControls(QWidget* client) const;
    // Gives every control of the table in `client` its place and font at this layout's zoom;
    // visibility and contents stay. A missing control ends the program.
    void PlaceControls(const QWidget* client) const;

    // Gives the controls of `client` what the table does not hold: the line count's arrows
    // step its box within 1 to 99, the number boxes show whole numbers once the focus leaves
    // them, the row numbers follow the rows of their lists, the frames are drawn behind the
    // controls within them with their caption in their top line, and the controls that lie
    // over "Tran to" are stacked above it. A missing control ends the program.
    static void RelateControls(const WindowControls& controls);
    // Makes every control of `client` that a user acts on a tab stop, in reading order (the
    // line count's box standing for its arrows); the other controls of `client` that take the
    // focus (the counters) take it only when clicked. Return presses the focused button.
    static void SetTabCycle(QWidget* client, const WindowControls& controls);

  private:
    QWidget* MakeControl(const ControlRow& row, QWidget* parent) const;
    // The table's controls of `client` as typed pointers; a missing control ends the program.
    static WindowControls Bind(const QWidget* client);
    void PlaceControl(const ControlRow& row, QWidget* control) const;

    double zoom_;
    TwipsScale scale_;
};

}  // namespace tessimor
