#include "engine/output/OutputLock.h"

#include <cerrno>

#include "engine/base/MessageText.h"
#include "engine/output/OutputPath.h"
#include "engine/sys/FullIo.h"
#include "engine/sys/SystemCalls.h"

namespace tessimor {
namespace {

// A lock another process holds (EAGAIN, or EACCES as POSIX also allows).
bool HeldByAnother(int err) {
    return err == EAGAIN || err == EACCES;
}

// File systems that keep no locks, and kernels without open file description locks.
bool LocksUnsupported(int err) {
    return err == ENOLCK || err == EOPNOTSUPP || err == EINVAL || err == ENOSYS;
}

}  // namespace

Status LockOutput(SystemCalls& calls, int fd, const std::string& path, LockPolicy policy,
                  const std::function<void()>& onWait, bool& waited) {
    if (RetryOnEintr([&] { return calls.WriteLock(fd, false); }) == 0) {
        return {};
    }
    const int err = errno;
    if (LocksUnsupported(err)) {
        return {};  // a file system without locks: the run goes on without one
    }
    if (!HeldByAnother(err)) {
        return OutputError("lock", path, err);
    }
    if (policy == LockPolicy::Fail) {
        return EngineError{EngineError::Kind::OutputBusy,
                           FormatMessage(Gettext("%1 is being written by another run"), {path}),
                           path};
    }
    if (!waited) {
        waited = true;
        if (onWait) {
            onWait();
        }
    }
    if (RetryOnEintr([&] { return calls.WriteLock(fd, true); }) != 0) {
        return OutputError("lock", path, errno);
    }
    return {};
}

}  // namespace tessimor
