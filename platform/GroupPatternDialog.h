#pragma once

#include <QDialog>
#include <QString>

#include "engine/base/Encoding.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tessimor {

// The small modal dialog "Group Pattern" in which the user edits the pattern at which records
// start or end: one box ("txtGroupPattern", accessible name "Pattern") holding the pattern, a
// line under it ("lblGroupPatternProblem") that says what is wrong while the pattern is invalid
// under the character setting, and OK and Cancel. OK is disabled while the pattern is invalid
// (an empty pattern is a valid one: it matches every line).
class GroupPatternDialog : public QDialog {
    Q_OBJECT

  public:
    // A dialog showing `pattern`, selected, checked as `encoding` compiles it, under `parent`.
    GroupPatternDialog(const QString& pattern, Encoding encoding, QWidget* parent = nullptr);

    // The text in the box.
    QString Pattern() const;

  private:
    // Shows the problem of the box's pattern (none: the line is empty) and enables OK when
    // there is none.
    void CheckPattern();

    Encoding encoding_;
    QLineEdit* box_;
    QLabel* problem_;
    QPushButton* ok_;
};

}  // namespace tessimor
