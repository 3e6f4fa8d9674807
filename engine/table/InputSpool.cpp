/*
 * Keeps an input that can be read only once in a temporary file with no name as its blocks pass
 * through, so that it can be read again from its start. Make opens the file, Filter appends each
 * block and adds its length to size_, and ReadAt and Stream read back only the bytes that size_
 * counts. One object owns the descriptor: a move hands it over and leaves -1 behind, and the
 * destructor closes it.
 */
#include "engine/table/InputSpool.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/MessageText.h"

namespace tessimor {
namespace {

std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? std::string(folder) : std::string("/tmp");
}

EngineError SpoolError(const std::string& name, const std::string& folder, int error) {
    return EngineError{
        EngineError::Kind::InputFailed,
        FormatMessage(Gettext("cannot keep %1 aside in a temporary file in '%2': %3"),
                      {name, folder, std::strerror(error)}),
        name};
}

}  // namespace

Expected<InputSpool> InputSpool::Make(std::string name, SystemCalls& calls) {
    const std::string folder = TemporaryFolder();
    int fd = calls.Open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // EOPNOTSUPP and EISDIR are what a file system or kernel without O_TMPFILE answers, so only
    // these fall back to a named file; any other error fails below.
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        // No unnamed files here: a named one, whose name goes at once.
        std::string pattern = folder + "/tessimor-XXXXXX";
        // mkostemp writes the chosen name over the XXXXXX in `pattern`, so the Unlink below
        // removes exactly the file just made.
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd >= 0 && calls.Unlink(pattern.c_str()) != 0) {
            // errno is saved before Close, which may change it, so the message gives the unlink's
            // reason.
            const int error = errno;
            (void)calls.Close(fd);
            return SpoolError(name, folder, error);
        }
    }
    // Reached with the error of O_TMPFILE, or of mkostemp when the fallback was taken.
    if (fd < 0) {
        return SpoolError(name, folder, errno);
    }
    return InputSpool(fd, std::move(name), folder, calls);
}

InputSpool::InputSpool(InputSpool&& other) noexcept
    : fd_(other.fd_),
      name_(std::move(other.name_)),
      folder_(std::move(other.folder_)),
      calls_(other.calls_),
      size_(other.size_) {
    // The moved-from object then closes nothing in its destructor.
    other.fd_ = -1;
}

InputSpool::~InputSpool() {
    if (fd_ >= 0) {
        (void)calls_->Close(fd_);
    }
}

Expected<std::span<char>> InputSpool::Filter(std::span<char> block) {
    std::size_t done = 0;
    while (done < block.size()) {
        // A write may take only part of the block, so the loop goes on from `done` until all of it
        // is written; EINTR is retried.
        const ssize_t wrote = calls_->Write(fd_, block.data() + done, block.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            // A write of 0 bytes would loop forever, so it fails as ENOSPC.
            return SpoolError(name_, folder_, wrote < 0 ? errno : ENOSPC);
        }
        done += static_cast<std::size_t>(wrote);
    }
    // size_ grows only once the whole block is written, so the bytes of a failed block lie past
    // size_ and are never read back.
    size_ += block.size();
    return block;
}

Expected<std::size_t> InputSpool::ReadAt(std::uint64_t offset, char* into,
                                         std::size_t capacity) const {
    std::size_t done = 0;
    // Stops at size_ as well as at capacity: a read reaching the end returns fewer bytes, and an
    // offset at or past size_ returns 0.
    while (done < capacity && offset + done < size_) {
        const ssize_t got =
            calls_->Pread(fd_, into + done, capacity - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            // A pread giving 0 before size_ means the file holds fewer bytes than were written,
            // reported as EIO.
            return SpoolError(name_, folder_, got < 0 ? errno : EIO);
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

InputStream InputSpool::Stream() const {
    // The stream uses this object's descriptor without owning it.
    return InputStream::FromLoaded(fd_, name_, size_, *calls_);
}

}  // namespace tessimor
