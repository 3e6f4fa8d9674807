/*
 * Gives the Copy Output run a private temporary folder, made from a QTemporaryDir template whose
 * X's become a unique name, and turns what the run wrote there into clipboard data. While the run
 * goes, BytesSoFar measures its file, whether it is still unnamed and open or already named in the
 * folder. After the run ends, Deliver either shows a message or calls Take to read merged.txt back
 * under the size limit, then puts those bytes on the clipboard. SizeText formats the sizes that
 * every message shows.
 */
#include "window/OutputCopy.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>

#include "platform/PlatformServices.h"
#include "window/LocalText.h"
#include "window/RunMessages.h"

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
    // The run writes a file without a name (O_TMPFILE) until it ends: it is found among the
    // process's open files, by the folder its link names.
    const std::string folder = local_text::ToLocal(folder_.path()) + "/";
    // Sums the sizes of this process's open regular files whose link target starts with the folder
    // path and a slash.
    std::uint64_t open = 0;
    if (DIR* fds = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(fds)) {
            const std::string fd = std::string("/proc/self/fd/") + entry->d_name;
            char target[4096];
            // readlink does not terminate the text, so only `length` bytes are compared, and a
            // target longer than the buffer is cut short. Entries such as ".", ".." and the
            // listing's own descriptor fail the readlink or the regular-file test, so they add
            // nothing.
            const ssize_t length = ::readlink(fd.c_str(), target, sizeof target - 1);
            struct stat info {};
            if (length > 0 &&
                std::string_view(target, static_cast<std::size_t>(length)).starts_with(folder) &&
                ::stat(fd.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
                open += static_cast<std::uint64_t>(info.st_size);
            }
        }
        ::closedir(fds);
    }
    std::uint64_t named = 0;
    const QFileInfoList files =
        QDir(folder_.path()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : files) {
        named += static_cast<std::uint64_t>(file.size());
    }
    // Takes the larger of the two, so a file seen both while open and under its name is not
    // counted twice.
    return std::max(open, named);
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
    // Checked before reading, so a text over the limit is never loaded into memory; for example,
    // 300 MiB against the 256 MiB default fails here.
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
    // A short read, such as a file that shrank after its size was taken, fails rather than copying
    // part of the text.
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

void OutputCopy::Deliver(const Expected<MergeResult>& merged, bool stoppedAtLimit,
                         std::uint64_t limit, const RunMessages& messages,
                         PlatformServices& platform, QWidget* window) const {
    // The checks run in this order: a run stopped at the limit, then a finished run whose text is
    // still over the limit, then a failed run. Only a finished run within the limit reaches the
    // clipboard.
    if (stoppedAtLimit) {
        platform.MsgBox(window,
                        tr("The merged text is more than %1: too much for the clipboard. "
                           "Nothing was copied; Start Merge writes it to a file.")
                            .arg(OutputCopy::SizeText(limit)),
                        MessageIcon::Exclamation);
        return;
    }
    if (merged && BytesSoFar() > limit) {
        platform.MsgBox(window,
                        tr("The merged text is %1, more than the %2 the clipboard takes. "
                           "Nothing was copied; Start Merge writes it to a file.")
                            .arg(OutputCopy::SizeText(BytesSoFar()), OutputCopy::SizeText(limit)),
                        MessageIcon::Exclamation);
        return;
    }
    if (!merged) {
        // A stop by the user gets its own plain warning; any other failure is reported through
        // RunMessages with the engine's error.
        if (merged.error().kind == EngineError::Kind::Stopped) {
            platform.MsgBox(window, tr("The copy was stopped. Nothing was copied."),
                            MessageIcon::Exclamation);
        } else {
            messages.Problem(tr("The merged text cannot be copied"), merged.error());
        }
        return;
    }
    Expected<QByteArray> bytes = Take(limit);
    if (!bytes) {
        messages.Problem(tr("The merged text cannot be copied"), bytes.error());
        return;
    }
    // Exactly the bytes a run writes; as text, for the programs that take only text.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain;charset=utf-8"), bytes.value());
    data->setData(QStringLiteral("text/plain"), bytes.value());
    QGuiApplication::clipboard()->setMimeData(data);
    // The copy still happens; the cap is reported after it, with the count of lines read.
    if (merged.value().stoppedAtCap) {
        messages.StoppedAtCap(merged.value().linesIn);
    }
}

QString OutputCopy::SizeText(std::uint64_t bytes) {
    const QLocale locale;
    // Below 1024 only the count is shown, so 500 gives "500 bytes". From 1024 up, the IEC unit
    // with one decimal comes first, so 1536 gives "1.5 KiB (1,536 bytes)" in an English locale.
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
