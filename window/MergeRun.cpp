#include "window/MergeRun.h"

#include <QLineEdit>

#include "settings/NumberBoxes.h"
#include "window/ControlLookup.h"
#include "window/MergeCounters.h"
#include "window/OptionControls.h"

namespace tessimor {

MergeRun::MergeRun(QWidget* window, const OptionControls& options)
    : options_(options),
      txtQuorvalens_(ControlLookup::Find<QLineEdit>(window, "txtQuorvalens")),
      txtMinWidth_(ControlLookup::Find<QLineEdit>(window, "txtMinWidth")),
      txtLinesIn_(ControlLookup::Find<QLineEdit>(window, "txtLinesIn")),
      txtLinesOut_(ControlLookup::Find<QLineEdit>(window, "txtLinesOut")),
      txtTotalLinesOut_(ControlLookup::Find<QLineEdit>(window, "txtTotalLinesOut")) {}

Expected<MergeResult> MergeRun::MergeInput(std::string_view text, std::int64_t& totalOut,
                                           bool& outputIntact) {
    outputIntact = true;
    const Expected<int> n = options_.CountAtLeastOne(txtQuorvalens_, number_boxes::ReadLineCount);
    if (!n) {
        return n.error();
    }
    const Expected<int> w =
        number_boxes::ReadMinWidth(txtMinWidth_->text(), options_.ClassicLimits());
    if (!w) {
        return w.error();
    }
    const MergeOptions options = options_.ReadMergeOptions(n.value(), w.value());
    // The window cannot wait: a file another run holds, or a pipe without a reader, is
    // reported before anything is written.
    OutputOpenOptions open;
    open.lock = LockPolicy::Fail;
    open.refuseSpecialFiles = true;
    Expected<OutputFile> file = OutputFile::Open(options.outputPath, options.append, open);
    if (!file) {
        return file.error();
    }
    MergeCounters counters(txtLinesIn_, txtLinesOut_, txtTotalLinesOut_);
    Expected<MergeResult> merged = RunMerge(text, options, file.value(), totalOut, counters);
    if (!merged) {
        outputIntact = file.value().LeftAsItWas();
        return file.value().WithRestoreFailure(merged.error());
    }
    return merged;
}

}  // namespace tessimor
