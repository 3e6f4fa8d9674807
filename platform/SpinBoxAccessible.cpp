/*
 * Presents a QLineEdit paired with an UpDown as one spin-box accessible object. Attach tags the
 * box with a dynamic property that points to the arrows, and installs, once per process, a factory
 * that builds a SpinBoxAccessible for any line edit carrying that property. Attach also drops an
 * interface built earlier and announces the value whenever the text changes. The object serves its
 * value from the box's text and its limits from the arrows, and passes increase, decrease and
 * value writes to the arrows. Its text interface answers from the line edit's text, selection,
 * cursor and font metrics.
 */
#include "platform/SpinBoxAccessible.h"

#include <algorithm>

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include "platform/UpDown.h"

namespace tessimor {
namespace {

// The property that marks a box as the buddy of an up-down control.
constexpr char kArrowsProperty[] = "tessimorUpDown";

// Qt asks each installed factory for an object's interface; returning nullptr for anything that is
// not a tagged line edit leaves that object to Qt's own interfaces.
QAccessibleInterface* MakeSpinBox(const QString&, QObject* object) {
    auto* box = qobject_cast<QLineEdit*>(object);
    if (box == nullptr) {
        return nullptr;
    }
    // The property holds a QObject*, and qobject_cast turns it into nullptr when the property is
    // absent or does not name an UpDown.
    auto* arrows = qobject_cast<UpDown*>(box->property(kArrowsProperty).value<QObject*>());
    return arrows != nullptr ? new SpinBoxAccessible(box, arrows) : nullptr;
}

}  // namespace

SpinBoxAccessible::SpinBoxAccessible(QLineEdit* box, UpDown* arrows)
    : QAccessibleWidget(box, QAccessible::SpinBox), arrows_(arrows) {}

void SpinBoxAccessible::Attach(QLineEdit* box, UpDown* arrows) {
    // The static local is initialised only once, so the comma expression installs the factory on
    // the first Attach only.
    static const bool installed = (QAccessible::installFactory(&MakeSpinBox), true);
    (void)installed;
    // The property is set before the query below, so any interface built from here on comes from
    // the factory as a spin button.
    box->setProperty(kArrowsProperty, QVariant::fromValue<QObject*>(arrows));
    // An object made for the box before it was a spin button is dropped; the next query makes
    // the spin button.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(box);
    // The role test keeps an interface that is already a SpinBoxAccessible and drops only one
    // built some other way.
    if (made != nullptr && made->role() != QAccessible::SpinBox) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    // The value is announced as the box's text changes, by typing or by the arrows.
    QObject::connect(box, &QLineEdit::textChanged, arrows, [box] {
        if (!QAccessible::isActive()) {
            return;  // no assistive technology listens: nothing to make or announce
        }
        // This query may build the interface through the factory; the value sent is the one
        // currentValue parses from the new text.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
        if (face != nullptr && face->valueInterface() != nullptr) {
            QAccessibleValueChangeEvent changed(box, face->valueInterface()->currentValue());
            QAccessible::updateAccessibility(&changed);
        }
    });
}

QLineEdit* SpinBoxAccessible::Box() const {
    return static_cast<QLineEdit*>(widget());
}

QAccessible::State SpinBoxAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // Both flags mirror the box's read-only setting, so a read-only box is reported as not
    // editable.
    state.editable = !Box()->isReadOnly();
    state.readOnly = Box()->isReadOnly();
    return state;
}

QString SpinBoxAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value) {
        return Box()->text();
    }
    return QAccessibleWidget::text(kind);
}

void* SpinBoxAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ValueInterface) {
        // Casting this to the wanted base adjusts the pointer, which matters because of the
        // multiple inheritance.
        return static_cast<QAccessibleValueInterface*>(this);
    }
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QStringList SpinBoxAccessible::actionNames() const {
    return QAccessibleWidget::actionNames() << QAccessibleActionInterface::increaseAction()
                                            << QAccessibleActionInterface::decreaseAction();
}

void SpinBoxAccessible::doAction(const QString& action) {
    // The QPointer becomes null once the arrows are destroyed; the action then goes to the base
    // class.
    if (arrows_ != nullptr && action == QAccessibleActionInterface::increaseAction()) {
        arrows_->Step(1);
    } else if (arrows_ != nullptr && action == QAccessibleActionInterface::decreaseAction()) {
        arrows_->Step(-1);
    } else {
        QAccessibleWidget::doAction(action);
    }
}

QVariant SpinBoxAccessible::currentValue() const {
    bool ok = false;
    // The text is trimmed, so " 42 " gives 42, while "4a" or an empty box gives an empty QVariant.
    const int value = Box()->text().trimmed().toInt(&ok);
    return ok ? QVariant(value) : QVariant();
}

