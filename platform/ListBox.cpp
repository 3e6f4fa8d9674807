#include "platform/ListBox.h"

#include <QHelpEvent>
#include <QToolTip>

#include "platform/PlainToolTip.h"

#include <QEvent>
#include <QScrollBar>

#include "platform/CellTextDelegate.h"

namespace tessimor {

ListBox::ListBox(QWidget* parent) : QListView(parent), model_(new ListBoxModel(this)) {
    setModel(model_);
    setItemDelegate(new CellTextDelegate(this));
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    FitRowHeight();
}

void ListBox::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        FitRowHeight();
    }
}

bool ListBox::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QListView::viewportEvent(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString text = index.isValid() ? index.data(Qt::DisplayRole).toString() : QString();
    const QRect row = visualRect(index);
    if (text.isEmpty() ||
        fontMetrics().horizontalAdvance(text) <= viewport()->width() - row.left()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), PlainToolTip(text), viewport(), row);
    return true;
}

void ListBox::updateGeometries() {
    QListView::updateGeometries();
    // Rows are cut at the edge: the view never scrolls sideways, not even to show a current row.
    horizontalScrollBar()->setRange(0, 0);
}

void ListBox::FitRowHeight() {
    model_->SetRowHeight(fontMetrics().height());
    scheduleDelayedItemsLayout();
}

}  // namespace tessimor
