#pragma once

#include <QLabel>
#include <QPointer>

class QAbstractItemView;

namespace tessimor {

// The row numbers beside a list: its caption's words (" 1 2 3 4 5 6 7 8 9") one under the
// other, each drawn on the line of the list row it numbers (the first word beside the first
// row), whatever the fonts and the screen's resolution. A number is drawn only where its row
// lies whole within the list's viewport and the gutter. The caption stays the label's text.
class RowGutter : public QLabel {
    Q_OBJECT

  public:
    RowGutter(const QString& caption, QWidget* parent = nullptr);

    // The list whose rows the numbers follow; it must share the gutter's window.
    void SetList(QAbstractItemView* list);

    // Where the number of row slot `slot` (0 for the first) is drawn, in the gutter's
    // coordinates: the height of the list's rows, level with the row.
    QRect SlotRect(int slot) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int RowHeight() const;

    QPointer<QAbstractItemView> list_;
};

}  // namespace tessimor
