#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace tessimor {

// An up-down control attached to a text box (its buddy). Each step reads the number standing
// in the box (as the program reads every number box), adds or subtracts one, keeps the result
// within the limits, writes it into the box's text and then raises Change. A step that changes
// nothing (the box already shows a limit) raises nothing. The Up and Down keys in the box step
// as the arrows do. To a screen reader the box and its arrows are one spin button
// (SpinBoxAccessible).
class UpDown : public QWidget {
    Q_OBJECT

  public:
    explicit UpDown(QWidget* parent = nullptr);

    // Attaches the control to `buddy`, which must outlive it.
    void SetBuddy(QLineEdit* buddy);
    QLineEdit* Buddy() const { return buddy_; }
    // The limits of the count (1 and 99 by default).
    void SetRange(int minimum, int maximum);
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }

    // One step up (+1) or down (-1) from the number in the buddy, as a click on an arrow does.
    void Step(int delta);
    // Writes `value`, kept within the limits, into the buddy and raises Change, unless the
    // buddy shows that already (as a screen reader setting the count does).
    void SetValue(int value);

  signals:
    void Change();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QToolButton* up_;
    QToolButton* down_;
    QLineEdit* buddy_ = nullptr;
    int minimum_ = 1;
    int maximum_ = 99;
};

}  // namespace tessimor
