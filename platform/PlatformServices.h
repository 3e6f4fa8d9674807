#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include "engine/base/Encoding.h"

class QWidget;

namespace tessimor {

// The pointer shapes shown over the window.
enum class PointerShape {
    Default,         // the ordinary arrow
    Hourglass,       // loading
    ArrowHourglass,  // building the preview, and merging (the window answers meanwhile)
};

// The icon of a message box.
enum class MessageIcon {
    None,
    Exclamation,
};

// What the open-file dialog is asked to show.
struct OpenFileRequest {
    QString title;
    QString qtFilter;  // in Qt's form: "Text Files (*.txt);;All Files (*.*)"
    QString fileName;  // shown at first in the name field
    QString startFolder;
    bool mustExist = false;  // only an existing file can be confirmed
    QString acceptLabel;     // the caption of the accept button ("Open" when empty)
};

// The services of the window system that the window cannot get from its own widgets: modal
// dialogs, the pointer, the help viewer and ending the process. The window receives them
// through this interface, so tests hand in a fake that answers dialogs from a queue and
// records what was shown.
class PlatformServices {
  public:
    virtual ~PlatformServices() = default;

    // Shows a modal message box with an OK button and returns when the user has closed it.
    // `text` is plain text (never read as markup); lines may be joined by CR or CR LF.
    virtual void ShowMessage(QWidget* parent, const QString& text, const QString& title,
                             MessageIcon icon) = 0;

    // Shows a modal question with Yes and No buttons. The default button (the one Return
    // presses) is No unless `yesIsDefault`; Escape answers No. `text` is plain text. Returns
    // true only for Yes; closing the box answers No.
    virtual bool AskYesNo(QWidget* parent, const QString& text, const QString& title,
                          bool yesIsDefault = false) = 0;

    // Shows a modal open-file dialog. Returns the chosen file's full path, or nullopt when the
    // user cancelled or the dialog could not be shown. Does not change the current folder.
    virtual std::optional<QString> GetOpenFileName(QWidget* parent,
                                                   const OpenFileRequest& request) = 0;

    // Shows the modal separator dialog with `text` (the separator with its escapes). Returns the
    // edited text when the user confirmed it, nullopt when the user cancelled.
    virtual std::optional<QString> EditSeparator(QWidget* parent, const QString& text) = 0;

    // Shows the modal "Group Pattern" dialog with `pattern`, checked as `encoding` compiles it.
    // Returns the edited pattern when the user confirmed it (the dialog confirms only a valid
    // one), nullopt when the user cancelled.
    virtual std::optional<QString> EditGroupPattern(QWidget* parent, const QString& pattern,
                                                    Encoding encoding) = 0;

    // Opens the help file `helpFile` at topic `context`, as `command` asks (1: show the topic
    // with this context number). What the user sees when the file is missing is the viewer's
    // own concern; nothing is reported to the caller.
    virtual void ShowHelp(QWidget* parent, const QString& helpFile, int context, int command) = 0;

    // Shows `shape` over the program's windows until the next call.
    virtual void SetPointer(PointerShape shape) = 0;

    // Ends the program with status 0: every event loop returns, a modal dialog's too, and
    // main then leaves. Nothing is written here: a caller that keeps the settings runs
    // shut-down first. The caller returns straight after this call and does nothing further.
    virtual void EndProgram() = 0;

    // The current local date and time (the system clock's).
    virtual QDateTime CurrentDateTime() const;

    // ShowMessage under the program's title ("Tessimor") when `title` is empty.
    void MsgBox(QWidget* parent, const QString& text, MessageIcon icon = MessageIcon::None,
                const QString& title = QString());
};

}  // namespace tessimor
