/*
 * Draws right-aligned row numbers in a label that stands beside an item view, each level with its
 * row. SetList hooks the view and its viewport through an event filter and connects scrolling and
 * row changes to repaints, while SetHomeGeometry and FitList decide the label's rectangle.
 * paintEvent asks Numbers for the places and texts and hands each one to DrawNumber. Numbers finds
 * the viewport's top in the gutter's coordinates through their common window, then walks the rows
 * from the first visible one and keeps those lying wholly inside. With no view set, the label
 * paints its caption as an ordinary QLabel would.
 */
#include "platform/RowGutter.h"

#include <algorithm>
#include <vector>

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

namespace tessimor {

RowGutter::RowGutter(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    // Plain text keeps the caption from being read as rich text, both when QLabel paints it and
    // when Numbers splits it.
    setTextFormat(Qt::PlainText);
    // This alignment matters only while no list is set, because only then does QLabel paint the
    // caption.
    setAlignment(Qt::AlignRight | Qt::AlignTop);
}

void RowGutter::SetList(QAbstractItemView* list) {
    // Filters on a previous list are removed so that its events no longer repaint this gutter.
    if (list_ != nullptr) {
        list_->removeEventFilter(this);
        list_->viewport()->removeEventFilter(this);
    }
    list_ = list;
    if (list_ != nullptr) {
        list_->installEventFilter(this);
        list_->viewport()->installEventFilter(this);
        // Scrolling moves the rows against the gutter, so each scroll value needs a repaint.
        connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this,
                qOverload<>(&QWidget::update));
        const QAbstractItemModel* model = list_->model();
        for (auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
            connect(model, changed, this, qOverload<>(&QWidget::update));
        }
        connect(model, &QAbstractItemModel::modelReset, this, qOverload<>(&QWidget::update));
    }
    // The new list's bottom edge may change the gutter's height, so FitList runs before the
    // repaint.
    FitList();
    update();
}

void RowGutter::SetHomeGeometry(const QRect& home) {
    home_ = home;
    FitList();
}

void RowGutter::FitList() {
    // A default QRect is invalid, so until a home is set the current geometry serves as the base.
    QRect place = home_.isValid() ? home_ : geometry();
    if (list_ != nullptr && list_->parentWidget() == parentWidget()) {
        // Geometries can only be compared when both widgets share a parent, and the bottom only
        // grows: with a home bottom of 200 and a list bottom of 350, the gutter reaches 350.
        place.setBottom(std::max(place.bottom(), list_->geometry().bottom()));
    }
    setGeometry(place);
}

int RowGutter::RowHeight() const {
    const QAbstractItemModel* model = list_->model();
    if (model != nullptr && model->rowCount() > 0) {
        // Row 0's visual rect gives the height the view really uses; the font height is the
        // fallback for an empty model or a zero-height row.
        const QRect first = list_->visualRect(model->index(0, 0));
        if (first.height() > 0) {
            return first.height();
        }
    }
    return list_->fontMetrics().height();  // the height a row of the list's font is given
}

QRect RowGutter::SlotRect(int slot) const {
    if (list_ == nullptr) {
        return {};
    }
    const QWidget* viewport = list_->viewport();
    // Both widgets are mapped to the window because they need not be parent and child. With the
    // viewport at window y 120 and the gutter at y 100, origin y is 20, so slot 2 at a row height
    // of 16 lies at y 52.
    const QPoint origin = viewport->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
    const int rowHeight = RowHeight();
    return QRect(0, origin.y() + slot * rowHeight, width(), rowHeight);
}

std::vector<RowGutter::Number> RowGutter::Numbers() const {
    std::vector<Number> shown;
    if (list_ == nullptr) {
        return shown;
    }
    const QWidget* viewport = list_->viewport();
    const int top = viewport->mapTo(window(), QPoint(0, 0)).y() - mapTo(window(), QPoint(0, 0)).y();
    // The lower limit is the gutter's own bottom or the viewport's bottom, whichever is higher up.
    const int bottom = std::min(height(), top + viewport->height());
    const QAbstractItemModel* model = list_->model();
    if (model != nullptr && model->rowCount() > 0) {
        // indexAt gives -1 when nothing lies at the viewport's top-left corner; clamping to 0 then
        // starts from the first row.
        for (int row = std::max(0, list_->indexAt(QPoint(1, 1)).row()); row < model->rowCount();
             ++row) {
            const QRect seen = list_->visualRect(model->index(row, 0));
            const QRect place(0, top + seen.top(), width(), seen.height());
            // A row partly scrolled above the top is skipped, not a reason to stop, because the
            // rows after it can still fit.
            if (seen.top() < 0 || place.top() < 0) {
                continue;
            }
            // Every later row lies lower still, so the first row that overruns the bottom ends the
            // walk.
            if (place.top() + place.height() > bottom) {
                break;
            }
            shown.push_back({place, QString::number(row + 1)});
        }
        return shown;
    }
    // With an empty model the caption's words are placed on the slots; empty parts are skipped, so
    // " 1 2 3" gives "1", "2" and "3".
    const QStringList numbers = text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int slot = 0; slot < numbers.size(); ++slot) {
        const QRect place = SlotRect(slot);
        if (place.top() < 0 || place.top() + place.height() > bottom) {
            break;
        }
        shown.push_back({place, numbers[slot]});
    }
    return shown;
}

void RowGutter::paintEvent(QPaintEvent* event) {
    if (list_ == nullptr) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    for (const Number& number : Numbers()) {
        DrawNumber(painter, number.place, number.text);
    }
}

void RowGutter::DrawNumber(QPainter& painter, const QRect& place, const QString& number) {
    // Example: with a 20-pixel place, a 30-pixel number scales by 0.667, so 9 points become 6. A
    // pixel-sized font reports -1 points, so its pixel size is scaled instead; either size is kept
    // at 1 or more.
    const int needed = fontMetrics().horizontalAdvance(number);
    // Saving and restoring the painter stops a reduced font from carrying over to the next number.
    painter.save();
    if (needed > place.width() && needed > 0) {
        QFont smaller = font();
        const double scale = double(place.width()) / needed;
        if (font().pointSizeF() > 0) {
            smaller.setPointSizeF(std::max(1.0, font().pointSizeF() * scale));
        } else {
            smaller.setPixelSize(std::max(1, int(font().pixelSize() * scale)));
        }
        painter.setFont(smaller);
    }
    // The pen takes the label's own foreground colour from its palette, as QLabel text would.
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(place, Qt::AlignRight | Qt::AlignVCenter, number);
    painter.restore();
}

// The filter sits on both the list and its viewport; geometry and font changes move the rows, so
// the gutter repaints. Events are never consumed here, only passed on to the base filter.
bool RowGutter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::FontChange:
        case QEvent::LayoutRequest:
            update();
            break;
        default:
            break;
    }
    return QLabel::eventFilter(watched, event);
}

}  // namespace tessimor
