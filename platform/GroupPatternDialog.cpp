#include "platform/GroupPatternDialog.h"

#include <string>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/grouping/Grouping.h"

namespace tessimor {

GroupPatternDialog::GroupPatternDialog(const QString& pattern, Encoding encoding, QWidget* parent)
    : QDialog(parent), encoding_(encoding) {
    setObjectName(QStringLiteral("dlgGroupPattern"));
    //: The title of the dialog in which the pattern that starts or ends records is edited
    setWindowTitle(tr("Group Pattern"));
    auto* layout = new QVBoxLayout(this);
    //: The caption of the box holding a regular expression
    auto* caption = new QLabel(tr("&Pattern:"), this);
    caption->setTextFormat(Qt::PlainText);
    box_ = new QLineEdit(pattern, this);
    box_->setObjectName(QStringLiteral("txtGroupPattern"));
    box_->setAccessibleName(tr("Pattern"));
    box_->setMinimumWidth(box_->fontMetrics().averageCharWidth() * 40);
    caption->setBuddy(box_);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("lblGroupPatternProblem"));
    problem_->setTextFormat(Qt::PlainText);
    // Unwrapped, so that the dialog grows to show the whole reason once there is one (a
    // wrapped label does not make a top-level window taller).
    problem_->setWordWrap(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(box_, &QLineEdit::textChanged, this, &GroupPatternDialog::CheckPattern);
    layout->addWidget(caption);
    layout->addWidget(box_);
    layout->addWidget(problem_);
    layout->addWidget(buttons);
    CheckPattern();
    box_->selectAll();
    box_->setFocus();
}

QString GroupPatternDialog::Pattern() const {
    return box_->text();
}

void GroupPatternDialog::CheckPattern() {
    const std::string problem = PatternProblem(box_->text().toStdString(), encoding_);
    const QString shown =
        problem.empty()
            ? QString()
            //: %1 is the reason the pattern library gives, with the offset in the pattern
            : tr("Not a valid pattern: %1").arg(QString::fromStdString(problem));
    problem_->setText(shown);
    problem_->setVisible(!problem.empty());
    // A screen reader hears the problem with the box.
    box_->setAccessibleDescription(shown);
    ok_->setEnabled(problem.empty());
}

}  // namespace tessimor
