#pragma once

#include <QStyledItemDelegate>

namespace tessimor {

// Draws a list row that holds characters beyond ASCII in the cells of its fixed-pitch font: each
// character at its column (two cells for a wide East Asian character, none for a combining mark,
// which is drawn with the character before it), so that padded rows line up whatever glyphs the
// font falls back on. Rows of plain ASCII are drawn as the style draws them.
class CellTextDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace tessimor
