#pragma once

#include <QFont>
#include <QObject>

class QLineEdit;

namespace tessimor {

// Keeps the number in a text box shown whole while the box does not have the focus: the box is
// scrolled back to the number's start, and a number wider than the box is drawn in a smaller
// size of the box's font until it fits. When the box takes the focus its own font comes back,
// and the text scrolls as usual while it is typed. A font given to the box from outside (a new
// zoom) becomes its own font.
class NumberBoxFit : public QObject {
    Q_OBJECT

  public:
    // Keeps `box` so; the object is a child of the box.
    static NumberBoxFit* Attach(QLineEdit* box);

    // The width in pixels that the box's text can take without scrolling.
    static int TextRoom(const QLineEdit* box);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit NumberBoxFit(QLineEdit* box);
    // Shows the number as the class comment says, for the box's focus now.
    void Fit();
    void SetFont(const QFont& font);

    QLineEdit* box_;
    QFont ownFont_;
    bool fitting_ = false;  // Fit is changing the box's font
};

}  // namespace tessimor
