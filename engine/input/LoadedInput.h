#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

#include "engine/base/Expected.h"
#include "engine/input/InputStream.h"
#include "engine/sys/Descriptor.h"
#include "engine/sys/SystemCalls.h"

namespace tessimor {

// A loaded input file: the file kept open, never copied into memory. The open descriptor is the
// loaded text: a file later replaced by a rename, or deleted, still reads as it was loaded, and
// only the first size() bytes (the size at the load) are ever read, so output appended to the
// file itself is not read back. A file changed in place (written through its own name) no
// longer reads as loaded; ChangedInPlace tells it by its size and modification time.
class LoadedInput {
  public:
    // What Open found.
    enum class Outcome {
        Loaded,  // a regular file with data, kept open
        Empty,   // a regular file with no bytes; nothing is kept open
    };

    // Opens `path` for reading and keeps it open. Fails with InputFailed ("cannot open/read
    // '<path>': <reason>") when the path cannot be opened, or names a folder, a named pipe, a
    // device or a socket ("it is a named pipe, not a regular file": such a file may never end).
    // `calls` must outlive the object; reads go through it.
    [[nodiscard]] static Expected<LoadedInput> Open(const std::string& path, Outcome& outcome,
                                                    SystemCalls& calls = RealSystemCalls());

    LoadedInput(LoadedInput&&) noexcept = default;
    LoadedInput& operator=(LoadedInput&&) noexcept = default;

    // The loaded length: the file's size at the load.
    [[nodiscard]] std::uint64_t size() const { return size_; }
    [[nodiscard]] const std::string& name() const { return name_; }

    // Reads up to `capacity` bytes of the loaded text at `offset` into `into` (fewer only at the
    // loaded length). Fails with InputFailed on a read error, or when the file ends before the
    // loaded length ("the file became shorter while it was read").
    [[nodiscard]] Expected<std::size_t> ReadAt(std::uint64_t offset, char* into,
                                               std::size_t capacity) const;
    // A stream of the whole loaded text, for a run; several may read at once. It must not
    // outlive this object.
    [[nodiscard]] InputStream Stream() const;

    // Whether the open file's size or modification time differ from what they were at the load
    // (or at the last Accept). A failing fstat counts as a change.
    [[nodiscard]] bool ChangedInPlace() const;
    // Takes the file's size and modification time as they are now as its known state (after a
    // run of the program's own appended to it); the loaded length stays.
    void AcceptCurrentState();

  private:
    LoadedInput(int fd, std::string name, SystemCalls& calls) noexcept
        : fd_(fd, calls), name_(std::move(name)), calls_(&calls) {}

    Descriptor fd_;  // only read from: its close has nothing to report
    std::string name_;
    SystemCalls* calls_;
    std::uint64_t size_ = 0;
    off_t knownSize_ = 0;
    timespec knownModified_{};
};

}  // namespace tessimor
