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

    // Merges `text` into the output file the options name. A line count below 1 is set to "1"
    // in its box first. After a good run `totalOut` is the lines written plus, in append mode,
    // what it was. Returns the failure of reading a box, of opening the output (another run
    // holds it, it is a pipe or a device) or of the run, with `totalOut` unchanged;
    // `outputIntact` then tells whether the output file is as it was (true for a failure before
    // the output was opened, and on success).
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
