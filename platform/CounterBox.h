#pragma once

#include <QLineEdit>
#include <QRect>

namespace tessimor {

// A number box for a counter: no border, right-aligned, on the window colour (followed when the
// desktop theme changes). When its text does
// not fit its home width the box grows to the right into the free space beside it, up to the
// nearest visible sibling that shares its rows (or its parent's right edge), never over
// another control; its tooltip then adds the full text to the described tooltip. Only the
// program writes it: the user can select and copy its text but not change it. Its accessible
// name is its spoken name followed by the figure it shows ("Lines In 100").
class CounterBox : public QLineEdit {
    Q_OBJECT

  public:
    CounterBox(const QString& text, QWidget* parent = nullptr);

    // The place the box has while its text fits, in its parent's coordinates; fits the text.
    void SetHomeGeometry(const QRect& home);
    QRect HomeGeometry() const { return home_; }
    // The tooltip shown while the text fits (empty: none).
    void SetDescribedToolTip(const QString& tooltip);
    // The name a screen reader gives the box, before its figure.
    void SetSpokenName(const QString& name);
    // Sizes the box for its text as the class comment says. Called on every change of the
    // text and the font; the window calls it when a sibling is shown, hidden or resized.
    void FitText();
    // The width in pixels the box needs to show `text` whole in its font.
    int WidthFor(const QString& text) const;

  protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Puts the box on the window colour of the application's palette (the desktop theme's).
    void TakeWindowColours();
    // The largest right edge the box may reach without covering a visible sibling.
    int FreeRightEdge() const;

    QRect home_;
    QString describedToolTip_;
    QString spokenName_;
};

}  // namespace tessimor
