/*
 * Paints list rows so that text beyond ASCII keeps the columns of a fixed-pitch font. paint lets
 * the style draw the row without its text. It then groups each character that takes columns with
 * the zero-width characters after it, and draws each group at its starting column times the width
 * of "M".
 */
#include "platform/CellTextDelegate.h"

#include <QApplication>
#include <QPainter>

#include "engine/text/Utf8Text.h"

namespace tessimor {
namespace {

bool IsAscii(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

void CellTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    // Plain ASCII rows go to the base painter with the untouched option, which draws the text as
    // usual.
    if (IsAscii(item.text)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QString text = item.text;
    item.text.clear();  // the style draws the background, the selection and the focus only
    const QStyle* style = item.widget != nullptr ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    const QFontMetricsF metrics(item.font);
    // One column is the advance of "M"; with a fixed-pitch font this is the advance of every
    // narrow character.
    const qreal cell = metrics.horizontalAdvance(QLatin1Char('M'));
    // The style's own text margin, as it would leave it before the first character.
    const int left =
        area.left() + style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, item.widget) + 1;
    // Centres the font's line height in the text area and puts the baseline at its ascent below
    // that top.
    const qreal baseline = area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent();
    painter->save();
    // Clipping to the text area keeps long or padded rows from drawing past the cell.
    painter->setClipRect(area);
    painter->setFont(item.font);
    const bool selected = (item.state & QStyle::State_Selected) != 0;
    painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    int column = 0;
    QString cluster;
    int clusterColumn = 0;
    auto flush = [&] {
        if (!cluster.isEmpty()) {
            painter->drawText(QPointF(left + clusterColumn * cell, baseline), cluster);
            cluster.clear();
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A surrogate pair is read as one code point; a lone surrogate stays as its own code unit.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        const int columns = CodePointColumns(c);
        // A character with columns ends the previous group and starts a new one at the current
        // column. A zero-column mark joins the group before it. For "e", a combining accent and
        // "x", the accent is drawn with the "e" at column 0 and "x" at column 1; a two-column
        // character moves the next one two columns on.
        if (columns > 0) {
            flush();
            clusterColumn = column;
            column += columns;
        }
        cluster += QString::fromUcs4(&c, 1);
    }
    // Draws the last group, which no following character flushed.
    flush();
    painter->restore();
}

}  // namespace tessimor
