/*
 * Wraps QCheckBox with a 0, 1 or 2 value that is always mapped to and from Qt's check states.
 * Every real state change is forwarded as Click. A user's click only toggles between checked and
 * unchecked. The widget is painted by hand so that the caption wraps beside the indicator.
 */
#include "platform/CheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace tessimor {
namespace {

// Pixels between the indicator and the caption.
constexpr int kCaptionGap = 3;

}  // namespace

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
    // stateChanged comes from both user clicks and setCheckState, and only when the state actually
    // changes, so Click follows the same rule.
    connect(this, &QCheckBox::stateChanged, this, &CheckBox::Click);
}

bool CheckBox::SetValue(int value) {
    // The range check comes first because ToQt would quietly turn 3 or -1 into Unchecked.
    if (value < 0 || value > 2) {
        return false;
    }
    setCheckState(ToQt(value));
    return true;
}

int CheckBox::FromQt(Qt::CheckState state) {
    switch (state) {
        case Qt::Unchecked:
            return 0;
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
    }
    // Fallback for a value outside the three enumerators.
    return 0;
}

Qt::CheckState CheckBox::ToQt(int value) {
    switch (value) {
        case 1:
            return Qt::Checked;
        case 2:
            return Qt::PartiallyChecked;
        default:
            return Qt::Unchecked;
    }
}

void CheckBox::nextCheckState() {
    // Anything but Checked, including PartiallyChecked, becomes Checked, so a click never reaches
    // the grayed state.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void CheckBox::paintEvent(QPaintEvent* event) {
    (void)event;
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    QStyleOptionButton indicator = option;
    // Only the indicator's position is taken from the style; the caption is drawn separately
    // below.
    indicator.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);

    // The caption takes the full height right of the indicator, kCaptionGap pixels away, so it
    // centres vertically and wraps within the remaining width.
    const QRect captionRect = rect().adjusted(indicator.rect.right() + 1 + kCaptionGap, 0, 0, 0);
    painter.drawItemText(captionRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                         palette(), isEnabled(), caption, QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame surrounds just the wrapped caption text, not the whole widget.
        focus.rect = painter.boundingRect(
            captionRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, caption);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool CheckBox::hitButton(const QPoint& pos) const {
    // The whole widget rect counts as the button, so clicks on the gap or beside the caption also
    // toggle it.
    return rect().contains(pos);
}

}  // namespace tessimor
