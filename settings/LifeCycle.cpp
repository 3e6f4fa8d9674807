/*
 * Start-up pushes the stored settings into a LifeCycleWindow in a fixed order and enters the
 * stored folder. Shut-down reads the window back into the SettingsStore and commits it. From the
 * folder steps on, every step's success goes through PassOver, which falls back to the root folder
 * and lets start-up continue.
 */
#include "settings/LifeCycle.h"

#include <QCoreApplication>
#include <QDateTime>

#include "TessimorVersion.h"
#include "platform/FolderPaths.h"
#include "platform/SettingsStore.h"
#include "settings/DateTimeCaption.h"
#include "settings/LifeCycleWindow.h"
#include "settings/SettingsKeys.h"
#include "settings/StoredSettings.h"

namespace tessimor {
namespace {

// The tolerant part of start-up: an operation that failed sends the process to the root
// folder; the next operation runs either way.
void PassOver(bool succeeded) {
    // The result of changing to the root is itself discarded.
    if (!succeeded) {
        (void)ChangeFolder(RootFolder());
    }
}

// The program's help file: its folder, "/", the product name, ".hlp"; empty when the program's
// folder is not known.
QString HelpFilePath() {
    const QString folder = QCoreApplication::applicationDirPath();
    // An empty program folder gives an empty path, and Startup then skips SetHelpFile.
    if (folder.isEmpty()) {
        return {};
    }
    return folder + QLatin1Char('/') + QString::fromLatin1(version::kProductName) +
           QStringLiteral(".hlp");
}

}  // namespace

void LifeCycle::Startup(LifeCycleWindow& window, SettingsStore& store) {
    QString documents = DocumentsFolder();
    if (documents.isEmpty()) {
        documents = FallbackDocumentsFolder();
    }

    const WindowSettings stored = StoredSettings::Read(store);
    window.SetWindowTop(stored.top);
    window.SetWindowLeft(stored.left);
    window.SetWindowHeight(stored.height);
    window.SetWindowWidth(stored.width);
    // KeepOnScreen runs after all four geometry values are set, so it judges the complete stored
    // rectangle.
    window.KeepOnScreen();
    window.SetWindowMaximized(stored.maximized);
    window.ApplyOptions(stored);

    const QString path = store.Read(QString::fromLatin1(keys::kPath), documents);
    // If the drive change fails, the root becomes current, yet ChangeFolder still tries the stored
    // path.
    PassOver(ChangeDrive(path));
    PassOver(ChangeFolder(path));

    const QString startFolder = CurrentFolder();
    PassOver(!startFolder.isEmpty());
    if (!startFolder.isEmpty()) {
        window.SetDialogStartFolder(startFolder);
    }

    window.ResetWorkingState();

    // The folder is read again because a failed first read has already made the root current, so
    // the caption shows the root.
    const QString captionFolder = CurrentFolder();
    PassOver(!captionFolder.isEmpty());
    if (!captionFolder.isEmpty()) {
        window.SetFolderCaption(captionFolder);
    }

    window.ApplyResizeRules();

    const QString helpFile = HelpFilePath();
    PassOver(!helpFile.isEmpty());
    if (!helpFile.isEmpty()) {
        window.SetHelpFile(helpFile);
    }

    window.SetDateTimeCaption(DateTimeCaption(QDateTime::currentDateTime()));
}

std::optional<QString> LifeCycle::Shutdown(LifeCycleWindow& window, SettingsStore& store) {
    WindowSettings current = window.CurrentSettings();
    current.maximized = window.WindowMaximized();
    // For a minimized window no geometry is written, and the stored geometry of the earlier run
    // stays.
    if (!window.WindowMinimized()) {
        StoredSettings::WriteGeometry(store, current);
    }
    if (const QString folder = CurrentFolder(); !folder.isEmpty()) {
        store.Write(QString::fromLatin1(keys::kPath), folder);
    }
    StoredSettings::WriteOptions(store, current.options);
    QString error;
    // Commit fills `error` only when it fails.
    if (!store.Commit(&error)) {
        return error;
    }
    return std::nullopt;
}

}  // namespace tessimor
