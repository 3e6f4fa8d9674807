#include "engine/output/OutputFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/run/InterruptCleanup.h"
#include "engine/base/MessageText.h"
#include "engine/output/OutputPath.h"
#include "engine/output/ReplacementMetadata.h"
#include "engine/sys/SystemCalls.h"

namespace tessimor {
namespace {

EngineError OutputError(std::string_view action, const std::string& path, int err) {
    EngineError error =
        FileError(EngineError::Kind::OutputFailed, action, path, std::strerror(err));
    error.systemError = err;
    return error;
}

bool IsSpecial(mode_t mode) {
    return S_ISFIFO(mode) || S_ISCHR(mode) || S_ISBLK(mode) || S_ISSOCK(mode);
}

EngineError NotRegular(const std::string& path, mode_t mode) {
    const char* why = S_ISFIFO(mode)   ? Gettext("it is a named pipe, not a regular file")
                      : S_ISSOCK(mode) ? Gettext("it is a socket, not a regular file")
                                       : Gettext("it is a device, not a regular file");
    return FileError(EngineError::Kind::OutputFailed, "write", path, why);
}

// The folder as the user knows it, for messages.
std::string FolderForMessage(const std::string& folder) {
    if (char* real = ::realpath(folder.c_str(), nullptr)) {
        std::string resolved(real);
        std::free(real);
        return resolved;
    }
    return folder;
}

// Files without a name can be given one only through /proc/self/fd.
bool UnnamedFilesWork() {
    static const bool works = ::access("/proc/self/fd", X_OK) == 0;
    return works;
}

std::string FdPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A lock another process holds (EAGAIN, or EACCES as POSIX also allows).
bool HeldByAnother(int err) {
    return err == EAGAIN || err == EACCES;
}

// File systems that keep no locks, and kernels without open file description locks.
bool LocksUnsupported(int err) {
    return err == ENOLCK || err == EOPNOTSUPP || err == EINVAL || err == ENOSYS;
}

}  // namespace

Expected<OutputFile> OutputFile::Open(const std::string& path, bool append,
                                      const OutputOpenOptions& options) {
    OutputFile file;
    file.calls_ = options.calls != nullptr ? options.calls : &RealSystemCalls();
    file.options_ = options;
    file.path_ = path;
    bool waited = false;
    Status opened = append ? file.OpenAppend(options, waited) : file.OpenNew(options, waited);
    if (!opened) {
        file.Undo();
        return opened.error();
    }
    return file;
}

Status OutputFile::Resolve(const OutputOpenOptions& options, bool& descriptor) {
    OutputTarget resolved;
    if (const int err = ResolveOutputTarget(path_, resolved); err != 0) {
        return OutputError("open", path_, err);
    }
    descriptor = resolved.descriptor >= 0;
    if (!descriptor) {
        target_ = std::move(resolved.path);
        folder_ = FolderOf(target_);
        return {};
    }
    // One of this process's descriptors: written through as it stands, at its offset (or
    // appending, when it was opened so), never truncated or replaced.
    const int flags = ::fcntl(resolved.descriptor, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
        return OutputError("open", path_, flags < 0 ? errno : EBADF);
    }
    struct stat st {};
    if (calls_->Fstat(resolved.descriptor, &st) != 0) {
        return OutputError("open", path_, errno);
    }
    if (options.refuseSpecialFiles && IsSpecial(st.st_mode)) {
        return NotRegular(path_, st.st_mode);
    }
    fd_ = calls_->Dup(resolved.descriptor);
    if (fd_ < 0) {
        return OutputError("open", path_, errno);
    }
    mode_ = Mode::Direct;
    descriptor_ = true;
    return {};
}

Status OutputFile::RefuseOthersFile(const struct stat& file) const {
    struct stat folder {};
    if (::stat(folder_.c_str(), &folder) != 0) {
        return OutputError("open", path_, errno);
    }
    if (IsOthersFileInSharedFolder(file, folder)) {
        return OutputError("open", path_, EACCES);
    }
    return {};
}

Status OutputFile::RefuseOthersFile(int fd) const {
    struct stat st {};
    if (calls_->Fstat(fd, &st) != 0) {
        return OutputError("open", path_, errno);
    }
    return RefuseOthersFile(st);
}

Status OutputFile::OpenNew(const OutputOpenOptions& options, bool& waited) {
    bool descriptor = false;
    if (Status resolved = Resolve(options, descriptor); !resolved || descriptor) {
        return resolved;
    }
    struct stat held {};
    for (;;) {
        struct stat st {};
        if (calls_->Stat(target_.c_str(), &st) == 0) {
            exists_ = true;
        } else if (errno == ENOENT) {
            exists_ = false;
            break;
        } else {
            return OutputError("open", path_, errno);
        }
        if (Status mine = RefuseOthersFile(st); !mine) {
            return mine;
        }
        if (!S_ISREG(st.st_mode)) {
            if (options.refuseSpecialFiles && IsSpecial(st.st_mode)) {
                return NotRegular(path_, st.st_mode);
            }
            // A device or a pipe cannot be replaced; it is written directly.
            mode_ = Mode::Direct;
            fd_ = calls_->Open(target_.c_str(),
                               O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0);
            if (fd_ < 0) {
                return OutputError("open", path_, errno);
            }
            return RefuseOthersFile(fd_);  // the same rule for what was opened
        }
        // Opening the target for writing both checks that it may be written, as writing it in
        // place would, and gives the descriptor that holds the lock for the run.
        lockFd_ = calls_->Open(target_.c_str(),
                               O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0);
        if (lockFd_ < 0) {
            if (errno == ENOENT) {
                continue;  // removed meanwhile
            }
            return OutputError("open", path_, errno);
        }
        if (Status locked = Lock(lockFd_, options, waited); !locked) {
            return locked;
        }
        // While this run waited, another may have replaced the file: lock the one there now.
        struct stat now {};
        if (calls_->Fstat(lockFd_, &held) != 0) {
            return OutputError("open", path_, errno);
        }
        if (calls_->Stat(target_.c_str(), &now) != 0 && errno != ENOENT) {
            return OutputError("open", path_, errno);
        }
        if (S_ISREG(held.st_mode) && SameFile(held, now)) {
            if (Status mine = RefuseOthersFile(held); !mine) {
                return mine;
            }
            break;
        }
        (void)calls_->Close(lockFd_);
        lockFd_ = -1;
    }
    if (Status made = CreateBeside(); !made) {
        return made;
    }
    if (exists_) {
        MetadataFailure failure;
        if (!KeepMetadata(*calls_, lockFd_, held, fd_, failure)) {
            return OutputError(failure.step, path_, failure.err);
        }
    }
    return {};
}

Status OutputFile::CreateBeside() {
    int err = 0;
    if (UnnamedFilesWork()) {
        fd_ = calls_->Open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            mode_ = Mode::Unnamed;
            return {};
        }
        err = errno;
    }
    // File systems without unnamed files answer EOPNOTSUPP (EISDIR or EINVAL on old kernels);
    // a hidden named file takes its place. Any other failure would fail that file the same way.
    if (err == 0 || err == EOPNOTSUPP || err == EISDIR || err == EINVAL) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            InterruptCleanup::Deferral deferred;
            const std::string name = NewNameBeside();
            fd_ = calls_->Open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                               0666);
            if (fd_ >= 0) {
                mode_ = Mode::Named;
                tempName_ = name;
                tempStep_ = InterruptCleanup::AddRemoval(name);
                return {};
            }
            err = errno;
            if (err != EEXIST) {
                break;
            }
        }
    }
    if (!exists_) {
        return OutputError("open", path_, err);
    }
    // Writing the existing file in place could not be undone: refuse before anything is written.
    return FileError(EngineError::Kind::OutputFailed, "replace", path_,
                     FormatMessage(Gettext("no temporary file can be made in the folder '%1': %2"),
                                   {FolderForMessage(folder_), std::strerror(err)}));
}

