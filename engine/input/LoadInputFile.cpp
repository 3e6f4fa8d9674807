/*
 * Loads a whole input into one InputBuffer, either a regular file named by a path or an open
 * descriptor read to its end. LoadInputFile opens the path without blocking, checks the file's
 * kind and size through fstat, then hands that exact size to ReadRegular. LoadInputStream instead
 * grows its buffer as the reads come in. Both release the caller's buffer first and fill it only
 * on success, so any failure leaves it empty.
 */
#include "engine/input/LoadInputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>

#include "engine/base/MessageText.h"
#include "engine/sys/FullIo.h"

namespace tessimor {
namespace {

EngineError InputError(std::string_view action, const std::string& path, std::string_view reason) {
    return FileError(EngineError::Kind::InputFailed, action, path, reason);
}

EngineError TooLarge(const std::string& path) {
    std::string message = FormatMessage(
        Gettext("cannot load '%1': the file holds more than 2147483647 bytes"), {path});
    return EngineError{EngineError::Kind::InputTooLarge, std::move(message), path};
}

// Closes the descriptor when the load ends, whatever its result.
class FdCloser {
  public:
    explicit FdCloser(int fd) : fd_(fd) {}
    ~FdCloser() { (void)::close(fd_); }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

  private:
    int fd_;
};

// Reads exactly `size` bytes of a regular file.
Expected<LoadOutcome> ReadRegular(int fd, const std::string& path, std::size_t size,
                                  InputBuffer& buffer) {
    // The file is read into a separate buffer and moved into `buffer` only once every byte has
    // arrived, so a failed read leaves the caller's buffer as it was released.
    InputBuffer loaded;
    try {
        loaded = InputBuffer(size);
    } catch (const std::bad_alloc&) {
        return InputError("read", path, Gettext("not enough memory to hold the file"));
    }
    const IoResult read = ReadFully(fd, loaded.data(), size);
    if (read.err != 0) {
        return InputError("read", path, std::strerror(read.err));
    }
    // Reaching the end before `size` bytes, with no error, means the file was cut after fstat gave
    // its size.
    if (read.done < size) {
        return InputError("read", path, Gettext("the file became shorter while it was read"));
    }
    buffer = std::move(loaded);
    return LoadOutcome::Loaded;
}

}  // namespace

Expected<LoadOutcome> LoadInputStream(int fd, const std::string& name, InputBuffer& buffer) {
    buffer.Release();
    InputBuffer loaded;
    std::size_t size = 0;
    try {
        // Starts at 1 MiB and doubles each time the reads fill it: once 1048576 bytes are in, the
        // next read has room up to 2097152.
        loaded.Reserve(std::size_t{1} << 20);
        for (;;) {
            if (size == loaded.capacity()) {
                loaded.Reserve(loaded.capacity() * 2);
            }
            const ssize_t n = RetryOnEintr(
                [&] { return ::read(fd, loaded.data() + size, loaded.capacity() - size); });
            if (n < 0) {
                return InputError("read", name, std::strerror(errno));
            }
            if (n == 0) {
                break;
            }
            size += static_cast<std::size_t>(n);
            // Checked after every read, so at most one read's bytes past the limit are held before
            // the load fails.
            if (size > static_cast<std::size_t>(kMaxInputLength)) {
                return TooLarge(name);
            }
            loaded.SetSize(size);
        }
    } catch (const std::bad_alloc&) {
        return InputError("read", name, Gettext("not enough memory to hold the input"));
    }
    // The end came before any byte, so no buffer is handed over and `buffer` stays released.
    if (size == 0) {
        return LoadOutcome::Empty;
    }
    loaded.SetSize(size);
    buffer = std::move(loaded);
    return LoadOutcome::Loaded;
}

std::optional<EngineError> RefuseIrregularFile(const struct stat& st, const std::string& path) {
    if (S_ISDIR(st.st_mode)) {
        return InputError("read", path, std::strerror(EISDIR));
    }
    if (!S_ISREG(st.st_mode)) {
        // A pipe, a device or a socket may never end (or never begin): it is not loaded.
        const char* why = S_ISFIFO(st.st_mode)   ? Gettext("it is a named pipe, not a regular file")
                          : S_ISSOCK(st.st_mode) ? Gettext("it is a socket, not a regular file")
                                                 : Gettext("it is a device, not a regular file");
        return InputError("read", path, why);
    }
    return std::nullopt;
}

Expected<LoadOutcome> LoadInputFile(const std::string& path, InputBuffer& buffer) {
    buffer.Release();
    // Non-blocking, so that opening a pipe without a writer cannot hang.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return InputError("open", path, std::strerror(errno));
    }
    // From here on, every return closes the descriptor through the closer's destructor, whether
    // the load succeeds or fails.
    FdCloser closer(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return InputError("read", path, std::strerror(errno));
    }
    if (std::optional<EngineError> refused = RefuseIrregularFile(st, path)) {
        return *std::move(refused);
    }
    // The limit is checked against the size fstat gave, before any memory is taken for the file.
    if (st.st_size > kMaxInputLength) {
        return TooLarge(path);
    }
    // A regular file whose size shows as 0 is taken as empty without any read.
    if (st.st_size < 1) {
        return LoadOutcome::Empty;
    }
    (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return ReadRegular(fd, path, static_cast<std::size_t>(st.st_size), buffer);
}

}  // namespace tessimor
