/*
 * Binds the retrying templates to a descriptor through read(2), write(2) and writev(2). The offset
 * and byte-count arguments the templates pass are ignored here.
 */
#include "engine/sys/FullIo.h"

#include <unistd.h>

namespace tessimor {

IoResult ReadFully(int fd, char* into, std::size_t size) {
    return ReadFully([fd](char* to, std::size_t n, std::size_t) { return ::read(fd, to, n); }, into,
                     size);
}

IoResult WriteFully(int fd, std::string_view bytes) {
    return WriteFully([fd](const char* from, std::size_t n) { return ::write(fd, from, n); },
                      bytes);
}

IoResult WriteFullyGathered(int fd, std::span<const std::string_view> parts) {
    return WriteFullyGathered(
        [fd](const iovec* vector, int count, std::size_t) { return ::writev(fd, vector, count); },
        parts);
}

}  // namespace tessimor
