/*
 * Decides where an output path really leads and which targets to refuse before writing.
 * ResolveOutputTarget walks the path's trailing symbolic links one hop at a time. It stops at a
 * name of one of this process's own descriptors, found by DescriptorNamedBy, or at the first path
 * that is not a link. It refuses a link owned by someone else in a sticky, other-writable folder.
 * IsOthersFileInSharedFolder and RefuseOthersFile apply the same owner test to the file finally
 * reached, while OutputError and NotRegularError word the failures.
 */
#include "engine/output/OutputPath.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/base/MessageText.h"

namespace tessimor {
namespace {

// True only when the folder has the sticky bit and at least one bit of `writableBy`; given both
// S_IWOTH and S_IWGRP, either one suffices.
bool IsStickyShared(const struct stat& folder, mode_t writableBy) {
    return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & writableBy) != 0;
}

// The descriptor number when `path` lies in this process's descriptor folder (/proc/self/fd,
// which /dev/fd and the links /dev/stdout and /dev/stderr lead to), else -1.
int DescriptorNamedBy(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // The last component must be non-empty and at most nine characters, so the digits parsed below
    // stay under 10^9 and cannot overflow int; "/dev/fd/12" gives slash 7 and size 10, a
    // difference of 3.
    if (slash == std::string::npos || slash + 1 == path.size() || path.size() - slash > 10) {
        return -1;
    }
    int number = 0;
    for (std::size_t i = slash + 1; i < path.size(); ++i) {
        if (path[i] < '0' || path[i] > '9') {
            return -1;
        }
        number = number * 10 + (path[i] - '0');
    }
    struct stat folder {};
    struct stat own {};
    // The folder is compared by device and inode rather than by name, so /dev/fd, which reaches
    // /proc/self/fd through a link, matches too.
    if (::stat(FolderOf(path).c_str(), &folder) != 0 || ::stat("/proc/self/fd", &own) != 0 ||
        folder.st_dev != own.st_dev || folder.st_ino != own.st_ino) {
        return -1;
    }
    return number;
}

}  // namespace

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsOthersFileInSharedFolder(const struct stat& file, const struct stat& folder) {
    const uid_t me = ::geteuid();
    if (file.st_uid == me || file.st_uid == folder.st_uid) {
        return false;
    }
    if (S_ISREG(file.st_mode)) {
        return IsStickyShared(folder, S_IWOTH | S_IWGRP);
    }
    if (S_ISFIFO(file.st_mode)) {
        return IsStickyShared(folder, S_IWOTH);
    }
    return false;
}

int ResolveOutputTarget(const std::string& path, OutputTarget& target) {
    target.path = path;
    target.descriptor = -1;
    // Each pass follows one link; after 40 hops the walk gives up with ELOOP.
    for (int hops = 0; hops < 40; ++hops) {
        if (const int fd = DescriptorNamedBy(target.path); fd >= 0) {
            target.descriptor = fd;
            return 0;
        }
        struct stat st {};
        if (::lstat(target.path.c_str(), &st) != 0) {
            // A missing file ends the walk without error: the path, or a dangling link's target,
            // is where a new file will be made.
            return errno == ENOENT ? 0 : errno;
        }
        if (!S_ISLNK(st.st_mode)) {
            return 0;
        }
        struct stat folder {};
        if (::stat(FolderOf(target.path).c_str(), &folder) != 0) {
            return errno;
        }
        if (IsStickyShared(folder, S_IWOTH) && st.st_uid != ::geteuid() &&
            st.st_uid != folder.st_uid) {
            return EACCES;  // another user's link in a shared folder
        }
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(target.path.c_str(), buffer, sizeof buffer);
        if (length < 0) {
            return errno;
        }
        if (length == 0) {
            return ENOENT;
        }
        std::string next(buffer, static_cast<std::size_t>(length));
        const std::size_t slash = target.path.rfind('/');
        // A relative target is read against the link's own folder, so the link "out/a" holding "b"
        // leads to "out/b". When the link's path has no slash, the target stays as it is, relative
        // to the current folder.
        if (next.front() != '/' && slash != std::string::npos) {
            next = target.path.substr(0, slash + 1) + next;
        }
        target.path = std::move(next);
    }
    return ELOOP;
}

EngineError OutputError(std::string_view action, const std::string& path, int err) {
    EngineError error =
        FileError(EngineError::Kind::OutputFailed, action, path, std::strerror(err));
    error.systemError = err;
    return error;
}

Status RefuseOthersFile(const struct stat& file, const std::string& folder,
                        const std::string& path) {
    struct stat holder {};
    if (::stat(folder.c_str(), &holder) != 0) {
        return OutputError("open", path, errno);
    }
    if (IsOthersFileInSharedFolder(file, holder)) {
        return OutputError("open", path, EACCES);
    }
    return {};
}

bool IsSpecialFile(mode_t mode) {
    return S_ISFIFO(mode) || S_ISCHR(mode) || S_ISBLK(mode) || S_ISSOCK(mode);
}

EngineError NotRegularError(const std::string& path, mode_t mode) {
    const char* why = S_ISFIFO(mode)   ? Gettext("it is a named pipe, not a regular file")
                      : S_ISSOCK(mode) ? Gettext("it is a socket, not a regular file")
                                       : Gettext("it is a device, not a regular file");
    return FileError(EngineError::Kind::OutputFailed, "write", path, why);
}

}  // namespace tessimor
