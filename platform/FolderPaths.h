#pragma once

#include <QString>

namespace tessimor {

// The user's documents folder when it exists; an empty string when it does not (it is never
// made) or cannot be found.
QString DocumentsFolder();

// The folder that stands for the documents folder when DocumentsFolder fails: "C:\My Documents"
// on Windows, the user's home folder elsewhere.
QString FallbackDocumentsFolder();

// The folder a failing start-up step moves the process to: "c:\" on Windows, "/" elsewhere.
QString RootFolder();

// Makes the drive of `path` the current drive. Returns false when that drive cannot be entered.
// A file system without drives has one tree, so elsewhere than on Windows this always succeeds.
[[nodiscard]] bool ChangeDrive(const QString& path);

// Makes `folder` the process's current folder. Returns false when it does not exist or cannot
// be entered; the current folder is then unchanged.
[[nodiscard]] bool ChangeFolder(const QString& folder);

// The process's current folder, in native form, or an empty string when it cannot be read (it
// was removed, or a folder above it cannot be searched).
QString CurrentFolder();

}  // namespace tessimor
