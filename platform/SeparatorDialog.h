#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

namespace tessimor {

// The small modal dialog in which the user edits the separator put between joined lines: one
// box ("txtSeparator") holding the text with its escapes (\t a tab, \\ a backslash, \0 a NUL
// byte), a line that says what the escapes mean, and OK and Cancel. An empty text puts nothing
// between lines.
class SeparatorDialog : public QDialog {
    Q_OBJECT

  public:
    // A dialog showing `text`, selected, under `parent`.
    SeparatorDialog(const QString& text, QWidget* parent = nullptr);

    // The text in the box.
    QString Text() const;

  private:
    QLineEdit* box_;
};

}  // namespace tessimor
