#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QListView>

#include "platform/ListBoxModel.h"

namespace tessimor {

// A list box of 8-bit rows: a list view on its own ListBoxModel, with uniform row heights (one
// line of its font each). A list whose widest row is wider than it scrolls sideways (a scroll
// bar shows then, and only then); a row wider than the list also shows whole in its tooltip.
// Rows are selected as in any list (Shift and Ctrl clicks, Ctrl+A); Ctrl+C copies the selected
// rows (CopySelection).
class ListBox : public QListView {
    Q_OBJECT

  public:
    explicit ListBox(QWidget* parent = nullptr);

    // Removes every row.
    void Clear() { model_->Clear(); }
    // Adds one row at the end.
    void AddItem(std::string_view text, std::size_t padding = 0) { model_->AddItem(text, padding); }
    // Adds `rows` at the end, in their order.
    void AddItems(const std::vector<ListRow>& rows) { model_->AddItems(rows); }
    // Adds the ListRow `toRow(item)` of every item of `items` at the end, in their order.
    template <class Range, class ToRow>
    void AddItems(const Range& items, ToRow toRow) {
        model_->AddItems(items, toRow);
    }
    int ListCount() const { return model_->rowCount(); }
    // The kept bytes of row `row` with its padding (see ListBoxModel::Row).
    std::string Row(int row) const { return model_->Row(row); }
    // Whether any row is selected.
    bool HasSelection() const;
    // Puts the selected rows on the clipboard in their order, each followed by a line end (LF);
    // nothing when none is selected. A row that is UTF-8 goes as its text, any other one byte
    // for byte as Latin-1 characters.
    void CopySelection() const;
    // The selected rows as CopySelection gives them.
    QString SelectedText() const;
    // A short text drawn, as plain text, in place of the rows while the list has none (what
    // the list waits for), and given to a screen reader as the list's description meanwhile;
    // an empty text shows none and gives the description back.
    void SetStatusText(const QString& text);
    [[nodiscard]] QString StatusText() const { return status_; }

  protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void FitRowHeight();

    ListBoxModel* model_;
    QString status_;
    QString description_;  // the description while no status is shown
};

}  // namespace tessimor
