/*
 * Each SystemCalls method forwards one POSIX call with its arguments unchanged and returns that
 * call's result, leaving errno as the call set it. RealSystemCalls hands every caller the same
 * instance, so file code reaches the system through a SystemCalls object rather than directly.
 */
#include "engine/SystemCalls.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

namespace tessimor {

int SystemCalls::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
int SystemCalls::Stat(const char* path, struct stat* st) {
    return ::stat(path, st);
}
int SystemCalls::Fstat(int fd, struct stat* st) {
    return ::fstat(fd, st);
}
ssize_t SystemCalls::Write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}
int SystemCalls::Ftruncate(int fd, off_t length) {
    return ::ftruncate(fd, length);
}
int SystemCalls::Fdatasync(int fd) {
    return ::fdatasync(fd);
}
int SystemCalls::Fsync(int fd) {
    return ::fsync(fd);
}
int SystemCalls::Close(int fd) {
    return ::close(fd);
}
int SystemCalls::Dup(int fd) {
    // F_DUPFD_CLOEXEC gives the lowest free descriptor at or above 0, like dup, but marked
    // close-on-exec, so a started program does not inherit the copy.
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}
int SystemCalls::Flock(int fd, int operation) {
    return ::flock(fd, operation);
}
int SystemCalls::Fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}
int SystemCalls::Fchown(int fd, uid_t owner, gid_t group) {
    return ::fchown(fd, owner, group);
}
int SystemCalls::Link(const char* from, const char* to) {
    // With AT_SYMLINK_FOLLOW, a `from` that is a symbolic link gets the new name on its target,
    // not on the link; both paths resolve from the working folder.
    return ::linkat(AT_FDCWD, from, AT_FDCWD, to, AT_SYMLINK_FOLLOW);
}
int SystemCalls::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}
int SystemCalls::RenameNoReplace(const char* from, const char* to) {
    // RENAME_NOREPLACE makes the rename fail with EEXIST instead of replacing an existing `to`.
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}
int SystemCalls::Unlink(const char* path) {
    return ::unlink(path);
}

SystemCalls& RealSystemCalls() {
    // A function-local static is built once, on the first call, with initialization that is
    // thread-safe.
    static SystemCalls calls;
    return calls;
}

}  // namespace tessimor