Status OutputFile::Lock(int fd, const OutputOpenOptions& options, bool& waited) {
    for (;;) {
        if (calls_->WriteLock(fd, false) == 0) {
            return {};
        }
        const int err = errno;
        if (err == EINTR) {
            continue;
        }
        if (LocksUnsupported(err)) {
            return {};  // a file system without locks: the run goes on without one
        }
        if (!HeldByAnother(err)) {
            return OutputError("lock", path_, err);
        }
        if (options.lock == LockPolicy::Fail) {
            return EngineError{
                EngineError::Kind::OutputBusy,
                FormatMessage(Gettext("%1 is being written by another run"), {path_}), path_};
        }
        if (!waited) {
            waited = true;
            if (options.onWait) {
                options.onWait();
            }
        }
        while (calls_->WriteLock(fd, true) != 0) {
            if (errno != EINTR) {
                return OutputError("lock", path_, errno);
            }
        }
        return {};
    }
}

Status OutputFile::OpenAppend(const OutputOpenOptions& options, bool& waited) {
    const int nonBlocking = options.refuseSpecialFiles ? O_NONBLOCK : 0;
    // The target found is no link, so it is opened without following one: a link that appears
    // there meanwhile (ELOOP) or a file made meanwhile (EEXIST) sends the search round again.
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | nonBlocking;
    for (int attempt = 0;; ++attempt) {
        bool descriptor = false;
        if (Status resolved = Resolve(options, descriptor); !resolved || descriptor) {
            return resolved;
        }
        mode_ = Mode::Append;
        struct stat st {};
        if (calls_->Stat(target_.c_str(), &st) == 0) {
            if (options.refuseSpecialFiles && IsSpecial(st.st_mode)) {
                return NotRegular(path_, st.st_mode);
            }
            if (Status mine = RefuseOthersFile(st); !mine) {
                return mine;
            }
        } else if (errno != ENOENT) {
            return OutputError("open", path_, errno);
        }
        created_ = false;
        fd_ = calls_->Open(target_.c_str(), flags, 0);
        if (fd_ < 0 && errno == ENOENT) {
            InterruptCleanup::Deferral deferred;
            fd_ = calls_->Open(target_.c_str(), flags | O_CREAT | O_EXCL, 0666);
            if (fd_ >= 0) {
                created_ = true;
                appendStep_ = InterruptCleanup::AddCutBack(fd_, 0, true, target_);
            }
        }
        if (fd_ < 0 && (errno == EEXIST || errno == ELOOP) && attempt < 100) {
            continue;  // made, or replaced by a link, meanwhile
        }
        if (fd_ < 0) {
            return OutputError("open", path_, errno);
        }
        if (calls_->Fstat(fd_, &st) != 0) {
            const int err = errno;
            if (created_) {
                InterruptCleanup::Remove(appendStep_);
                appendStep_ = -1;
                (void)calls_->Unlink(target_.c_str());
                created_ = false;
            }
            return OutputError("open", path_, err);
        }
        if (Status mine = created_ ? Status{} : RefuseOthersFile(st); !mine) {
            return mine;
        }
        if (!S_ISREG(st.st_mode)) {
            if (options.refuseSpecialFiles && IsSpecial(st.st_mode)) {
                return NotRegular(path_, st.st_mode);
            }
            mode_ = Mode::Direct;
            return {};
        }
        // A second descriptor keeps the lock, and the file to cut back, should closing the
        // first fail.
        lockFd_ = calls_->Dup(fd_);
        Status locked =
            lockFd_ >= 0 ? Lock(fd_, options, waited) : OutputError("open", path_, errno);
        const bool holdsLock = locked.ok();
        if (locked) {
            // Another run may have replaced or removed the file while this one waited.
            struct stat now {};
            if (calls_->Fstat(fd_, &st) != 0) {
                locked = OutputError("open", path_, errno);
            } else if (const int named = calls_->Stat(target_.c_str(), &now);
                       named == 0 && SameFile(st, now)) {
                originalSize_ = st.st_size;
                created_ = created_ && originalSize_ == 0;
                if (appendStep_ < 0) {
                    appendStep_ =
                        InterruptCleanup::AddCutBack(lockFd_, originalSize_, created_, target_);
                } else {
                    InterruptCleanup::SetCutBack(appendStep_, lockFd_, originalSize_, created_);
                }
                InterruptCleanup::SetLocked(appendStep_);
                if (nonBlocking != 0) {
                    (void)::fcntl(fd_, F_SETFL, O_APPEND);
                }
                return {};
            } else if (named != 0 && errno != ENOENT) {
                locked = OutputError("open", path_, errno);
            }
        }
        if (!locked && created_ && locked.error().kind != EngineError::Kind::OutputBusy) {
            // A file this run made goes again, unless another run has taken it up meanwhile.
            struct stat mine {};
            struct stat named {};
            const bool free = holdsLock || calls_->WriteLock(fd_, false) == 0;
            if (free && (calls_->Fstat(fd_, &mine) != 0 ||
                         (mine.st_size == 0 && calls_->Stat(target_.c_str(), &named) == 0 &&
                          SameFile(mine, named)))) {
                (void)calls_->Unlink(target_.c_str());
            }
        }
        // Otherwise the file is not this run's to remove: another run has it or it is gone.
        InterruptCleanup::Remove(appendStep_);
        appendStep_ = -1;
        created_ = false;
        (void)calls_->Close(fd_);
        (void)calls_->Close(lockFd_);
        fd_ = lockFd_ = -1;
        if (!locked) {
            return locked;
        }
    }
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : calls_(other.calls_),
      options_(std::move(other.options_)),
      path_(std::move(other.path_)),
      target_(std::move(other.target_)),
      folder_(std::move(other.folder_)),
      mode_(other.mode_),
      fd_(other.fd_),
      lockFd_(other.lockFd_),
      folderFd_(other.folderFd_),
      exists_(other.exists_),
      descriptor_(other.descriptor_),
      tempName_(std::move(other.tempName_)),
      backupName_(std::move(other.backupName_)),
      tempStep_(other.tempStep_),
      backupStep_(other.backupStep_),
      appendStep_(other.appendStep_),
      created_(other.created_),
      originalSize_(other.originalSize_),
      written_(other.written_),
      finished_(other.finished_),
      restoreFailure_(std::move(other.restoreFailure_)),
      leftover_(std::move(other.leftover_)),
      failureReported_(other.failureReported_) {
    other.fd_ = other.lockFd_ = other.folderFd_ = -1;
    other.tempName_.clear();
    other.backupName_.clear();
    other.tempStep_ = other.backupStep_ = other.appendStep_ = -1;
    other.finished_ = true;
}

OutputFile::~OutputFile() {
    Undo();
}

Status OutputFile::Write(std::string_view bytes) {
    if (finished_ || fd_ < 0) {
        return OutputError("write", path_, EBADF);
    }
    while (!bytes.empty()) {
        InterruptCleanup::SetLimit(appendStep_,
                                   originalSize_ + written_ + static_cast<off_t>(bytes.size()));
        // A file whose run a signal undoes is written only while no handler undoes it. A pipe
        // or device may wait for its reader as long as it likes: nothing of it is undone.
        const bool undoable = mode_ != Mode::Direct;
        if (undoable && !InterruptCleanup::BeginOutputWrite()) {
            return OutputError("write", path_, EINTR);  // the process ends by the signal now
        }
        const ssize_t n = calls_->Write(fd_, bytes.data(), bytes.size());
        if (undoable) {
            const int saved = errno;
            InterruptCleanup::EndOutputWrite();
            errno = saved;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Failed(OutputError("write", path_, errno));
        }
        if (n == 0) {
            return Failed(OutputError("write", path_, EIO));
        }
        written_ += n;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

Status OutputFile::Commit() {
    if (finished_) {
        return OutputError("close", path_, EBADF);
    }
    if (mode_ == Mode::Direct || mode_ == Mode::Append) {
        const int fd = fd_;
        fd_ = -1;
        if (calls_->Close(fd) != 0 && errno != EINTR) {
            return Failed(OutputError("close", path_, errno));
        }
    } else if (Status placed = exists_ ? Replace() : PlaceNew(); !placed) {
        return placed;
    }
    InterruptCleanup::Remove(appendStep_);
    appendStep_ = -1;
    finished_ = true;
    CloseAll();
    return {};
}

Status OutputFile::PlaceNew() {
    if (mode_ == Mode::Unnamed) {
        if (calls_->Link(FdPath(fd_).c_str(), target_.c_str()) != 0) {
            return errno == EEXIST ? ReplaceAfterAll()
                                   : Failed(OutputError("create", path_, errno));
        }
        const int fd = fd_;
        fd_ = -1;
        if (calls_->Close(fd) != 0 && errno != EINTR) {
            const int err = errno;
            // The file in place may be incomplete: it goes again.
            if (calls_->Unlink(target_.c_str()) != 0) {
                restoreFailure_ =
                    FormatMessage(Gettext("cannot remove '%1': %2"), {path_, std::strerror(errno)});
            }
            return Failed(OutputError("close", path_, err));
        }
        return {};
    }
    const int fd = fd_;
    fd_ = -1;
    if (calls_->Close(fd) != 0 && errno != EINTR) {
        return Failed(OutputError("close", path_, errno));
    }
    int err = 0;
    {
        InterruptCleanup::Deferral deferred;
        int renamed = calls_->RenameNoReplace(tempName_.c_str(), target_.c_str());
        if (renamed != 0 && (errno == EINVAL || errno == ENOSYS)) {
            renamed = calls_->Rename(tempName_.c_str(), target_.c_str());
        }
        if (renamed == 0) {
            InterruptCleanup::Remove(tempStep_);
            tempStep_ = -1;
            tempName_.clear();
            return {};
        }
        err = errno;
    }
    return err == EEXIST ? ReplaceAfterAll() : Failed(OutputError("create", path_, err));
}

Status OutputFile::ReplaceAfterAll() {
    // Another run made the target while this one wrote: it is replaced as an existing file,
    // under its lock.
    bool waited = false;
    lockFd_ =
        calls_->Open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0);
    if (lockFd_ < 0) {
        return Failed(OutputError("open", path_, errno));
    }
    if (Status mine = RefuseOthersFile(lockFd_); !mine) {
        return Failed(mine.error());
    }
    if (Status locked = Lock(lockFd_, options_, waited); !locked) {
        return Failed(locked.error());
    }
    exists_ = true;
    return Replace();
}

Status OutputFile::Replace() {
    if (fd_ < 0) {
        fd_ = calls_->Open(tempName_.c_str(), O_RDONLY | O_CLOEXEC, 0);
        if (fd_ < 0) {
            return Failed(OutputError("sync", path_, errno));
        }
    }
    // The new content must be on the disk before its name is: else a crash could leave the
    // target empty.
    if (calls_->Fdatasync(fd_) != 0) {
        return Failed(OutputError("sync", path_, errno));
    }
    if (mode_ == Mode::Unnamed) {
        InterruptCleanup::Deferral deferred;
        for (int attempt = 0;; ++attempt) {
            const std::string name = NewNameBeside();
            if (calls_->Link(FdPath(fd_).c_str(), name.c_str()) == 0) {
                tempName_ = name;
                tempStep_ = InterruptCleanup::AddRemoval(name);
                break;
            }
            if (errno != EEXIST || attempt == 99) {
                return Failed(OutputError("replace", path_, errno));
            }
        }
    }
    const int fd = fd_;
    fd_ = -1;
    if (calls_->Close(fd) != 0 && errno != EINTR) {
        return Failed(OutputError("close", path_, errno));
    }
    folderFd_ = calls_->Open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folderFd_ < 0) {
        return Failed(OutputError("replace", path_, errno));
    }
    {
        // A second name keeps the old content until the new name is safe on the disk.
        InterruptCleanup::Deferral deferred;
        for (int attempt = 0;; ++attempt) {
            const std::string name = NewNameBeside();
            if (calls_->Link(target_.c_str(), name.c_str()) == 0) {
                backupName_ = name;
                backupStep_ = InterruptCleanup::AddRemoval(name);
                break;
            }
            const int err = errno;
            if (err == EPERM || err == EOPNOTSUPP || err == EMLINK) {
                break;  // no hard links here: the replacement goes on without
            }
            if (err != EEXIST || attempt == 99) {
                return Failed(OutputError("replace", path_, err));
            }
        }
    }
    InterruptCleanup::Deferral deferred;
    if (calls_->Rename(tempName_.c_str(), target_.c_str()) != 0) {
        return Failed(OutputError("replace", path_, errno));
    }
    InterruptCleanup::Remove(tempStep_);
    tempStep_ = -1;
    tempName_.clear();
    if (calls_->Fsync(folderFd_) != 0) {
        const int err = errno;
        RestoreBackup();
        return Failed(FileError(EngineError::Kind::OutputFailed, "sync the folder of", path_,
                                std::strerror(err)));
    }
    if (!backupName_.empty()) {
        if (calls_->Unlink(backupName_.c_str()) != 0) {
            const int err = errno;
            RestoreBackup();
            return Failed(OutputError("replace", path_, err));
        }
        InterruptCleanup::Remove(backupStep_);
        backupStep_ = -1;
        backupName_.clear();
    }
    return {};
}

void OutputFile::RestoreBackup() noexcept {
    if (backupName_.empty()) {
        restoreFailure_ = Gettext("no second name of its old content could be kept");
        return;
    }
    if (calls_->Rename(backupName_.c_str(), target_.c_str()) != 0) {
        // The old content stays under the second name; it is not removed.
        restoreFailure_ = FormatMessage(Gettext("cannot rename '%1' to '%2': %3"),
                                        {backupName_, target_, std::strerror(errno)});
    }
    InterruptCleanup::Remove(backupStep_);
    backupStep_ = -1;
    backupName_.clear();
}

void OutputFile::Abandon() noexcept {
    Undo();
}

void OutputFile::Undo() noexcept {
    if (finished_) {
        return;
    }
    finished_ = true;
    if (mode_ == Mode::Append) {
        UndoAppend();
    } else if (mode_ == Mode::Direct) {
        if (written_ > 0) {
            restoreFailure_ = FormatMessage(
                descriptor_ ? Gettext("'%1' is an open descriptor and was written directly")
                            : Gettext("'%1' is not a regular file and was written directly"),
                {path_});
            failureReported_ = true;  // said by the caller's own wording
        }
    }
    for (std::string* name : {&tempName_, &backupName_}) {
        if (!name->empty() && calls_->Unlink(name->c_str()) != 0 && errno != ENOENT) {
            leftover_ = FormatMessage(Gettext("the temporary file '%1' could not be removed: %2"),
                                      {*name, std::strerror(errno)});
        }
        name->clear();
    }
    InterruptCleanup::Remove(tempStep_);
    InterruptCleanup::Remove(backupStep_);
    tempStep_ = backupStep_ = -1;
    CloseAll();
}

void OutputFile::UndoAppend() noexcept {
    const int fd = lockFd_ >= 0 ? lockFd_ : fd_;
    if (fd < 0 || (written_ == 0 && !created_)) {
        InterruptCleanup::Remove(appendStep_);
        appendStep_ = -1;
        return;
    }
    const off_t expected = originalSize_ + written_;
    struct stat st {};
    if (calls_->Fstat(fd, &st) != 0) {
        restoreFailure_ = FormatMessage(Gettext("cannot read the length of '%1': %2"),
                                        {path_, std::strerror(errno)});
    } else if (st.st_size != expected) {
        // Someone else wrote to the file as well: cutting it would take their bytes too.
        restoreFailure_ =
            FormatMessage(Gettext("'%1' is %2 bytes long, not the %3 this run left, so it was "
                                  "not cut back"),
                          {path_, std::to_string(st.st_size), std::to_string(expected)});
    } else if (created_) {
        struct stat named {};
        if (calls_->Stat(target_.c_str(), &named) == 0 && SameFile(st, named) &&
            calls_->Unlink(target_.c_str()) != 0) {
            restoreFailure_ =
                FormatMessage(Gettext("cannot remove '%1': %2"), {path_, std::strerror(errno)});
        }
    } else if (calls_->Ftruncate(fd, originalSize_) != 0) {
        restoreFailure_ =
            FormatMessage(Gettext("cannot cut '%1' back to %2 bytes: %3"),
                          {path_, std::to_string(originalSize_), std::strerror(errno)});
    }
    InterruptCleanup::Remove(appendStep_);
    appendStep_ = -1;
}

void OutputFile::CloseAll() noexcept {
    // Nothing was written through these, or its close was checked already: nothing to lose.
    for (int* fd : {&fd_, &lockFd_, &folderFd_}) {
        if (*fd >= 0) {
            (void)calls_->Close(*fd);
            *fd = -1;
        }
    }
}

EngineError OutputFile::Failed(EngineError error) {
    Undo();
    EngineError explained = WithRestoreFailure(std::move(error));
    failureReported_ = true;
    return explained;
}

EngineError OutputFile::WithRestoreFailure(EngineError error) const {
    if (failureReported_) {
        return error;
    }
    if (restoreFailure_) {
        error.message += FormatMessage(Gettext("; the output file could not be restored: %1"),
                                       {*restoreFailure_});
    }
    if (leftover_) {
        error.message += "; " + *leftover_;
    }
    return error;
}

std::string OutputFile::NewNameBeside() const {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[6] = {};
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        static unsigned counter = 0;
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        unsigned long mix = static_cast<unsigned long>(now.tv_nsec) ^
                            (static_cast<unsigned long>(::getpid()) << 16) ^ ++counter;
        for (unsigned char& c : random) {
            c = static_cast<unsigned char>(mix);
            mix = mix * 6364136223846793005UL + 1442695040888963407UL;
            c ^= static_cast<unsigned char>(mix >> 56);
        }
    }
    std::string name = folder_ + "/.tsm";
    for (const unsigned char c : random) {
        name.push_back(kLetters[c % (sizeof kLetters - 1)]);
    }
    return name;
}

}  // namespace tessimor
