#pragma once

#include <cstdint>
#include <optional>

#include <QCoreApplication>

#include "engine/base/Expected.h"
#include "engine/base/LineEnds.h"
#include "engine/base/MergeOptions.h"
#include "engine/input/LoadedText.h"
#include "engine/join/MergeCore.h"
#include "engine/run/LoadedPreview.h"

class QLineEdit;
class QWidget;

namespace tessimor {

class ListBox;
class OptionControls;
class TableMeasure;
struct WindowControls;

// The window's preview: the first output lines of a text with the options in the controls,
// shown in the input list (the input lines they are made of) and the output list. The line
// count and the width are read from their boxes, raised to "1" first; the other options come
// from the option controls.
// A table (Align Columns, Fill Columns Down) is laid out over the whole text. A text of at
// most MeasureAtOnceLimit() bytes is measured at once; a larger one on the measure's thread
// (TableMeasure), the output list saying "Measuring the whole file..." meanwhile, and its rows
// come with TakeMeasured once the measure has signalled its end.
class PreviewLists {
    Q_DECLARE_TR_FUNCTIONS(PreviewLists)

  public:
    // The size up to which a table is measured at once, on the window's thread: 8 MiB hold it
    // some 6 to 15 ms (window_bench --tables), less than a frame or two.
    static constexpr std::uint64_t kMeasureAtOnce = std::uint64_t{8} << 20;

    // Works with the two number boxes and the two lists of `controls`, and measures with
    // `measure`; they and `options` must outlive this object.
    PreviewLists(const WindowControls& controls, const OptionControls& options,
                 TableMeasure& measure);

    // Rebuilds both lists from `text`, reading only the start of it that the rows need (or,
    // for a table, starting its measure). Returns the failure of reading a box (the lists are
    // then as they were) or of building the preview (reading the text included; the lists are
    // then empty).
    [[nodiscard]] Status FillPreview(const LoadedText& text);
    // The preview of `text`, without touching the lists (and without the rows of a table too
    // large to be measured at once: Show measures them). `boxesRead` tells whether the failure,
    // if any, came from reading a box.
    [[nodiscard]] Expected<LoadedPreview> PreviewOf(const LoadedText& text, bool& boxesRead);
    // Empties both lists and shows `preview`, the last that PreviewOf gave, of `text`: its
    // rows, or its input rows and the measuring of its table's rows. A measure that cannot be
    // started is a failure (the output list is then empty).
    [[nodiscard]] Status Show(const LoadedText& text, LoadedPreview preview);
    // Once the measure has signalled its end: its rows into the output list. Returns its
    // failure (the output list is then empty); nothing when no measure had ended.
    [[nodiscard]] Status TakeMeasured();
    // Stops the measure under way, if any, leaving the output list empty. Whatever changes
    // the loaded text (another text, a translation) cancels it first.
    void CancelMeasure();
    // Whether a table's rows are being measured.
    [[nodiscard]] bool Measuring() const;
    // The line-end convention the text shown last is read with under "Automatic" (what the
    // start of the text read for the preview shows), or nothing when no preview was shown.
    [[nodiscard]] std::optional<LineEnds> AutomaticReadAs() const { return readAs_; }
    void ForgetText() { readAs_.reset(); }
    // Empties both lists (and cancels a measure).
    void Clear();

    [[nodiscard]] std::uint64_t MeasureAtOnceLimit() const { return measureAtOnce_; }
    void SetMeasureAtOnceLimit(std::uint64_t bytes) { measureAtOnce_ = bytes; }

  private:
    void ShowRows(const Preview& preview);

    const OptionControls& options_;
    TableMeasure& measure_;
    QLineEdit* txtQuorvalens_;
    QLineEdit* txtMinWidth_;
    ListBox* lstInputText_;
    ListBox* lstOutputText_;
    std::optional<LineEnds> readAs_;
    std::optional<MergeOptions> measureLater_;  // PreviewOf left a table's rows to the measure
    std::uint64_t measureAtOnce_ = kMeasureAtOnce;
};

}  // namespace tessimor
