#include "engine/output/FdOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/Expected.h"
#include "engine/sys/FullIo.h"

namespace tessimor {

namespace {

// The size a pipe is enlarged to where the system allows it (an unprivileged process may go up
// to /proc/sys/fs/pipe-max-size, 1 MiB by default): one output block then fits at once, so the
// writer waits for the reader less often.
constexpr int kPipeBytes = 1 << 20;

}  // namespace

FdOutput::FdOutput(int fd, std::string name, bool closeOnCommit)
    : fd_(fd), name_(std::move(name)), closeOnCommit_(closeOnCommit) {
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && S_ISFIFO(st.st_mode)) {
        const int current = ::fcntl(fd_, F_GETPIPE_SZ);
        if (current > 0 && current < kPipeBytes) {
            (void)::fcntl(fd_, F_SETPIPE_SZ, kPipeBytes);  // a refusal leaves the pipe as it was
        }
    }
}

Status FdOutput::Write(std::string_view bytes) {
    if (const IoResult written = WriteFully(fd_, bytes); written.err != 0) {
        EngineError error =
            FileError(EngineError::Kind::OutputFailed, "write", name_, std::strerror(written.err));
        error.systemError = written.err;  // EPIPE: the reader of a pipe has gone
        return error;
    }
    return {};
}

Status FdOutput::WriteGathered(std::span<const std::string_view> parts) {
    if (const IoResult written = WriteFullyGathered(fd_, parts); written.err != 0) {
        EngineError error =
            FileError(EngineError::Kind::OutputFailed, "write", name_, std::strerror(written.err));
        error.systemError = written.err;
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
