/*
 * Builds the window's preview lists from a loaded text. FillPreview reads the two number boxes,
 * builds the preview with PreviewOf, then hands it to Show. Show fills the input list and either
 * fills the output list or hands a large table to TableMeasure. PreviewOf and Show share
 * measureLater_: PreviewOf sets it when it leaves a table's rows to the measure, and Show takes
 * it, so Show must follow the PreviewOf that built its preview. TakeMeasured later fills the
 * output list with the measured rows, and Clear or CancelMeasure stops a measure under way.
 */
#include "window/PreviewLists.h"

#include <QLineEdit>

#include "platform/ListBox.h"
#include "settings/NumberBoxes.h"
#include "window/OptionControls.h"
#include "window/TableMeasure.h"
#include "window/WindowControls.h"

namespace tessimor {

PreviewLists::PreviewLists(const WindowControls& controls, const OptionControls& options,
                           TableMeasure& measure)
    : options_(options),
      measure_(measure),
      txtQuorvalens_(controls.txtQuorvalens),
      txtMinWidth_(controls.txtMinWidth),
      lstInputText_(controls.lstInputText),
      lstOutputText_(controls.lstOutputText) {}

Status PreviewLists::FillPreview(const LoadedText& text) {
    bool boxesRead = true;
    Expected<LoadedPreview> preview = PreviewOf(text, boxesRead);
    // A box failure returns before Clear, so the lists keep what they showed; only a failed build
    // empties them.
    if (!boxesRead) {
        return preview.error();
    }
    if (!preview) {
        Clear();
        return preview.error();
    }
    return Show(text, std::move(preview).value());
}

Expected<LoadedPreview> PreviewLists::PreviewOf(const LoadedText& text, bool& boxesRead) {
    // boxesRead starts false so that a failure of either box reports it; it turns true only once
    // both boxes were read.
    boxesRead = false;
    const Expected<int> n = options_.CountAtLeastOne(txtQuorvalens_, number_boxes::ReadLineCount);
    if (!n) {
        return n.error();
    }
    const Expected<int> w = options_.CountAtLeastOne(txtMinWidth_, number_boxes::ReadMinWidth);
    if (!w) {
        return w.error();
    }
    boxesRead = true;
    const MergeOptions options = options_.ReadMergeOptions(n.value(), w.value());
    // A table of a large text is read to its end on the measure's thread, not here.
    const bool later = PreviewIsTable(options) && text.Input().size() > measureAtOnce_;
    // Reset before building, so a failed build leaves no options from an earlier text for Show to
    // measure with.
    measureLater_.reset();
    // With the default limit of 8 MiB, a 10 MiB text under Align Columns is built with
    // TableRows::Later and its options wait in measureLater_; a 1 MiB text is laid out here.
    Expected<LoadedPreview> preview =
        BuildLoadedPreview(text, options, later ? TableRows::Later : TableRows::Now);
    if (preview) {
        // readAs_ changes only when the build succeeds; after a failure it keeps the answer for
        // the text shown before.
        readAs_ = ResolveLineEnds(LineEnds::Automatic, preview.value().text.view());
        if (later) {
            measureLater_ = options;
        }
    }
    return preview;
}

Status PreviewLists::Show(const LoadedText& text, LoadedPreview preview) {
    Clear();
    lstInputText_->AddItems(preview.preview.inputRows, [](const PreviewRow& row) {
        return ListRow{row.text, row.padding};
    });
    if (!measureLater_) {
        lstOutputText_->AddItems(preview.preview.outputRows, [](const std::string& row) {
            return ListRow{row, 0};
        });
        return {};
    }
    // The options are copied and measureLater_ cleared before Start, so a later Show without a new
    // PreviewOf does not start the measure again.
    const MergeOptions options = *measureLater_;
    measureLater_.reset();
    // Clear has already emptied the output list, so a failed Start leaves it empty.
    if (!measure_.Start(text, options, std::move(preview))) {
        return EngineError{EngineError::Kind::OutOfMemory,
                           tr("no thread could be had to measure the file").toStdString(),
                           {}};
    }
    //: Shown in the output list while the whole file is read for the columns of the preview
    lstOutputText_->SetStatusText(tr("Measuring the whole file..."));
    return {};
}

Status PreviewLists::TakeMeasured() {
    // Take gives nothing while the measure still runs or when none was started.
    std::optional<Expected<LoadedPreview>> laid = measure_.Take();
    if (!laid) {
        return {};
    }
    // The status text goes before the rows come in; a failed measure leaves the output list empty.
    lstOutputText_->SetStatusText(QString());
    lstOutputText_->Clear();
    if (!*laid) {
        return laid->error();
    }
    ShowRows(laid->value().preview);
    return {};
}

void PreviewLists::CancelMeasure() {
    if (measure_.Measuring()) {
        measure_.Cancel();
        lstOutputText_->SetStatusText(QString());
    }
}

bool PreviewLists::Measuring() const {
    return measure_.Measuring();
}

void PreviewLists::ShowRows(const Preview& preview) {
    lstOutputText_->AddItems(preview.outputRows, [](const std::string& row) {
        return ListRow{row, 0};
    });
}

void PreviewLists::Clear() {
    // The measure is cancelled first, so Take has nothing left to deliver into the emptied lists.
    CancelMeasure();
    lstInputText_->Clear();
    lstOutputText_->Clear();
}

}  // namespace tessimor
