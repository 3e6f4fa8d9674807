#pragma once

#include <QString>

namespace tessimor {

// The user's documents folder, created when missing, or an empty string when it cannot be had.
QString DocumentsFolder();

// The folder that stands for the documents folder when DocumentsFolder fails: "C:\My Documents"
// on Windows, the user's home folder elsewhere.
QString FallbackDocumentsFolder();

// The folder a failing start-up step moves the process to: "c:\" on Windows, "/" elsewhere.
QString RootFolder();

// Makes `folder` the process's current folder. Returns false when it does not exist or cannot
// be entered; the current folder is then unchanged.
[[nodiscard]] bool ChangeFolder(const QString& folder);

// The process's current folder, in native form.
QString CurrentFolder();

}  // namespace tessimor
