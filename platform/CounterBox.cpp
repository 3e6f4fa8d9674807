/*
 * A frameless, read-only, right-aligned line edit for a counter. FitText is its hub: text, font,
 * style and property changes all run it. FitText refreshes the accessible name and, once a home
 * rectangle is set, sizes the box between its home width and the free space to its right. Palette
 * and theme events repaint the box on the window colour.
 */
#include "platform/CounterBox.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include "platform/PlainToolTip.h"

namespace tessimor {
namespace {

// The room QLineEdit keeps on each side of its text, and the width of its cursor.
constexpr int kLineEditMargin = 2;
constexpr int kCursorWidth = 1;

}  // namespace

CounterBox::CounterBox(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
    setFrame(false);
    setReadOnly(true);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With zero text margins, WidthFor only adds the fixed QLineEdit room and the cursor.
    setTextMargins(0, 0, 0, 0);
    TakeWindowColours();
    connect(this, &QLineEdit::textChanged, this, &CounterBox::FitText);
}

void CounterBox::SetHomeGeometry(const QRect& home) {
    home_ = home;
    FitText();
}

void CounterBox::SetDescribedToolTip(const QString& tooltip) {
    describedToolTip_ = tooltip;
    FitText();
}

void CounterBox::SetSpokenName(const QString& name) {
    spokenName_ = name;
    FitText();
}

int CounterBox::WidthFor(const QString& text) const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The style's chrome is measured on a wide trial rectangle as the width it leaves outside the
    // text contents. The height stays at least 1 so that a box not yet laid out still gives a
    // valid rectangle.
    option.rect = QRect(0, 0, 1000, std::max(1, height()));
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int chrome = option.rect.width() - contents.width();
    const QMargins margins = textMargins();
    return fontMetrics().horizontalAdvance(text) + chrome + margins.left() + margins.right() +
           2 * kLineEditMargin + kCursorWidth;
}

void CounterBox::FitText() {
    if (!spokenName_.isEmpty()) {
        const QString spoken = (spokenName_ + QLatin1Char(' ') + text()).trimmed();
        // The name is set only when it differs from the current one.
        if (spoken != accessibleName()) {
            setAccessibleName(spoken);
        }
    }
    // A null home means the box has not been placed yet: its geometry and tooltip are left alone.
    if (home_.isNull()) {
        return;
    }
    const int needed = WidthFor(text());
    const bool fits = needed <= home_.width();
    const int width =
        fits ? home_.width()
             : std::max(home_.width(), std::min(needed, FreeRightEdge() - home_.left()));
    setGeometry(home_.left(), home_.top(), width, home_.height());
    if (fits) {
        setToolTip(describedToolTip_);
    } else {
        // The tooltip shows the full text, after the described tooltip when there is one.
        setToolTip(PlainToolTip(
            describedToolTip_.isEmpty() ? text() : describedToolTip_ + QLatin1Char('\n') + text()));
    }
}

int CounterBox::FreeRightEdge() const {
    const QWidget* parent = parentWidget();
    if (parent == nullptr) {
        // Without a parent the edge is just past the home rectangle (right() is left + width - 1),
        // so the box keeps its home width.
        return home_.right() + 1;
    }
    int edge = parent->width();
    for (const QObject* child : parent->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (sibling == nullptr || sibling == this || sibling->isHidden() || sibling->isWindow()) {
            continue;
        }
        const QRect other = sibling->geometry();
        // Only siblings that overlap the home rows vertically and start right of it can limit
        // growth; windows, hidden widgets and the box itself are skipped.
        const bool sharesRows = other.top() <= home_.bottom() && other.bottom() >= home_.top();
        if (sharesRows && other.left() > home_.right()) {
            edge = std::min(edge, other.left());
        }
    }
    return edge;
}

void CounterBox::TakeWindowColours() {
    QPalette colours = QApplication::palette(this);
    // The text background takes the window colour, so the box blends with the window behind it.
    colours.setColor(QPalette::Base, colours.color(QPalette::Window));
    setPalette(colours);
}

bool CounterBox::event(QEvent* event) {
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ThemeChange) {
        // A new desktop theme: its window colour, once the theme has reached every control.
        QMetaObject::invokeMethod(this, &CounterBox::TakeWindowColours, Qt::QueuedConnection);
    }
    return QLineEdit::event(event);
}

void CounterBox::changeEvent(QEvent* event) {
    // The base class handles the change first, so FitText measures with the new font or style.
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        FitText();
    }
}

}  // namespace tessimor
