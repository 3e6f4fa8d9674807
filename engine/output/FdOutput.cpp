#include "engine/output/FdOutput.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tessimor {

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (n == 0) {
            return EIO;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

FdOutput::FdOutput(int fd, std::string name, bool closeOnCommit)
    : fd_(fd), name_(std::move(name)), closeOnCommit_(closeOnCommit) {}

Status FdOutput::Write(std::string_view bytes) {
    if (const int err = WriteAll(fd_, bytes); err != 0) {
        EngineError error =
            FileError(EngineError::Kind::OutputFailed, "write", name_, std::strerror(err));
        error.systemError = err;  // EPIPE: the reader of a pipe has gone
        return error;
    }
    return {};
}

Status FdOutput::Commit() {
    if (closeOnCommit_ && ::close(fd_) != 0 && errno != EINTR) {
        return FileError(EngineError::Kind::OutputFailed, "close", name_, std::strerror(errno));
    }
    return {};
}

}  // namespace tessimor
