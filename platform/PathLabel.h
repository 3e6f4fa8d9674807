#pragma once

#include <QLabel>

namespace tessimor {

// A one-line label for a path: a text wider than the label is elided in the middle, so that
// the file name at its end stays visible (or at the end, SetElideMode), and the label's tooltip
// shows the whole text. The label's text() stays the whole text; it is shown as plain text.
class PathLabel : public QLabel {
    Q_OBJECT

  public:
    explicit PathLabel(const QString& text, QWidget* parent = nullptr);

    // Shows `path` as the label's text. A screen reader hears the label's accessible name (what
    // the path is, such as "Input file") and the whole path as its description.
    void SetPath(const QString& path);

    // Where a text too wide is cut: Qt::ElideMiddle (the default) or Qt::ElideRight.
    void SetElideMode(Qt::TextElideMode mode);

    // The text as it is drawn in the label's present width.
    QString ShownText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    Qt::TextElideMode elideMode_ = Qt::ElideMiddle;
};

}  // namespace tessimor
