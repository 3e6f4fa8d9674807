#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QListView>

#include "platform/ListBoxModel.h"

namespace tessimor {

// A list box of 8-bit rows: a list view on its own ListBoxModel, with uniform row heights (one
// line of its font each) and no horizontal scrolling: a row wider than the list is cut at its
// edge, and its tooltip shows the whole row.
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

  protected:
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void updateGeometries() override;

  private:
    void FitRowHeight();

    ListBoxModel* model_;
};

}  // namespace tessimor
