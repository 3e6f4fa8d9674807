#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractListModel>

namespace tessimor {

// One row to add: bytes followed by a number of padding spaces.
struct ListRow {
    std::string_view text;
    std::size_t padding = 0;
};

// The rows of a list box: copies of 8-bit rows, turned into text only when a row is drawn.
// Rows keep the order they were added in. A row is kept up to its first kMaxRowLength
// characters (padding included), which the list scrolls sideways to show; a longer row ends
// with an ellipsis there. So a preview of 655,320 rows costs a copy of their bytes and nothing
// per row. Every row is given the width of the widest one (in cells of the fixed-pitch font),
// so that the list knows how far it scrolls without measuring each row.
class ListBoxModel : public QAbstractListModel {
    Q_OBJECT

  public:
    static constexpr std::size_t kMaxRowLength = 16384;

    explicit ListBoxModel(QObject* parent = nullptr);

    // Removes every row. The memory stays reserved for the next rows: a preview is rebuilt
    // often, and taking fresh memory for it each time costs more than filling it.
    void Clear();
    // Adds one row at the end.
    void AddItem(std::string_view text, std::size_t padding = 0);
    // Adds `rows` at the end, in their order, as one insertion.
    void AddItems(const std::vector<ListRow>& rows) {
        AddItems(rows, [](const ListRow& row) { return row; });
    }
    // Adds the ListRow `toRow(item)` of every item of `items` at the end, in their order, as one
    // insertion.
    template <class Range, class ToRow>
    void AddItems(const Range& items, ToRow toRow) {
        const std::size_t count = std::size(items);
        if (count == 0) {
            return;
        }
        const int first = static_cast<int>(entries_.size());
        beginInsertRows(QModelIndex(), first, first + static_cast<int>(count) - 1);
        std::size_t size = bytes_.size();
        for (const auto& item : items) {
            size += std::min(toRow(item).text.size(), kMaxRowLength);
        }
        bytes_.reserve(size);
        entries_.reserve(entries_.size() + count);
        for (const auto& item : items) {
            Store(toRow(item));
        }
        endInsertRows();
    }
    // The height every row is given (0: the delegate's own).
    void SetRowHeight(int height) { rowHeight_ = height; }
    // The width of one cell of the list's fixed-pitch font, and the margins a row takes
    // besides its cells: every row is as wide as the widest row's cells.
    void SetCellWidth(int cell, int margins) {
        cellWidth_ = cell;
        margins_ = margins;
    }
    // The cells of the widest row, its padding included.
    std::size_t WidestRow() const { return widest_; }

    // The kept bytes of row `row` with its padding spaces (for tests and checks).
    std::string Row(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // DisplayRole: the row as BytesForDisplay shows it (UTF-8 text when it is); SizeHintRole: the
    // row height when set.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    struct Entry {
        std::size_t offset;
        std::uint32_t length;
        std::uint32_t padding : 31;
        std::uint32_t cut : 1;  // the row was longer than kMaxRowLength
    };
    void Store(const ListRow& row);

    std::string bytes_;
    std::vector<Entry> entries_;
    int rowHeight_ = 0;
    int cellWidth_ = 0;
    int margins_ = 0;
    std::size_t widest_ = 0;
};

}  // namespace tessimor
