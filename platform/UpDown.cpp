/*
 * Two auto-repeating arrow buttons step a whole number held as text in a buddy QLineEdit. Arrow
 * clicks and the Up and Down keys pressed in the buddy both go through Step. Step reads and rounds
 * the shown number, adds the delta, clamps it, and hands the result to SetValue. SetValue writes
 * the text and raises Change only when the text really changes. Until SetBuddy has given a buddy,
 * Step and SetValue do nothing.
 */
#include "platform/UpDown.h"

#include <algorithm>
#include <cmath>

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include "engine/text/TextToInt16.h"
#include "platform/SpinBoxAccessible.h"

namespace tessimor {
namespace {

// NoFocus keeps keyboard focus in the buddy while its arrows are clicked, and auto-repeat makes a
// held arrow keep stepping.
QToolButton* MakeArrow(Qt::ArrowType arrow, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

UpDown::UpDown(QWidget* parent)
    : QWidget(parent),
      up_(MakeArrow(Qt::UpArrow, QStringLiteral("up"), this)),
      down_(MakeArrow(Qt::DownArrow, QStringLiteral("down"), this)) {
    connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
}

void UpDown::SetBuddy(QLineEdit* buddy) {
    // The old buddy's filter is removed, so keys typed there stop stepping this control.
    if (buddy_ != nullptr) {
        buddy_->removeEventFilter(this);
    }
    buddy_ = buddy;
    if (buddy_ != nullptr) {
        buddy_->installEventFilter(this);
        SpinBoxAccessible::Attach(buddy_, this);
    }
}

void UpDown::SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    // A maximum below the minimum collapses the range to that single value: SetRange(5, 3) gives 5
    // to 5.
    maximum_ = std::max(minimum, maximum);
}

void UpDown::Step(int delta) {
    if (buddy_ == nullptr) {
        return;
    }
    const QString text = buddy_->text();
    // A number too large for a double counts as the upper limit.
    const double shown = TextToNumber(text.toLatin1().toStdString()).value_or(maximum_);
    // Rounding and clamping happen in double before the cast, so a huge shown number cannot
    // overflow int. "4.5" rounds to 4 (ties to even), and Step(1) gives 5. "0" with the default
    // limits and Step(-1) gives -1, clamped to 1.
    const double next =
        std::clamp(std::nearbyint(shown) + delta, double(minimum_), double(maximum_));
    SetValue(static_cast<int>(next));
}

void UpDown::SetValue(int value) {
    if (buddy_ == nullptr) {
        return;
    }
    // The value is clamped here as well, since SetValue is also called directly and not only from
    // Step.
    const QString nextText = QString::number(std::clamp(value, minimum_, maximum_));
    // The texts are compared, not the numbers. A box showing "05" with value 5 is rewritten to "5"
    // and raises Change.
    if (nextText == buddy_->text()) {
        return;
    }
    buddy_->setText(nextText);
    emit Change();
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    // Returning true for Up and Down consumes them, so the line edit never sees those keys.
    if (watched == buddy_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // For an odd height the lower arrow gets the extra pixel: a height of 21 gives 10 and 11.
    const int upHeight = height() / 2;
    up_->setGeometry(0, 0, width(), upHeight);
    down_->setGeometry(0, upHeight, width(), height() - upHeight);
}

}  // namespace tessimor
