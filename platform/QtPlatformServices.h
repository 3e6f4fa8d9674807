#pragma once

#include <QPointer>

#include "platform/HelpViewer.h"
#include "platform/PlatformServices.h"

namespace tessimor {

// PlatformServices on Qt Widgets: QMessageBox, QFileDialog, the application's override cursor.
class QtPlatformServices final : public PlatformServices {
  public:
    // Shows a QMessageBox in plain-text mode; CR LF and lone CR in `text` become line breaks.
    void ShowMessage(QWidget* parent, const QString& text, const QString& title,
                     MessageIcon icon) override;
    bool AskYesNo(QWidget* parent, const QString& text, const QString& title,
                  bool yesIsDefault) override;
    // Shows Qt's own file dialog (the same on every desktop), its accept button labelled as the
    // request says.
    std::optional<QString> GetOpenFileName(QWidget* parent,
                                           const OpenFileRequest& request) override;
    // Shows a SeparatorDialog.
    std::optional<QString> EditSeparator(QWidget* parent, const QString& text) override;
    std::optional<QString> EditGroupPattern(QWidget* parent, const QString& pattern,
                                            Encoding encoding) override;
    // Shows the help viewer (one window, made on first use and belonging to the first
    // `parent`) at topic `context` for command 1, at the file's contents for any other command.
    // The file is not checked first: the viewer reports a missing one in its page.
    void ShowHelp(QWidget* parent, const QString& helpFile, int context, int command) override;
    // Sets the application's override cursor (none for the default pointer).
    void SetPointer(PointerShape shape) override;
    // Leaves every event loop; the program ends with status 0.
    void EndProgram() override;

    // `text` with every CR LF and every lone CR turned into LF, as QLabel breaks lines.
    static QString WithLineFeeds(QString text);

  private:
    QPointer<HelpViewer> viewer_;
};

}  // namespace tessimor
