#include "platform/RowGutter.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace tessimor {

RowGutter::RowGutter(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignRight | Qt::AlignTop);
}

void RowGutter::SetList(QAbstractItemView* list) {
    if (list_ != nullptr) {
        list_->removeEventFilter(this);
        list_->viewport()->removeEventFilter(this);
    }
    list_ = list;
    if (list_ != nullptr) {
        list_->installEventFilter(this);
        list_->viewport()->installEventFilter(this);
    }
    update();
}

int RowGutter::RowHeight() const {
    const QAbstractItemModel* model = list_->model();
    if (model != nullptr && model->rowCount() > 0) {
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
    const QPoint origin = viewport->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
    const int rowHeight = RowHeight();
    return QRect(0, origin.y() + slot * rowHeight, width(), rowHeight);
}

void RowGutter::paintEvent(QPaintEvent* event) {
    (void)event;
    if (list_ == nullptr) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QWidget* viewport = list_->viewport();
    const int viewportBottom = viewport->mapTo(window(), QPoint(0, viewport->height())).y() -
                               mapTo(window(), QPoint(0, 0)).y();
    const int bottom = std::min(height(), viewportBottom);
    const QStringList numbers = text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int slot = 0; slot < numbers.size(); ++slot) {
        const QRect place = SlotRect(slot);
        if (place.top() < 0 || place.top() + place.height() > bottom) {
            break;
        }
        style()->drawItemText(&painter, place, Qt::AlignRight | Qt::AlignVCenter, palette(),
                              isEnabled(), numbers[slot], foregroundRole());
    }
}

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
