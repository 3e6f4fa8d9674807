#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Expected.h"
#include "engine/sys/Descriptor.h"

namespace tessimor {

class SystemCalls;

// An input read from its start to its end in pieces, never held whole: a file named by a path,
// or an open descriptor such as standard input.
class InputStream {
  public:
    // Opens `path` for reading. A regular file is read to the size it has now (so output
    // appended to it meanwhile is not read back), or to its end when that size is 0 (files
    // under /proc show 0 but have content); a named pipe is opened waiting for its writer and
    // read to its end. Fails with InputFailed ("cannot open/read '<path>': <reason>") when the
    // path cannot be opened or is a folder or a device.
    [[nodiscard]] static Expected<InputStream> Open(const std::string& path);
    // Reads the open descriptor `fd` to its end without closing it; `name` stands for it in
    // messages.
    [[nodiscard]] static InputStream FromDescriptor(int fd, std::string name);
    // Reads the first `length` bytes of the regular file open as `fd` from its start, with
    // positioned reads through `calls` (so the descriptor's own offset is never moved and
    // several streams may read one descriptor at once), without closing it. A file that ends
    // before `length` is a read failure.
    [[nodiscard]] static InputStream FromLoaded(int fd, std::string name, std::uint64_t length,
                                                SystemCalls& calls);

    InputStream(InputStream&&) noexcept = default;
    InputStream& operator=(InputStream&&) = delete;

    // Reads at most `capacity` bytes into `into`, waiting until some are there; 0 at the end.
    // Fails with InputFailed on a read error or when a regular file became shorter than it was.
    [[nodiscard]] Expected<std::size_t> Read(char* into, std::size_t capacity);
    // True when a read now would have to wait for more input (a pipe with nothing in it).
    [[nodiscard]] bool WouldWait() const;
    // Waits until a read would not wait, or until `wakeFd` becomes readable; false for the
    // latter. Returns at once for a regular file, which never makes a read wait for long.
    [[nodiscard]] bool WaitForInput(int wakeFd) const;
    // True when the input is known to have no more bytes: a file read to the size it had.
    [[nodiscard]] bool KnownToEnd() const { return sized_ && remaining_ == 0; }
    // True for a regular file (whose reads never wait for a producer).
    [[nodiscard]] bool Regular() const { return regular_; }
    // True when the input's bytes may be read at any place by ReadAt: a regular file opened by
    // Open or FromLoaded and read to the size it had, whose start is its first byte.
    [[nodiscard]] bool Positioned() const { return sized_; }
    // The bytes a Positioned() input has from its start to its end (what Read gives in all).
    [[nodiscard]] std::uint64_t Size() const { return offset_ + remaining_; }
    // Reads the bytes [offset, offset + capacity) of a Positioned() input, cut at Size(), into
    // `into`, without moving the place Read goes on from; several threads may call it at once.
    // Gives the bytes read (0 at or past the end). Fails with InputFailed on a read error or
    // when the file became shorter than it was.
    [[nodiscard]] Expected<std::size_t> ReadAt(std::uint64_t offset, char* into,
                                               std::size_t capacity) const;
    const std::string& name() const { return name_; }

  private:
    // `owned`: the stream closes `fd` when it goes.
    InputStream(int fd, std::string name, bool owned);

    int fd_ = -1;
    std::string name_;
    Descriptor owned_;  // fd_, when the stream owns it
    bool regular_ = false;
    bool sized_ = false;                 // a regular file read to the size it had when opened
    std::size_t remaining_ = 0;          // what is left of that size
    SystemCalls* positioned_ = nullptr;  // reads at offset_ through these calls
    std::uint64_t offset_ = 0;
};

}  // namespace tessimor
