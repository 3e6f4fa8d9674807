#pragma once

#include <QString>

class QWidget;

namespace tessimor {

class PlatformServices;

// The common dialog object of the window: the open-file dialog and the help call. Its
// properties are set by the program and kept between uses, so each use starts from what the
// last one left (the file name above all: after a confirmed choice it holds the chosen path).
class CommonDialog {
  public:
    // Flag values: only an existing file can be confirmed; hide the read-only check box.
    static constexpr int kFileMustExist = 4096;
    static constexpr int kHideReadOnly = 4;
    // Help command: show the topic with the help context's number.
    static constexpr int kHelpContext = 1;

    // `parent` is the window the dialogs belong to.
    CommonDialog(PlatformServices& platform, QWidget* parent);

    QString DialogTitle() const { return dialogTitle_; }
    void SetDialogTitle(const QString& title) { dialogTitle_ = title; }
    QString InitDir() const { return initDir_; }
    void SetInitDir(const QString& folder) { initDir_ = folder; }
    bool CancelError() const { return cancelError_; }
    void SetCancelError(bool on) { cancelError_ = on; }
    int Flags() const { return flags_; }
    void SetFlags(int flags) { flags_ = flags; }
    // In the "description|pattern|description|pattern" form.
    QString Filter() const { return filter_; }
    void SetFilter(const QString& filter) { filter_ = filter; }
    QString FileName() const { return fileName_; }
    void SetFileName(const QString& fileName) { fileName_ = fileName; }
    QString HelpFile() const { return helpFile_; }
    void SetHelpFile(const QString& helpFile) { helpFile_ = helpFile; }
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }
    int HelpCommand() const { return helpCommand_; }
    void SetHelpCommand(int command) { helpCommand_ = command; }

    // Shows the open-file dialog with the properties as they stand; its accept button reads
    // "Open" when the flags ask for an existing file and "Select" otherwise (the output file,
    // which may not exist yet). On confirmation the file
    // name holds the chosen full path, the process's current folder becomes that file's folder,
    // and the result is true. On cancel (or when the dialog cannot be shown) the file name is
    // left as it was; the result is false when the cancel error is on (the caller treats it as
    // an error) and true when it is off.
    [[nodiscard]] bool ShowOpen();
    // What a confirmed choice of `path` leaves behind, also for a file chosen another way (a
    // drop): the file name holds `path` and the process's current folder becomes its folder
    // (left as it is when that folder cannot be entered).
    void Confirm(const QString& path);

    // Opens the help file at the help context, as the help command says.
    void ShowHelp();

    // `filter` ("Text Files (*.txt)|*.txt|All Files (*.*)|*.*") in Qt's form
    // ("Text Files (*.txt);;All Files (*.*)"): each description keeps its text and gains its
    // pattern in brackets unless it already ends with it; patterns separated by ";" are
    // separated by spaces. A lone pattern without a description ("*.*") stands for itself.
    static QString QtFilter(const QString& filter);

  private:
    PlatformServices& platform_;
    QWidget* parent_;
    QString dialogTitle_;
    QString initDir_;
    bool cancelError_ = false;
    int flags_ = 0;
    QString filter_ = QStringLiteral("*.*");
    QString fileName_;
    QString helpFile_;
    int helpContext_ = 0;
    int helpCommand_ = 0;
};

}  // namespace tessimor
