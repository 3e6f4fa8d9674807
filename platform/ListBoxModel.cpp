/*
 * Keeps all rows in one shared byte buffer, with one small Entry per row holding its offset, kept
 * length, padding and a cut flag, and builds display text only when the view asks data() for a
 * row. AddItem and AddItems both go through Store, which clips the row and raises the running
 * widest_ count. data() then reports that width as every row's size hint, so the view can scroll
 * without measuring each row.
 */
#include "platform/ListBoxModel.h"

#include <algorithm>

#include <QSize>

#include "engine/text/Utf8Text.h"
#include "platform/BytesForDisplay.h"

namespace tessimor {

ListBoxModel::ListBoxModel(QObject* parent) : QAbstractListModel(parent) {}

void ListBoxModel::Clear() {
    beginResetModel();
    bytes_.clear();
    entries_.clear();
    widest_ = 0;
    endResetModel();
}

void ListBoxModel::AddItem(std::string_view text, std::size_t padding) {
    const int row = static_cast<int>(entries_.size());
    beginInsertRows(QModelIndex(), row, row);
    Store(ListRow{text, padding});
    endInsertRows();
}

void ListBoxModel::Store(const ListRow& row) {
    // A row keeps at most kMaxRowLength bytes, and its padding is cut so that bytes plus padding
    // never pass kMaxRowLength: 16,380 bytes with 10 spaces of padding keep only 4 spaces.
    const std::size_t length = std::min(row.text.size(), kMaxRowLength);
    const std::size_t padding = std::min(row.padding, kMaxRowLength - length);
    entries_.push_back(Entry{bytes_.size(), static_cast<std::uint32_t>(length),
                             static_cast<std::uint32_t>(padding), row.text.size() > length});
    bytes_.append(row.text.substr(0, length));
    // widest_ only grows as rows are stored; only Clear sets it back to 0.
    widest_ = std::max(widest_, Utf8Columns(row.text.substr(0, length)) + padding);
}

std::string ListBoxModel::Row(int row) const {
    // at() throws std::out_of_range for a bad row, whereas data() answers an empty QVariant.
    const Entry& entry = entries_.at(static_cast<std::size_t>(row));
    return bytes_.substr(entry.offset, entry.length).append(entry.padding, ' ');
}

int ListBoxModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const {
    // Child indexes and rows past the end get an empty QVariant instead of reading entries_.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        const Entry& entry = entries_[static_cast<std::size_t>(index.row())];
        return BytesForDisplay(std::string_view(bytes_).substr(entry.offset, entry.length),
                               entry.padding, static_cast<std::size_t>(-1), entry.cut != 0);
    }
    if (role == Qt::SizeHintRole && rowHeight_ > 0) {
        const std::size_t cells = std::min<std::size_t>(widest_, kMaxRowLength + 1);
        return QSize(static_cast<int>(cells) * cellWidth_ + margins_, rowHeight_);
    }
    return {};
}

}  // namespace tessimor
