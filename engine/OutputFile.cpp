/*
 * Opens, writes, commits and abandons a merge run's output so that a failed run leaves the
 * destination as it was. Open takes one of three routes. Append mode opens the file, or creates it
 * if missing, and records its length. A non-regular target is truncated and written directly. A
 * regular or missing target gets a temporary file beside it. Write sends bytes through WriteAll,
 * and Commit closes the descriptor and renames any temporary over the target. Abandon undoes the
 * run once, and the destructor calls it when nothing was committed.
 */
#include "engine/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/FdOutput.h"

namespace tessimor {
namespace {

EngineError OutputError(std::string_view action, const std::string& path, int err) {
    // The reason is strerror's text for the errno passed in.
    return FileError(EngineError::Kind::OutputFailed, action, path, std::strerror(err));
}

// The file a path finally names: a symbolic link's resolved target, otherwise the path itself.
std::string ResolveTarget(const std::string& path) {
    struct stat st {};
    // Only a link is resolved; if realpath fails, for example for a dangling link, the given path
    // is kept.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            std::string resolved(real);
            std::free(real);
            return resolved;
        }
    }
    return path;
}

// Creates a new, empty temporary file beside `target`; returns its descriptor and sets `temp`,
// or -1 with errno set.
int CreateTempBeside(const std::string& target, std::string& temp) {
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    // The counter is shared by every call in the process, and the pid separates processes; for
    // example, "/d/out.txt" first gives "/d/.out.txt.<pid>-1.tmp".
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder + "." + base + "." + std::to_string(::getpid()) + "-" +
               std::to_string(++counter) + ".tmp";
        // O_EXCL makes a taken name fail with EEXIST, which moves on to the next counter value;
        // any other error ends the search.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    // After 100 taken names, the failure is reported as EEXIST.
    errno = EEXIST;
    return -1;
}

}  // namespace

Expected<OutputFile> OutputFile::Open(const std::string& path, bool append) {
    OutputFile file;
    file.path_ = path;
    file.append_ = append;
    struct stat st {};

    if (append) {
        file.regular_ = false;  // nothing to cut back until the file's length is known
        file.fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        // Only a missing file is created, and O_EXCL ensures created_ is set only when this run
        // made it.
        if (file.fd_ < 0 && errno == ENOENT) {
            file.fd_ =
                ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            file.created_ = file.fd_ >= 0;
        }
        if (file.fd_ < 0) {
            return OutputError("open", path, errno);
        }
        if (::fstat(file.fd_, &st) != 0) {
            return OutputError("open", path, errno);
        }
        file.regular_ = S_ISREG(st.st_mode);
        // Abandon cuts the file back to this length.
        file.originalSize_ = st.st_size;
        return file;
    }

    file.target_ = ResolveTarget(path);
    // A missing target simply counts as not existing.
    const bool exists = ::stat(file.target_.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a pipe cannot be replaced; write it directly.
        file.regular_ = false;
        file.fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (file.fd_ < 0) {
            return OutputError("open", path, errno);
        }
        return file;
    }
    // Renaming would replace a file that could not be written in place: refuse as writing would.
    if (exists && ::access(file.target_.c_str(), W_OK) != 0) {
        return OutputError("open", path, errno);
    }
    // The temporary sits in the target's folder so that rename stays on one file system.
    file.fd_ = CreateTempBeside(file.target_, file.tempPath_);
    if (file.fd_ < 0) {
        // errno is saved before the fallback open can change it.
        const int err = errno;
        file.tempPath_.clear();
        if (exists && (err == EACCES || err == EPERM)) {
            // The folder takes no new file but the target is writable: write it in place.
            file.fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (file.fd_ >= 0) {
                return file;
            }
        }
        // When the fallback open was tried, its errno is reported; otherwise the temporary's errno
        // is.
        return OutputError("open", path, exists ? errno : err);
    }
    if (exists) {
        // The replacement keeps the target's owner where we may set it, and its permissions.
        (void)::fchown(file.fd_, st.st_uid, st.st_gid);
        // The 07777 mask keeps the permission, setuid, setgid and sticky bits but drops the file
        // type.
        if (::fchmod(file.fd_, st.st_mode & 07777) != 0) {
            return OutputError("open", path, errno);
        }
    }
    return file;
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : path_(std::move(other.path_)),
      target_(std::move(other.target_)),
      tempPath_(std::move(other.tempPath_)),
      fd_(other.fd_),
      append_(other.append_),
      created_(other.created_),
      originalSize_(other.originalSize_),
      regular_(other.regular_),
      finished_(other.finished_) {
    // The moved-from object is left finished, with no descriptor or temporary, so its destructor
    // does nothing.
    other.fd_ = -1;
    other.tempPath_.clear();
    other.finished_ = true;
}

OutputFile::~OutputFile() {
    if (!finished_) {
        Abandon();
    }
}

Status OutputFile::Write(std::string_view bytes) {
    if (const int err = WriteAll(fd_, bytes); err != 0) {
        return OutputError("write", path_, err);
    }
    return {};
}

Status OutputFile::Commit() {
    const int fd = fd_;
    // fd_ is cleared first so that Abandon, after a failed close, does not close it again.
    fd_ = -1;
    // EINTR from close is treated as success.
    if (::close(fd) != 0 && errno != EINTR) {
        const int err = errno;
        Abandon();
        return OutputError("close", path_, err);
    }
    if (!tempPath_.empty()) {
        // rename replaces the target in one step; if it fails, Abandon removes the temporary.
        if (::rename(tempPath_.c_str(), target_.c_str()) != 0) {
            const int err = errno;
            Abandon();
            return OutputError("replace", path_, err);
        }
        tempPath_.clear();
    }
    finished_ = true;
    return {};
}

void OutputFile::Abandon() noexcept {
    if (finished_) {
        return;
    }
    // Marking the file finished first makes a second call do nothing.
    finished_ = true;
    // After a failed close in Commit, fd_ is -1, so an appended file is then cut back by its path.
    if (append_ && regular_) {
        if (created_) {
            (void)::unlink(path_.c_str());
        } else if (fd_ >= 0) {
            (void)::ftruncate(fd_, originalSize_);
        } else {
            (void)::truncate(path_.c_str(), originalSize_);
        }
    }
    if (fd_ >= 0) {
        (void)::close(fd_);
        fd_ = -1;
    }
    // Removing the temporary leaves the target untouched.
    if (!tempPath_.empty()) {
        (void)::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

}  // namespace tessimor
