/*
 * Shrinks a line edit's font so its whole text fits its width while the box lacks focus, and
 * restores the box's own font while it has focus. An event filter on the box runs Fit again on
 * focus, resize, style and font changes, and a textChanged connection refits text set by code. Fit
 * measures the text against TextRoom and tries smaller sizes. SetFont raises fitting_ around
 * setFont, so the FontChange this sends is not taken as a new own font.
 */
#include "platform/NumberBoxFit.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace tessimor {
namespace {

// QLineEdit keeps this many pixels free on each side of its text, and one for the cursor.
constexpr int kLineEditMargin = 2;
constexpr int kCursorWidth = 1;

}  // namespace

NumberBoxFit* NumberBoxFit::Attach(QLineEdit* box) {
    return new NumberBoxFit(box);
}

NumberBoxFit::NumberBoxFit(QLineEdit* box) : QObject(box), box_(box), ownFont_(box->font()) {
    box_->installEventFilter(this);
    // A number the program writes (setText leaves the box unmodified) is fitted at once; one
    // being typed waits for the focus to leave.
    connect(box_, &QLineEdit::textChanged, this, [this] {
        if (!box_->hasFocus() && !box_->isModified()) {
            Fit();
        }
    });
    Fit();
}

// Asks the style for the contents rectangle of a sunken line-edit frame, the same way the box lays
// out its text, then takes away the text margins.
int NumberBoxFit::TextRoom(const QLineEdit* box) {
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->contentsRect();
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const QMargins margins = box->textMargins();
    // With a 100 px contents rectangle and no text margins this leaves 100 - 2*2 - 1 = 95 px.
    return contents.width() - margins.left() - margins.right() - 2 * kLineEditMargin - kCursorWidth;
}

void NumberBoxFit::SetFont(const QFont& font) {
    // An equal font is not set again. fitting_ marks the FontChange that setFont sends, so
    // eventFilter does not adopt the shrunken font as ownFont_.
    if (box_->font() != font) {
        fitting_ = true;
        box_->setFont(font);
        fitting_ = false;
    }
}

void NumberBoxFit::Fit() {
    // While focused the box always shows its own font and keeps its scroll position for typing.
    if (box_->hasFocus()) {
        SetFont(ownFont_);
        return;
    }
    const QString text = box_->text();
    const int room = TextRoom(box_);
    QFont font = ownFont_;
    const int needed = QFontMetrics(font).horizontalAdvance(text);
    // A room of 0 or less, as before layout, leaves the box's own font unchanged.
    if (needed > room && room > 0) {
        // Scaled to the room, then a little smaller until the hinted glyphs fit too.
        const bool points = font.pointSizeF() > 0;
        // The size starts in proportion to the room: a 10 pt font whose text needs 200 px in 150
        // px of room starts at 7.5 pt. Each miss then shrinks the size by 5%, for at most 20 tries
        // and never at or below 1. A pixel-sized font is truncated to a whole number.
        double size = (points ? font.pointSizeF() : font.pixelSize()) * room / needed;
        for (int tries = 0; tries < 20 && size > 1; ++tries) {
            if (points) {
                font.setPointSizeF(size);
            } else {
                font.setPixelSize(static_cast<int>(size));
            }
            if (QFontMetrics(font).horizontalAdvance(text) <= room) {
                break;
            }
            size *= 0.95;
        }
    }
    SetFont(font);
    // Scrolls back to the start, so the beginning of the number shows.
    box_->setCursorPosition(0);
}

bool NumberBoxFit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_) {
        switch (event->type()) {
            case QEvent::FontChange:
                // A font set from outside becomes the new own font and is fitted again.
                if (!fitting_) {
                    ownFont_ = box_->font();
                    Fit();
                }
                break;
            case QEvent::FocusIn:
            case QEvent::FocusOut:
            case QEvent::Resize:
            case QEvent::StyleChange:
                Fit();
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tessimor
