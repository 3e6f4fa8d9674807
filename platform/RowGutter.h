#pragma once

#include <QLabel>
#include <QPointer>

#include <vector>

class QAbstractItemView;
class QPainter;

namespace tessimor {

// The row numbers beside a list: every row seen in the list has its own number (the first row
// 1) drawn on its line, following the list as it scrolls, whatever the fonts and the screen's
// resolution; a number too wide for the gutter is drawn in a smaller size. While the list is
// empty the caption's words (" 1 2 3 4 5 6 7 8 9") stand beside the first row places. A number
// is drawn only where its row lies whole within the list's viewport and the gutter. The caption
// stays the label's text. The gutter reaches down at least as far as its list (FitList), so that
// every row the list shows has its number at every size of the window.
class RowGutter : public QLabel {
    Q_OBJECT

  public:
    RowGutter(const QString& caption, QWidget* parent = nullptr);

    // The list whose rows the numbers follow; it must share the gutter's window.
    void SetList(QAbstractItemView* list);
    // The place the gutter has beside a list no taller than it, in its parent's coordinates.
    void SetHomeGeometry(const QRect& home);
    // Takes the home place, made taller when the list (sharing the gutter's parent) reaches
    // below it, down to the list's bottom edge. Called when the list is resized.
    void FitList();

    // Where the number of row slot `slot` (0 for the first) is drawn, in the gutter's
    // coordinates: the height of the list's rows, level with the row.
    QRect SlotRect(int slot) const;

    // A number as it is drawn: where, in the gutter's coordinates, and which.
    struct Number {
        QRect place;
        QString text;
    };
    // The numbers drawn now, top to bottom.
    std::vector<Number> Numbers() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int RowHeight() const;
    // Draws `number` right-aligned in `place`, smaller when it does not fit.
    void DrawNumber(QPainter& painter, const QRect& place, const QString& number);

    QPointer<QAbstractItemView> list_;
    QRect home_;
};

}  // namespace tessimor
