/*
 * A QLabel that keeps its whole text but paints it elided to its present contents width. When no
 * tooltip was set, it answers tooltip requests with the whole text.
 */
#include "platform/PathLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include "platform/PlainToolTip.h"

namespace tessimor {

PathLabel::PathLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void PathLabel::SetPath(const QString& path) {
    setText(path);
    setAccessibleDescription(path);
}

void PathLabel::SetElideMode(Qt::TextElideMode mode) {
    elideMode_ = mode;
    update();
}

QString PathLabel::ShownText() const {
    // The elided text is worked out again on each paint, so a resize changes what shows without
    // any stored copy.
    return fontMetrics().elidedText(text(), elideMode_, contentsRect().width());
}

void PathLabel::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, palette(),
                          isEnabled(), ShownText(), foregroundRole());
}

bool PathLabel::event(QEvent* event) {
    // A tooltip set explicitly wins. Otherwise the whole text is shown escaped, so it is never
    // read as markup.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), PlainToolTip(text()), this);
        return true;
    }
    return QLabel::event(event);
}

}  // namespace tessimor
