#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <cstddef>

namespace tessimor {

// The file system calls through which OutputFile makes, writes, locks and replaces its file, and
// through which a loaded input (LoadedInput) is read.
// Each member makes the one system call its name says and returns what that call returns, with
// errno set on failure. Tests derive from this class to make chosen calls fail.
class SystemCalls {
  public:
    virtual ~SystemCalls() = default;

    virtual int Open(const char* path, int flags, mode_t mode);
    virtual int Stat(const char* path, struct stat* st);
    virtual int Fstat(int fd, struct stat* st);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual ssize_t Writev(int fd, const iovec* parts, int count);
    virtual ssize_t Pread(int fd, void* into, std::size_t size, off_t offset);
    virtual int Ftruncate(int fd, off_t length);
    virtual int Fdatasync(int fd);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Dup(int fd);
    // fcntl(2) F_OFD_SETLKW (`wait`) or F_OFD_SETLK with a write lock on the whole file: an open
    // file description lock, which needs a descriptor open for writing.
    virtual int WriteLock(int fd, bool wait);
    virtual int Fchmod(int fd, mode_t mode);
    virtual int Fchown(int fd, uid_t owner, gid_t group);
    virtual ssize_t Fgetxattr(int fd, const char* name, void* value, std::size_t size);
    virtual int Fsetxattr(int fd, const char* name, const void* value, std::size_t size);
    virtual ssize_t Flistxattr(int fd, char* list, std::size_t size);
    virtual int Fremovexattr(int fd, const char* name);
    // linkat(2) following a symbolic link `from` (so "/proc/self/fd/N" names the open file).
    virtual int Link(const char* from, const char* to);
    virtual int Rename(const char* from, const char* to);
    // renameat2(2) with RENAME_NOREPLACE: fails with EEXIST when `to` exists.
    virtual int RenameNoReplace(const char* from, const char* to);
    virtual int Unlink(const char* path);
};

// The real system calls, shared by every OutputFile that is not given others.
[[nodiscard]] SystemCalls& RealSystemCalls();

}  // namespace tessimor
