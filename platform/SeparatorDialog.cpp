/*
 * Builds a modal dialog holding a caption, a line edit prefilled with the given separator, a
 * wrapped line explaining the escapes, and OK and Cancel buttons, stacked top to bottom. Text
 * returns the box's contents exactly as typed; the escapes are only described here, not decoded.
 */
#include "platform/SeparatorDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tessimor {

SeparatorDialog::SeparatorDialog(const QString& text, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgSeparator"));
    setWindowTitle(tr("Separator"));
    auto* layout = new QVBoxLayout(this);
    // The check box's name is translated in the "ControlTable" context so that it matches the
    // caption of that check box.
    auto* caption = new QLabel(
        //: %1 is the caption of the check box "Space Pad"
        tr("&Between joined lines (with \"%1\"):")
            .arg(QCoreApplication::translate("ControlTable", "Space Pad")),
        this);
    caption->setTextFormat(Qt::PlainText);
    box_ = new QLineEdit(text, this);
    box_->setObjectName(QStringLiteral("txtSeparator"));
    box_->setAccessibleName(tr("Separator"));
    // The buddy makes the caption's & mnemonic move focus to the box.
    caption->setBuddy(box_);
    auto* escapes = new QLabel(tr("\\t is a tab, \\\\ a backslash and \\0 a NUL byte; "
                                  "empty puts nothing between lines."),
                               this);
    escapes->setTextFormat(Qt::PlainText);
    escapes->setWordWrap(true);
    // The hint is also set as the box's accessible description, so a screen reader reads it along
    // with the box.
    box_->setAccessibleDescription(escapes->text());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(caption);
    layout->addWidget(box_);
    layout->addWidget(escapes);
    layout->addWidget(buttons);
    // Selecting the text and focusing the box lets the first keystroke replace the old separator.
    box_->selectAll();
    box_->setFocus();
}

QString SeparatorDialog::Text() const {
    return box_->text();
}

}  // namespace tessimor
