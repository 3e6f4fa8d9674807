#pragma once

#include <optional>

#include "engine/base/Expected.h"
#include "engine/base/LineEnds.h"
#include "engine/input/LoadedText.h"
#include "engine/join/MergeCore.h"
#include "engine/run/LoadedPreview.h"

class QLineEdit;
class QWidget;

namespace tessimor {

class ListBox;
class OptionControls;
struct WindowControls;

// The window's preview: the first output lines of a text with the options in the controls,
// shown in the input list (the input lines they are made of) and the output list. The line
// count and the width are read from their boxes, raised to "1" first; the other options come
// from the option controls.
class PreviewLists {
  public:
    // Works with the two number boxes and the two lists of `controls`; they and `options` must
    // outlive this object.
    PreviewLists(const WindowControls& controls, const OptionControls& options);

    // Rebuilds both lists from `text`, reading only the start of it that the rows need.
    // Returns the failure of reading a box (the lists are then as they were) or of building the
    // preview (reading the text included; the lists are then empty).
    [[nodiscard]] Status FillPreview(const LoadedText& text);
    // The preview of `text`, without touching the lists. `boxesRead` tells whether the failure,
    // if any, came from reading a box.
    [[nodiscard]] Expected<LoadedPreview> PreviewOf(const LoadedText& text, bool& boxesRead);
    // Adds the rows of `preview` to the two lists.
    void ShowRows(const Preview& preview);
    // The line-end convention the text shown last is read with under "Automatic" (what the
    // start of the text read for the preview shows), or nothing when no preview was shown.
    [[nodiscard]] std::optional<LineEnds> AutomaticReadAs() const { return readAs_; }
    void ForgetText() { readAs_.reset(); }
    // Empties both lists.
    void Clear();

  private:
    const OptionControls& options_;
    QLineEdit* txtQuorvalens_;
    QLineEdit* txtMinWidth_;
    ListBox* lstInputText_;
    ListBox* lstOutputText_;
    std::optional<LineEnds> readAs_;
};

}  // namespace tessimor
