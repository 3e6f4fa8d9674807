/*
 * Clears the owned descriptor before closing it, so a second Close or Reset does nothing; only
 * Close reports errno, and it ignores EINTR.
 */
#include "engine/sys/Descriptor.h"

#include <cerrno>

#include "engine/sys/SystemCalls.h"

namespace tessimor {

int Descriptor::Close() noexcept {
    if (fd_ < 0) {
        return 0;
    }
    const int fd = std::exchange(fd_, -1);
    if (calls_->Close(fd) != 0 && errno != EINTR) {
        return errno;
    }
    return 0;
}

void Descriptor::Reset() noexcept {
    if (fd_ >= 0) {
        (void)calls_->Close(std::exchange(fd_, -1));
    }
}

}  // namespace tessimor