void SpinBoxAccessible::setCurrentValue(const QVariant& value) {
    bool ok = false;
    const double wanted = value.toDouble(&ok);
    if (ok && arrows_ != nullptr) {
        // Example: with limits 0 to 10, 3.7 is clamped to 3.7 and cast down to 3, while 15 becomes
        // 10. A value that is not a number changes nothing.
        arrows_->SetValue(static_cast<int>(
            std::clamp(wanted, double(arrows_->Minimum()), double(arrows_->Maximum()))));
    }
}

QVariant SpinBoxAccessible::maximumValue() const {
    return arrows_ != nullptr ? QVariant(arrows_->Maximum()) : QVariant();
}

QVariant SpinBoxAccessible::minimumValue() const {
    return arrows_ != nullptr ? QVariant(arrows_->Minimum()) : QVariant();
}

QVariant SpinBoxAccessible::minimumStepSize() const {
    return 1;
}

void SpinBoxAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
    // Only selection 0 exists; without selected text both offsets stay 0.
    if (selectionIndex == 0 && Box()->hasSelectedText()) {
        *startOffset = Box()->selectionStart();
        *endOffset = Box()->selectionEnd();
    }
}

int SpinBoxAccessible::selectionCount() const {
    return Box()->hasSelectedText() ? 1 : 0;
}

void SpinBoxAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void SpinBoxAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        Box()->deselect();
    }
}

void SpinBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        // QLineEdit takes a start and a length, so the length is endOffset minus startOffset.
        Box()->setSelection(startOffset, endOffset - startOffset);
    }
}

int SpinBoxAccessible::cursorPosition() const {
    return Box()->cursorPosition();
}

void SpinBoxAccessible::setCursorPosition(int position) {
    Box()->setCursorPosition(position);
}

QString SpinBoxAccessible::text(int startOffset, int endOffset) const {
    const QString all = Box()->text();
    startOffset = std::clamp(startOffset, 0, int(all.size()));
    // A negative end means the end of the text: for "1234", (1, -1) gives "234", and (3, 1) clamps
    // the end up to the start, giving "".
    endOffset =
        endOffset < 0 ? int(all.size()) : std::clamp(endOffset, startOffset, int(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
}

int SpinBoxAccessible::characterCount() const {
    return static_cast<int>(Box()->text().size());
}

int SpinBoxAccessible::TextStart() const {
    QStyleOptionFrame option;
    option.initFrom(Box());
    const QRect contents =
        Box()->style()->subElementRect(QStyle::SE_LineEditContents, &option, Box());
    const int textWidth = Box()->fontMetrics().horizontalAdvance(Box()->text());
    const Qt::Alignment alignment =
        QStyle::visualAlignment(Box()->layoutDirection(), Box()->alignment());
    // Example: with contents from 4 to 50 and text 20 pixels wide, right alignment starts the text
    // at 30.
    if (alignment & Qt::AlignRight) {
        return contents.right() - textWidth;
    }
    if (alignment & Qt::AlignHCenter) {
        return contents.left() + (contents.width() - textWidth) / 2;
    }
    return contents.left();
}

QRect SpinBoxAccessible::characterRect(int offset) const {
    const QString all = Box()->text();
    // Offsets outside the text give an empty rect.
    if (offset < 0 || offset >= all.size()) {
        return {};
    }
    const QFontMetrics metrics = Box()->fontMetrics();
    const int left = TextStart() + metrics.horizontalAdvance(all.left(offset));
    const QRect local(left, (Box()->height() - metrics.height()) / 2,
                      metrics.horizontalAdvance(all.at(offset)), metrics.height());
    // The rect is centred vertically in the box and then mapped to screen coordinates, as
    // accessibility clients expect.
    return QRect(Box()->mapToGlobal(local.topLeft()), local.size());
}

int SpinBoxAccessible::offsetAtPoint(const QPoint& point) const {
    const int x = Box()->mapFromGlobal(point).x() - TextStart();
    const QString all = Box()->text();
    const QFontMetrics metrics = Box()->fontMetrics();
    for (int i = 0; i < all.size(); ++i) {
        // The first prefix wider than x holds the character under x: with prefix widths 8, 16 and
        // 24, x 10 gives 1. Points left of the text, or past its end, give -1.
        if (x < metrics.horizontalAdvance(all.left(i + 1))) {
            return x < 0 ? -1 : i;
        }
    }
    return -1;
}

void SpinBoxAccessible::scrollToSubstring(int, int) {
    // The box is wider than any count: the text is always in view.
}

// The whole text is reported as a single run with no attributes.
QString SpinBoxAccessible::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

}  // namespace tessimor
