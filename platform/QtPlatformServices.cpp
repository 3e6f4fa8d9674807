/*
 * Implements PlatformServices with Qt widgets. Each dialog is a stack object run with exec(), so
 * the call blocks until the dialog closes, the dialog is destroyed on return, and its result is
 * turned into a bool or an optional. The help viewer is the only state kept between calls. It is
 * held by a QPointer that reads null once the window is destroyed, so the next ShowHelp makes a
 * new one.
 */
#include "platform/QtPlatformServices.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "platform/CommonDialog.h"
#include "platform/GroupPatternDialog.h"
#include "platform/SeparatorDialog.h"

namespace tessimor {

void QtPlatformServices::ShowMessage(QWidget* parent, const QString& text, const QString& title,
                                     MessageIcon icon) {
    QMessageBox box(parent);
    // Plain-text format keeps text such as "<b>" from being read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(WithLineFeeds(text));
    box.setWindowTitle(title);
    box.setIcon(icon == MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

std::optional<QString> QtPlatformServices::EditSeparator(QWidget* parent, const QString& text) {
    SeparatorDialog dialog(text, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.Text();
}

std::optional<QString> QtPlatformServices::EditGroupPattern(QWidget* parent, const QString& pattern,
                                                            Encoding encoding) {
    GroupPatternDialog dialog(pattern, encoding, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.Pattern();
}

bool QtPlatformServices::AskYesNo(QWidget* parent, const QString& text, const QString& title,
                                  bool yesIsDefault) {
    QMessageBox box(parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(WithLineFeeds(text));
    box.setWindowTitle(title);
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(yesIsDefault ? QMessageBox::Yes : QMessageBox::No);
    // Escape answers No, so leaving by keyboard gives false, as the interface requires.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtPlatformServices::GetOpenFileName(QWidget* parent,
                                                           const OpenFileRequest& request) {
    QFileDialog dialog(parent, request.title, request.startFolder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.acceptLabel.isEmpty()) {
        dialog.setLabelText(QFileDialog::Accept, request.acceptLabel);
    }
    // Filters are split on ";;" and empty parts are dropped: "Text Files (*.txt);;All Files (*.*)"
    // gives two entries.
    dialog.setNameFilters(request.qtFilter.split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    if (!request.fileName.isEmpty()) {
        dialog.selectFile(request.fileName);
    }
    // An accepted dialog that still reports no selected file is treated like a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

void QtPlatformServices::ShowHelp(QWidget* parent, const QString& helpFile, int context,
                                  int command) {
    // The viewer is made once. If it has since been destroyed, the QPointer reads null and a new
    // one is made under this call's parent.
    if (viewer_ == nullptr) {
        viewer_ = new HelpViewer(parent);
    }
    if (command == CommonDialog::kHelpContext) {
        viewer_->ShowTopic(helpFile, context);
    } else {
        viewer_->ShowContents(helpFile);
    }
    viewer_->show();
    viewer_->raise();
    viewer_->activateWindow();
}

void QtPlatformServices::SetPointer(PointerShape shape) {
    // Override cursors stack in Qt, so every one pushed earlier is popped first. That way Default
    // leaves none, and the other shapes leave exactly one.
    while (QGuiApplication::overrideCursor() != nullptr) {
        QGuiApplication::restoreOverrideCursor();
    }
    if (shape == PointerShape::Hourglass) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (shape == PointerShape::ArrowHourglass) {
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    }
}

void QtPlatformServices::EndProgram() {
    // exit() only tells the event loops to return; control still comes back to the caller first.
    QCoreApplication::exit(0);
}

QString QtPlatformServices::WithLineFeeds(QString text) {
    // CR LF must be replaced before lone CR, or "a\r\nb" would become two line breaks instead of
    // "a\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace tessimor
