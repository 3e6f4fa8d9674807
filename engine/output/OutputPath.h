#pragma once

#include <sys/stat.h>

#include <string>

#include "engine/base/EngineError.h"
#include "engine/base/Expected.h"

namespace tessimor {

// Where an output path leads, found the way the kernel's own open would find it.
struct OutputTarget {
    // The file finally named: the path itself, or the end of its symbolic links (which need not
    // exist yet: a dangling link's target is where a new file goes).
    std::string path;
    // When the path names one of this process's open descriptors (/dev/stdout, /dev/stderr,
    // /dev/fd/N, /proc/self/fd/N), that descriptor; else -1.
    int descriptor = -1;
};

// Follows the symbolic links at the end of `path` into `target`. A link that lies in a sticky
// folder others may write (such as /tmp) is followed only when it belongs to this user or to
// the folder's owner, as the kernel's protected_symlinks rule has it, so a link another user
// planted there leads nowhere. Returns 0, or the errno to report: EACCES for a refused link,
// ELOOP for too many links, or what lstat or readlink gave.
[[nodiscard]] int ResolveOutputTarget(const std::string& path, OutputTarget& target);

// The folder that holds `path` ("." for a bare name).
[[nodiscard]] std::string FolderOf(const std::string& path);

// Whether writing our data into `file`, which lies in `folder`, would put it into another
// user's file in a shared sticky folder: the file belongs neither to this user nor to the
// folder's owner, and the folder is sticky and writable by others (a regular file: by others or
// by its group; a named pipe: by others), the cases the kernel's protected_regular=2 and
// protected_fifos=1 refuse.
[[nodiscard]] bool IsOthersFileInSharedFolder(const struct stat& file, const struct stat& folder);

// The refusals of an output target, each with the message that names `path` (the path as the
// user gave it).
// Fails with "cannot open '<path>': Permission denied" when `file`, in `folder`, is another
// user's file in a shared sticky folder (IsOthersFileInSharedFolder), or with the reason the
// folder cannot be looked at.
[[nodiscard]] Status RefuseOthersFile(const struct stat& file, const std::string& folder,
                                      const std::string& path);
// Whether `mode` is a named pipe, a device or a socket: a target written directly, never
// replaced, and refused where a run cannot wait (OutputOpenOptions::refuseSpecialFiles).
[[nodiscard]] bool IsSpecialFile(mode_t mode);
// The OutputFailed failure "cannot write '<path>': it is a named pipe (a device, a socket), not
// a regular file".
[[nodiscard]] EngineError NotRegularError(const std::string& path, mode_t mode);
// The OutputFailed failure "cannot <action> '<path>': <strerror(err)>".
[[nodiscard]] EngineError OutputError(std::string_view action, const std::string& path, int err);

}  // namespace tessimor
