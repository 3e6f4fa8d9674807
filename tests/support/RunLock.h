#pragma once

#include <fcntl.h>

namespace tessimor {

// Takes the write lock a run holds on its output, on `fd` (open for writing), as another run
// would. Returns fcntl's result.
inline int TakeRunLock(int fd, bool wait = false) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
}

}  // namespace tessimor
