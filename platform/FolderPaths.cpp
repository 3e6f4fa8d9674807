#include "platform/FolderPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tessimor {

QString DocumentsFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A missing documents folder is not made: the caller starts in the home folder instead.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return {};
    }
    return QDir::toNativeSeparators(folder);
}

QString FallbackDocumentsFolder() {
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\My Documents");
#else
    return QDir::toNativeSeparators(QDir::homePath());
#endif
}

QString RootFolder() {
#ifdef Q_OS_WIN
    return QStringLiteral("c:\\");
#else
    return QStringLiteral("/");
#endif
}

bool ChangeDrive(const QString& path) {
#ifdef Q_OS_WIN
    // "X:..." names drive X; a path without a drive stays on the current one.
    if (path.size() >= 2 && path[1] == QLatin1Char(':')) {
        return QDir::setCurrent(path.left(2) + QLatin1Char('\\'));
    }
    return true;
#else
    (void)path;
    return true;
#endif
}

bool ChangeFolder(const QString& folder) {
    return !folder.isEmpty() && QDir::setCurrent(folder);
}

QString CurrentFolder() {
    // Qt gives an empty path when the current folder cannot be read.
    return QDir::toNativeSeparators(QDir::currentPath());
}

}  // namespace tessimor
