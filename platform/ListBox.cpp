/*
 * Shows a ListBoxModel's rows in a list view whose row height and cell width are derived from the
 * font and recomputed when the font changes. When the model is empty, a status text is painted in
 * the view and also stands in for its accessible description. A row gets a tooltip only when its
 * text runs past the view's right edge. The copy key copies every selected row, in list order, one
 * per line.
 */
#include "platform/ListBox.h"

#include <QHelpEvent>
#include <QToolTip>

#include "platform/PlainToolTip.h"

#include <algorithm>

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QUtf8StringView>

#include "platform/CellTextDelegate.h"

namespace tessimor {

ListBox::ListBox(QWidget* parent) : QListView(parent), model_(new ListBoxModel(this)) {
    setModel(model_);
    setItemDelegate(new CellTextDelegate(this));
    // Uniform sizes let the view measure one row for all of them, which holds because FitRowHeight
    // gives the model one height.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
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

void ListBox::SetStatusText(const QString& text) {
    if (text == status_) {
        return;
    }
    if (status_.isEmpty()) {
        // The description set from outside is saved before the first status replaces it, and is
        // put back once the status is cleared.
        description_ = accessibleDescription();
    }
    status_ = text;
    setAccessibleDescription(status_.isEmpty() ? description_ : status_);
    viewport()->update();
}

void ListBox::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    // The status is drawn only over an empty list, on top of what the view painted.
    if (status_.isEmpty() || model_->rowCount() > 0) {
        return;
    }
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const int margin = fontMetrics().averageCharWidth() / 2;
    painter.drawText(viewport()->rect().adjusted(margin, 0, -margin, 0),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, status_);
}

bool ListBox::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QListView::viewportEvent(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString text = index.isValid() ? index.data(Qt::DisplayRole).toString() : QString();
    const QRect row = visualRect(index);
    // Text 300 pixels wide in a row starting at 0 in a 250-pixel viewport overflows, so it gets a
    // tooltip; text that fits hides any tip already shown.
    if (text.isEmpty() ||
        fontMetrics().horizontalAdvance(text) <= viewport()->width() - row.left()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Passing the row's rectangle makes the tip go away when the pointer leaves that row.
    QToolTip::showText(help->globalPos(), PlainToolTip(text), viewport(), row);
    return true;
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        CopySelection();  // every selected row, not only the current one
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

bool ListBox::HasSelection() const {
    return selectionModel() != nullptr && selectionModel()->hasSelection();
}

QString ListBox::SelectedText() const {
    // selectedRows follows the order in which rows were selected, so sorting makes the copied text
    // follow the list's order.
    QModelIndexList selected = selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QString text;
    for (const QModelIndex& index : selected) {
        const std::string row = Row(index.row());
        const QByteArray bytes = QByteArray::fromStdString(row);
        // Bytes that are not valid UTF-8 are read as Latin-1, one character per byte, instead of
        // turning into replacement characters.
        text += QUtf8StringView(bytes).isValidUtf8() ? QString::fromUtf8(bytes)
                                                     : QString::fromLatin1(bytes);
        // Every row, the last one included, ends with a newline.
        text += QLatin1Char('\n');
    }
    return text;
}

void ListBox::CopySelection() const {
    if (HasSelection()) {
        QGuiApplication::clipboard()->setText(SelectedText());
    }
}

void ListBox::FitRowHeight() {
    model_->SetRowHeight(fontMetrics().height());
    // A row's text starts after the style's margin, and the view leaves a little room after it.
    const int margins =
        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    model_->SetCellWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')), margins);
    // The rows' sizes changed, so the view lays its items out again.
    scheduleDelayedItemsLayout();
}

}  // namespace tessimor
