/*
 * Keeps an input file open as the loaded text instead of copying it into memory. Open checks the
 * file's kind and records its size and modification time. ReadAt and Stream read only the bytes
 * within that recorded size. ChangedInPlace compares the file's present state with the recorded
 * one, and AcceptCurrentState refreshes that record.
 */
#include "engine/input/LoadedInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/base/MessageText.h"
#include "engine/input/LoadInputFile.h"
#include "engine/sys/FullIo.h"

namespace tessimor {
namespace {

EngineError InputError(std::string_view action, const std::string& path, std::string_view reason) {
    return FileError(EngineError::Kind::InputFailed, action, path, reason);
}

}  // namespace

Expected<LoadedInput> LoadedInput::Open(const std::string& path, Outcome& outcome,
                                        SystemCalls& calls) {
    // Non-blocking, so that opening a pipe without a writer cannot hang.
    const int fd = calls.Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd < 0) {
        return InputError("open", path, std::strerror(errno));
    }
    // Made right after the open so the descriptor belongs to `input` and goes with it on each
    // failing return below.
    LoadedInput input(fd, path, calls);
    struct stat st {};
    if (calls.Fstat(fd, &st) != 0) {
        return InputError("read", path, std::strerror(errno));
    }
    if (std::optional<EngineError> refused = RefuseIrregularFile(st, path)) {
        return *std::move(refused);
    }
    (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // A negative size is taken as 0, so such a file is reported as Empty.
    input.size_ = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    input.knownSize_ = st.st_size;
    input.knownModified_ = st.st_mtim;
    outcome = input.size_ == 0 ? Outcome::Empty : Outcome::Loaded;
    return input;
}

Expected<std::size_t> LoadedInput::ReadAt(std::uint64_t offset, char* into,
                                          std::size_t capacity) const {
    if (offset >= size_) {
        return std::size_t{0};
    }
    // Cut at the loaded length: with size_ 100, offset 90 and capacity 50, only 10 bytes are read.
    if (capacity > size_ - offset) {
        capacity = static_cast<std::size_t>(size_ - offset);
    }
    const IoResult read = ReadFully(
        [&](char* to, std::size_t n, std::size_t done) {
            // Positioned reads at the offset plus what is already read, so the descriptor's own
            // offset never moves.
            return calls_->Pread(fd_.get(), to, n, static_cast<off_t>(offset + done));
        },
        into, capacity);
    if (read.err != 0) {
        return InputError("read", name_, std::strerror(read.err));
    }
    if (read.done < capacity) {
        return InputError("read", name_, Gettext("the file became shorter while it was read"));
    }
    return read.done;
}

InputStream LoadedInput::Stream() const {
    return InputStream::FromLoaded(fd_.get(), name_, size_, *calls_);
}

bool LoadedInput::ChangedInPlace() const {
    struct stat st {};
    if (calls_->Fstat(fd_.get(), &st) != 0) {
        // When the file's state cannot be read, it is reported as changed.
        return true;
    }
    return st.st_size != knownSize_ || st.st_mtim.tv_sec != knownModified_.tv_sec ||
           st.st_mtim.tv_nsec != knownModified_.tv_nsec;
}

void LoadedInput::AcceptCurrentState() {
    struct stat st {};
    // On a failing fstat, the known state is left as it was.
    if (calls_->Fstat(fd_.get(), &st) == 0) {
        knownSize_ = st.st_size;
        knownModified_ = st.st_mtim;
    }
}

}  // namespace tessimor
