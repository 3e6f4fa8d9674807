#pragma once

#include <QAccessibleWidget>
#include <QPointer>

class QLineEdit;

namespace tessimor {

class UpDown;

// What a screen reader is told of a number box with its up-down arrows: one spin button, whose
// value is the number in the box, within the arrows' limits, with the box's text to read and
// edit, and the increase and decrease actions of the arrows. Setting the value (or an action)
// steps the box as the arrows do, so the window hears the same Change.
class SpinBoxAccessible : public QAccessibleWidget,
                          public QAccessibleValueInterface,
                          public QAccessibleTextInterface {
  public:
    SpinBoxAccessible(QLineEdit* box, UpDown* arrows);

    // Makes `box`, stepped by `arrows` (both must outlive the box's use), a spin button to
    // assistive technology from now on, also when its accessible object was made before.
    static void Attach(QLineEdit* box, UpDown* arrows);

    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

    // The number standing in the box, or no value while it holds none.
    QVariant currentValue() const override;
    // Steps the box to `value` (kept within the limits).
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    // The box's text, selection and cursor. Character places are those of the box's font,
    // from the text's start as the box aligns it.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

  private:
    QLineEdit* Box() const;
    // The x of the text's first character inside the box, in the box's coordinates.
    int TextStart() const;

    QPointer<UpDown> arrows_;
};

}  // namespace tessimor
