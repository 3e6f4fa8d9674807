#include "window/OutputCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "window/LocalText.h"

namespace tessimor {

OutputCopy::OutputCopy() : folder_(QDir::tempPath() + QStringLiteral("/tessimor-copy-XXXXXX")) {}

EngineError OutputCopy::Problem() const {
    return EngineError{EngineError::Kind::OutputFailed,
                       QCoreApplication::translate("OutputCopy",
                                                   "no folder for the merged text can be made "
                                                   "in '%1': %2")
                           .arg(QDir::tempPath(), folder_.errorString())
                           .toStdString(),
                       {}};
}

std::string OutputCopy::OutputPath() const {
    return local_text::ToLocal(folder_.filePath(QStringLiteral("merged.txt")));
}

std::uint64_t OutputCopy::BytesSoFar() const {
    std::uint64_t bytes = 0;
    const QFileInfoList files =
        QDir(folder_.path()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : files) {
        bytes += static_cast<std::uint64_t>(file.size());
    }
    return bytes;
}

Expected<QByteArray> OutputCopy::Take(std::uint64_t limit) const {
    QFile file(folder_.filePath(QStringLiteral("merged.txt")));
    if (!file.open(QIODevice::ReadOnly)) {
        return EngineError{
            EngineError::Kind::OutputFailed,
            QCoreApplication::translate("OutputCopy", "the merged text cannot be read back: %1")
                .arg(file.errorString())
                .toStdString(),
            {}};
    }
    const auto size = static_cast<std::uint64_t>(file.size());
    if (size > limit) {
        return EngineError{EngineError::Kind::OutputFailed,
                           QCoreApplication::translate("OutputCopy",
                                                       "the merged text is %1, more than the %2 "
                                                       "the clipboard is given")
                               .arg(SizeText(size), SizeText(limit))
                               .toStdString(),
                           {}};
    }
    QByteArray bytes = file.readAll();
    if (static_cast<std::uint64_t>(bytes.size()) != size) {
        return EngineError{
            EngineError::Kind::OutputFailed,
            QCoreApplication::translate("OutputCopy", "the merged text cannot be read back: %1")
                .arg(file.errorString())
                .toStdString(),
            {}};
    }
    return bytes;
}

QString OutputCopy::SizeText(std::uint64_t bytes) {
    const QLocale locale;
    if (bytes < 1024) {
        return QCoreApplication::translate("OutputCopy", "%1 bytes")
            .arg(locale.toString(static_cast<qulonglong>(bytes)));
    }
    //: A size: %1 in the largest unit ("256 MiB"), %2 the exact count of bytes
    return QCoreApplication::translate("OutputCopy", "%1 (%2 bytes)")
        .arg(locale.formattedDataSize(static_cast<qint64>(bytes), 1, QLocale::DataSizeIecFormat),
             locale.toString(static_cast<qulonglong>(bytes)));
}

}  // namespace tessimor
