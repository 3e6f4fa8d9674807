#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Engine.h"

class QLineEdit;
class QWidget;

namespace tessimor {

class OptionControls;

// A merge run of the window: the line count and the width read from their boxes, the other
// options from the option controls, the output opened without waiting, and the merge run with
// its counts shown in the three counter boxes.
class MergeRun {
  public:
    // Binds the two number boxes and the three counter boxes of `window` by their object names
    // (a missing one ends the program); `window` and `options` must outlive this object.
    MergeRun(QWidget* window, const OptionControls& options);

    // Merges `text` into the output file the options name, adding its output lines to
    // `totalOut` as the run's mode says. A line count below 1 is set to "1" in its box first.
    // Returns the failure of reading a box, of opening the output (another run holds it, it
    // is a pipe or a device) or of the run; `outputIntact` then tells whether the output file
    // is as it was (it is true on success and for a failure before the output was opened).
    [[nodiscard]] Expected<MergeResult> MergeInput(std::string_view text, std::int64_t& totalOut,
                                                   bool& outputIntact);

  private:
    const OptionControls& options_;
    QLineEdit* txtQuorvalens_;
    QLineEdit* txtMinWidth_;
    QLineEdit* txtLinesIn_;
    QLineEdit* txtLinesOut_;
    QLineEdit* txtTotalLinesOut_;
};

}  // namespace tessimor
