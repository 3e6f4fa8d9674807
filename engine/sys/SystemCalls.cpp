/*
 * Forwards each member to the system call of its name, returning that result with errno as the
 * call left it; only fixed extra arguments are added.
 */
#include "engine/sys/SystemCalls.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/xattr.h>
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
ssize_t SystemCalls::Writev(int fd, const iovec* parts, int count) {
    return ::writev(fd, parts, count);
}
ssize_t SystemCalls::Pread(int fd, void* into, std::size_t size, off_t offset) {
    return ::pread(fd, into, size, offset);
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
    // F_DUPFD_CLOEXEC with a floor of 0 gives the lowest free descriptor, with close-on-exec set
    // on the copy.
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}
int SystemCalls::WriteLock(int fd, bool wait) {
    // Zeroed, the lock starts at offset 0 with length 0, which covers the whole file however far
    // it grows; l_pid stays 0 as these locks require.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // Without `wait`, a conflicting lock held through another open description makes the call fail
    // at once instead of blocking.
    return ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
}
int SystemCalls::Fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}
int SystemCalls::Fchown(int fd, uid_t owner, gid_t group) {
    return ::fchown(fd, owner, group);
}
ssize_t SystemCalls::Fgetxattr(int fd, const char* name, void* value, std::size_t size) {
    return ::fgetxattr(fd, name, value, size);
}
int SystemCalls::Fsetxattr(int fd, const char* name, const void* value, std::size_t size) {
    // Flags 0 create the attribute or replace the one already there.
    return ::fsetxattr(fd, name, value, size, 0);
}
ssize_t SystemCalls::Flistxattr(int fd, char* list, std::size_t size) {
    return ::flistxattr(fd, list, size);
}
int SystemCalls::Fremovexattr(int fd, const char* name) {
    return ::fremovexattr(fd, name);
}
int SystemCalls::Link(const char* from, const char* to) {
    return ::linkat(AT_FDCWD, from, AT_FDCWD, to, AT_SYMLINK_FOLLOW);
}
int SystemCalls::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}
int SystemCalls::RenameNoReplace(const char* from, const char* to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}
int SystemCalls::Unlink(const char* path) {
    return ::unlink(path);
}

SystemCalls& RealSystemCalls() {
    // Made on the first call, with thread-safe initialisation, and then the one object every
    // caller shares.
    static SystemCalls calls;
    return calls;
}

}  // namespace tessimor
