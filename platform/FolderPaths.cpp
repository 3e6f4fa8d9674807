#include "FolderPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace tessimor {

QString DocumentsFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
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

bool ChangeFolder(const QString& folder) {
    return !folder.isEmpty() && QDir::setCurrent(folder);
}

QString CurrentFolder() {
    return QDir::toNativeSeparators(QDir::currentPath());
}

}  // namespace tessimor
