#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/EngineError.h"
#include "engine/base/Expected.h"
#include "engine/base/InputBuffer.h"

namespace tessimor {

// The largest input: its length is a signed 32-bit count.
inline constexpr std::int64_t kMaxInputLength = 2147483647;

// What a successful load found.
enum class LoadOutcome {
    Loaded,  // the buffer holds every byte of the file
    Empty,   // the file has no bytes; the buffer is empty
};

// Nothing when `st` describes a regular file, which can be loaded; otherwise the InputFailed
// error for `path`: a folder ("cannot read '<path>': Is a directory"), a named pipe, a socket or
// a device ("it is a named pipe, not a regular file": such a file may never end).
[[nodiscard]] std::optional<EngineError> RefuseIrregularFile(const struct stat& st,
                                                             const std::string& path);

// Reads the whole file `path` as raw bytes into `buffer`, which is released first (so two big
// inputs are never held at once). A regular file is read exactly to the size it had when opened.
// Fails with InputFailed ("cannot open/read '<path>': <reason>") when the file cannot be opened
// or read, is a folder, a named pipe, a device or a socket ("it is a named pipe, not a regular
// file": such a file may never end), or shrinks while it is read, and
// with InputTooLarge when it holds more than 2147483647 bytes (read no further). The file is
// always closed before returning; after a failure the buffer is empty.
[[nodiscard]] Expected<LoadOutcome> LoadInputFile(const std::string& path, InputBuffer& buffer);

// Reads the open descriptor `fd` to its end into `buffer` (released first), with the same limit
// and failures as LoadInputFile; `name` stands for the path in messages. Does not close `fd`.
[[nodiscard]] Expected<LoadOutcome> LoadInputStream(int fd, const std::string& name,
                                                    InputBuffer& buffer);

}  // namespace tessimor
