/*
 * Wraps one input descriptor for the readers: Open checks and opens a path, while FromDescriptor
 * and FromLoaded wrap a descriptor already open. A sized stream counts remaining_ down, so that
 * reading stops at that size and a shorter file is reported. positioned_ sends reads through Pread
 * at offset_. WouldWait and WaitForInput poll anything but a regular file.
 */
#include "engine/input/InputStream.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/base/MessageText.h"
#include "engine/sys/FullIo.h"
#include "engine/sys/SystemCalls.h"

namespace tessimor {
namespace {

EngineError InputError(std::string_view action, const std::string& path, std::string_view reason) {
    return FileError(EngineError::Kind::InputFailed, action, path, reason);
}

}  // namespace

Expected<InputStream> InputStream::Open(const std::string& path) {
    // A named pipe is opened waiting for its writer, as a reader of a pipe does. Anything else is
    // opened without waiting, so that a device cannot hang the open.
    struct stat st {};
    // The stat before opening decides O_NONBLOCK: opening a fifo then blocks until a writer
    // appears, and anything else opens at once.
    const bool fifo = ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    const int fd = RetryOnEintr(
        [&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (fifo ? 0 : O_NONBLOCK)); });
    if (fd < 0) {
        return InputError("open", path, std::strerror(errno));
    }
    InputStream stream(fd, path, true);
    // fstat on the open descriptor judges what was actually opened, whatever the path named at the
    // stat above.
    if (::fstat(fd, &st) != 0) {
        return InputError("read", path, std::strerror(errno));
    }
    if (S_ISDIR(st.st_mode)) {
        return InputError("read", path, std::strerror(EISDIR));
    }
    if (S_ISFIFO(st.st_mode)) {
        // Read waits for input; one that became a pipe after the check above and has no
        // writer yet reads as empty.
        (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return stream;
    }
    if (!S_ISREG(st.st_mode)) {
        return InputError("read", path, Gettext("not a regular file"));
    }
    (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    stream.regular_ = true;
    // A regular file of size 0 is read unsized, until read gives 0 bytes, rather than taken as
    // empty.
    stream.sized_ = st.st_size > 0;
    stream.remaining_ = static_cast<std::size_t>(st.st_size);
#ifdef POSIX_FADV_SEQUENTIAL
    (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);  // advice only
#endif
    return stream;
}

InputStream InputStream::FromDescriptor(int fd, std::string name) {
    InputStream stream(fd, std::move(name), false);
    struct stat st {};
    // Only regular_ is set: the stream is unsized and reads until read gives 0.
    stream.regular_ = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    return stream;
}

InputStream InputStream::FromLoaded(int fd, std::string name, std::uint64_t length,
                                    SystemCalls& calls) {
    InputStream stream(fd, std::move(name), false);
    stream.regular_ = true;
    stream.sized_ = true;
    stream.remaining_ = static_cast<std::size_t>(length);
    stream.positioned_ = &calls;
    return stream;
}

InputStream::InputStream(int fd, std::string name, bool owned)
    : fd_(fd),
      name_(std::move(name)),
      owned_(owned ? Descriptor(fd, RealSystemCalls()) : Descriptor()) {}

Expected<std::size_t> InputStream::Read(char* into, std::size_t capacity) {
    if (sized_) {
        if (remaining_ == 0) {
            return std::size_t{0};
        }
        // Asks for no more than is left: with remaining_ at 300 and a capacity of 1 MiB, it asks
        // for 300.
        capacity = capacity < remaining_ ? capacity : remaining_;
    }
    for (;;) {
        const ssize_t n = RetryOnEintr([&] {
            return positioned_ != nullptr
                       ? positioned_->Pread(fd_, into, capacity, static_cast<off_t>(offset_))
                       : ::read(fd_, into, capacity);
        });
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // A descriptor handed over without waiting: wait for input as a reader does.
                pollfd ready{fd_, POLLIN, 0};
                (void)::poll(&ready, 1, -1);
                continue;
            }
            return InputError("read", name_, std::strerror(errno));
        }
        // A sized stream gets 0 here only before its size is reached, since remaining_ of 0
        // returned above.
        if (n == 0 && sized_) {
            return InputError("read", name_, Gettext("the file became shorter while it was read"));
        }
        if (sized_) {
            remaining_ -= static_cast<std::size_t>(n);
        }
        // offset_ advances on every read, so the next positioned read continues where this one
        // ended.
        offset_ += static_cast<std::uint64_t>(n);
        return static_cast<std::size_t>(n);
    }
}

Expected<std::size_t> InputStream::ReadAt(std::uint64_t offset, char* into,
                                          std::size_t capacity) const {
    const std::uint64_t size = Size();
    // Unlike Read, it changes no state: it gives 0 bytes past the end or on an unsized stream, and
    // repeats short reads until want bytes are in.
    if (!sized_ || offset >= size) {
        return std::size_t{0};
    }
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(capacity, size - offset));
    std::size_t got = 0;
    while (got < want) {
        const off_t at = static_cast<off_t>(offset + got);
        const ssize_t n = RetryOnEintr([&] {
            return positioned_ != nullptr ? positioned_->Pread(fd_, into + got, want - got, at)
                                          : ::pread(fd_, into + got, want - got, at);
        });
        if (n < 0) {
            return InputError("read", name_, std::strerror(errno));
        }
        if (n == 0) {
            return InputError("read", name_, Gettext("the file became shorter while it was read"));
        }
        got += static_cast<std::size_t>(n);
    }
    return got;
}

bool InputStream::WouldWait() const {
    if (regular_) {
        return false;
    }
    pollfd ready{fd_, POLLIN, 0};
    // With a zero timeout, no ready descriptor means a read would block now; any event, a hang-up
    // included, means it would not.
    return ::poll(&ready, 1, 0) == 0;
}

bool InputStream::WaitForInput(int wakeFd) const {
    if (regular_) {
        return true;
    }
    pollfd ready[2] = {{fd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    // Blocks until the input or wakeFd is readable; the result is false only when wakeFd has an
    // event, which ReadLoop takes as Stop's wake.
    const int n = RetryOnEintr([&] { return ::poll(ready, 2, -1); });
    // A failing poll leaves it to the read to wait or to report the failure.
    return n < 0 || ready[1].revents == 0;
}

}  // namespace tessimor
