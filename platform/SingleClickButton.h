#pragma once

#include <QPushButton>

namespace tessimor {

// A push button that takes a double click as one click: the second press of a double click
// does nothing, so a command that must not run twice by habit runs once.
class SingleClickButton : public QPushButton {
    Q_OBJECT

  public:
    explicit SingleClickButton(const QString& caption, QWidget* parent = nullptr)
        : QPushButton(caption, parent) {}

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace tessimor
