#pragma once

#include <sys/types.h>
#include <sys/uio.h>

#include <cerrno>
#include <cstddef>
#include <span>
#include <string_view>

namespace tessimor {

// The one place where an interrupted system call is retried, and where a read or a write that
// moves fewer bytes than asked goes on with the rest.

// Calls `call` (a system call returning -1 with errno on failure) again while it fails with
// EINTR, and returns what it returned last.
template <class Call>
auto RetryOnEintr(Call&& call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR) {
            return result;
        }
    }
}

// How far ReadFully or WriteFully got: `done` bytes, and the errno that stopped it (0 when it
// moved everything, or when a read reached the end of the input first).
struct IoResult {
    std::size_t done = 0;
    int err = 0;
};

// Reads `size` bytes into `into` through `read(char* to, std::size_t n, std::size_t doneSoFar)`
// (a read(2) or pread(2) returning -1 with errno), retrying EINTR and going on after a short
// read, until all are read, the input ends (read returns 0) or a read fails.
template <class Read>
[[nodiscard]] IoResult ReadFully(Read&& read, char* into, std::size_t size) {
    IoResult result;
    while (result.done < size) {
        const ssize_t n =
            RetryOnEintr([&] { return read(into + result.done, size - result.done, result.done); });
        if (n <= 0) {
            result.err = n < 0 ? errno : 0;
            break;
        }
        result.done += static_cast<std::size_t>(n);
    }
    return result;
}

// Writes all of `bytes` through `write(const char* from, std::size_t n)` (a write(2) returning
// -1 with errno), retrying EINTR and going on after a short write. A write that takes nothing
// fails with EIO.
template <class Write>
[[nodiscard]] IoResult WriteFully(Write&& write, std::string_view bytes) {
    IoResult result;
    while (result.done < bytes.size()) {
        const ssize_t n = RetryOnEintr(
            [&] { return write(bytes.data() + result.done, bytes.size() - result.done); });
        if (n <= 0) {
            result.err = n < 0 ? errno : EIO;
            break;
        }
        result.done += static_cast<std::size_t>(n);
    }
    return result;
}

// Writes all of `parts`, in order, through `writev(const iovec* parts, int count, std::size_t
// bytes)` (a writev(2) of `count` parts holding `bytes` in all, returning -1 with errno), so that
// the parts go to the file in as few calls as they can; retries EINTR and goes on after a short
// write. A write that takes nothing fails with EIO.
template <class Writev>
[[nodiscard]] IoResult WriteFullyGathered(Writev&& writev, std::span<const std::string_view> parts) {
    constexpr std::size_t kMostParts = 64;
    IoResult result;
    std::size_t part = 0;    // the first part not written whole
    std::size_t offset = 0;  // what of it is written
    for (;;) {
        iovec vector[kMostParts];
        int count = 0;
        std::size_t bytes = 0;
        for (std::size_t i = part; i < parts.size() && count < static_cast<int>(kMostParts); ++i) {
            const std::size_t skip = i == part ? offset : 0;
            if (parts[i].size() > skip) {
                vector[count].iov_base = const_cast<char*>(parts[i].data() + skip);
                vector[count].iov_len = parts[i].size() - skip;
                bytes += vector[count].iov_len;
                ++count;
            }
        }
        if (count == 0) {
            return result;
        }
        const ssize_t n = RetryOnEintr([&] { return writev(vector, count, bytes); });
        if (n <= 0) {
            result.err = n < 0 ? errno : EIO;
            return result;
        }
        result.done += static_cast<std::size_t>(n);
        for (std::size_t left = static_cast<std::size_t>(n); left > 0;) {
            const std::size_t rest = parts[part].size() - offset;
            if (left < rest) {
                offset += left;
                left = 0;
            } else {
                left -= rest;
                ++part;
                offset = 0;
            }
        }
    }
}

// ReadFully and WriteFully on a descriptor, with read(2) and write(2).
[[nodiscard]] IoResult ReadFully(int fd, char* into, std::size_t size);
[[nodiscard]] IoResult WriteFully(int fd, std::string_view bytes);
[[nodiscard]] IoResult WriteFullyGathered(int fd, std::span<const std::string_view> parts);

}  // namespace tessimor
