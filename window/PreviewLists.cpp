#include "window/PreviewLists.h"

#include <QLineEdit>

#include "platform/ListBox.h"
#include "settings/NumberBoxes.h"
#include "window/OptionControls.h"
#include "window/WindowControls.h"

namespace tessimor {

PreviewLists::PreviewLists(const WindowControls& controls, const OptionControls& options)
    : options_(options),
      txtQuorvalens_(controls.txtQuorvalens),
      txtMinWidth_(controls.txtMinWidth),
      lstInputText_(controls.lstInputText),
      lstOutputText_(controls.lstOutputText) {}

Status PreviewLists::FillPreview(const LoadedText& text) {
    bool boxesRead = true;
    Expected<LoadedPreview> preview = PreviewOf(text, boxesRead);
    if (!boxesRead) {
        return preview.error();
    }
    Clear();
    if (!preview) {
        return preview.error();
    }
    ShowRows(preview.value().preview);
    readAs_ = ResolveLineEnds(LineEnds::Automatic, preview.value().text.view());
    return {};
}

Expected<LoadedPreview> PreviewLists::PreviewOf(const LoadedText& text, bool& boxesRead) {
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
    Expected<LoadedPreview> preview =
        BuildLoadedPreview(text, options_.ReadMergeOptions(n.value(), w.value()));
    if (preview) {
        readAs_ = ResolveLineEnds(LineEnds::Automatic, preview.value().text.view());
    }
    return preview;
}

void PreviewLists::ShowRows(const Preview& preview) {
    lstInputText_->AddItems(preview.inputRows, [](const PreviewRow& row) {
        return ListRow{row.text, row.padding};
    });
    lstOutputText_->AddItems(preview.outputRows, [](const std::string& row) {
        return ListRow{row, 0};
    });
}

void PreviewLists::Clear() {
    lstInputText_->Clear();
    lstOutputText_->Clear();
}

}  // namespace tessimor
