#include "engine/output/FdOutput.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/Expected.h"
#include "engine/sys/FullIo.h"

namespace tessimor {

FdOutput::FdOutput(int fd, std::string name, bool closeOnCommit)
    : fd_(fd), name_(std::move(name)), closeOnCommit_(closeOnCommit) {}

Status FdOutput::Write(std::string_view bytes) {
    if (const IoResult written = WriteFully(fd_, bytes); written.err != 0) {
        EngineError error =
            FileError(EngineError::Kind::OutputFailed, "write", name_, std::strerror(written.err));
        error.systemError = written.err;  // EPIPE: the reader of a pipe has gone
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
