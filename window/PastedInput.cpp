/*
 * Keeps pasted text in a file with no name in the given folder, then opens that file through
 * LoadedInput::Open and hands the result back as a LoadedText.
 */
#include "window/PastedInput.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <QCoreApplication>

namespace tessimor {
namespace {

EngineError KeepFailure(const std::string& folder, int error) {
    return EngineError{
        EngineError::Kind::InputFailed,
        QCoreApplication::translate("PastedInput", "cannot keep the pasted text in '%1': %2")
            .arg(QString::fromLocal8Bit(folder.c_str()),
                 QString::fromLocal8Bit(std::strerror(error)))
            .toStdString(),
        {}};
}

// A file in `folder` that has no name: O_TMPFILE, or else a new file removed at once. -1 with
// errno set when neither can be made.
int UnnamedFile(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Only the errors given when the kernel or file system lacks O_TMPFILE lead to the fallback;
    // any other failure, such as a folder that cannot be written, is returned as it is.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
        return fd;
    }
    std::string name = folder + "/tessimor-paste-XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0 && ::unlink(name.c_str()) != 0) {
        // errno is saved before close, which may change it, so the caller sees why the unlink
        // failed.
        const int error = errno;
        ::close(named);
        errno = error;
        return -1;
    }
    return named;
}

}  // namespace

Expected<std::unique_ptr<LoadedText>> PastedInput::Keep(std::string_view bytes,
                                                        const std::string& folder,
                                                        SystemCalls& calls) {
    const int fd = UnnamedFile(folder);
    if (fd < 0) {
        return KeepFailure(folder, errno);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        // write may store fewer bytes than asked, so the loop goes on from `done`. An interrupted
        // call is retried, and a call that writes nothing is reported as a full disk.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            const int error = written < 0 ? errno : ENOSPC;
            ::close(fd);
            return KeepFailure(folder, error);
        }
        done += static_cast<std::size_t>(written);
    }
    // The loaded text opens the file afresh, read-only, through the process's own link to it.
    LoadedInput::Outcome outcome = LoadedInput::Outcome::Empty;
    Expected<LoadedInput> input =
        LoadedInput::Open("/proc/self/fd/" + std::to_string(fd), outcome, calls);
    // The descriptor is closed once the text is open, whether the open succeeded or not; a failed
    // open is reported before a failed close.
    const int closeError = ::close(fd) != 0 ? errno : 0;
    if (!input) {
        return input.error();
    }
    if (closeError != 0) {
        return KeepFailure(folder, closeError);
    }
    // Any outcome other than Loaded, or a size that differs from the pasted bytes, fails with an
    // I/O error.
    if (outcome != LoadedInput::Outcome::Loaded || input.value().size() != bytes.size()) {
        return KeepFailure(folder, EIO);
    }
    return std::make_unique<LoadedText>(std::move(input).value());
}

}  // namespace tessimor
