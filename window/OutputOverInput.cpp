/*
 * Identifies files by the device and inode that stat reports, so two paths naming one file compare
 * equal however they are spelled.
 */
#include "window/OutputOverInput.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>

#include "TessimorVersion.h"
#include "platform/PlatformServices.h"

namespace tessimor {

std::optional<OutputOverInput::FileId> OutputOverInput::IdOf(const std::string& path) {
    struct stat info {};
    // An empty path, or one that stat cannot reach, has no identity and so never matches.
    if (path.empty() || ::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FileId{info.st_dev, info.st_ino};
}

void OutputOverInput::Remember(const std::string& path) {
    inputPath_ = path;
    input_ = IdOf(path);
}

void OutputOverInput::Forget() {
    inputPath_.clear();
    input_.reset();
}

bool OutputOverInput::NamesInput(const std::string& outputPath) const {
    const std::optional<FileId> output = IdOf(outputPath);
    if (!output || inputPath_.empty()) {
        return false;
    }
    // Both comparisons are needed: the remembered identity catches the file that was loaded even
    // if the input path now names another, and the fresh one catches a file put at the input path
    // since loading.
    return output == input_ || output == IdOf(inputPath_);
}

bool OutputOverInput::MayWrite(const std::string& outputPath, bool append,
                               PlatformServices& platform, QWidget* parent) const {
    if (append || !NamesInput(outputPath)) {
        return true;
    }
    const QString path = QFile::decodeName(QByteArray::fromStdString(outputPath));
    return platform.AskYesNo(
        parent,
        QCoreApplication::translate("OutputOverInput",
                                    "Replace the input file %1 with the merged lines?")
            .arg(path),
        QString::fromLatin1(version::kProductName));
}

}  // namespace tessimor
