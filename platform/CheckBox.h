#pragma once

#include <QCheckBox>

namespace tessimor {

// A check box whose value is 0 (unchecked), 1 (checked) or 2 (grayed), and which raises Click
// whenever its value changes, by the user or by the program. A user's click toggles between 0
// and 1 (a grayed box becomes checked); only the program sets 2. The caption wraps at spaces
// when it is wider than the box, so a tall narrow box shows it on two lines.
class CheckBox : public QCheckBox {
    Q_OBJECT

  public:
    explicit CheckBox(const QString& caption, QWidget* parent = nullptr);

    // The value: 0, 1 or 2.
    int Value() const { return FromQt(checkState()); }
    // Sets the value; raises Click when it differs from the current one. Returns false and
    // changes nothing for a value other than 0, 1 and 2.
    bool SetValue(int value);

    // The check-box value of a Qt state, and back. Qt numbers its states differently
    // (PartiallyChecked is 1, Checked is 2), so the two are always mapped, never cast.
    static int FromQt(Qt::CheckState state);
    static Qt::CheckState ToQt(int value);

  signals:
    void Click();

  protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};

}  // namespace tessimor
