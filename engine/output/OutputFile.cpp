#include "engine/output/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/MessageText.h"
#include "engine/output/FreshName.h"
#include "engine/output/OutputPath.h"
#include "engine/output/ReplacementMetadata.h"
#include "engine/sys/FullIo.h"
#include "engine/sys/SystemCalls.h"

namespace tessimor {
namespace {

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

// How the existing target is opened to be locked: for writing (which checks that this user may
// write it, as writing it in place would), without waiting and without following a link.
constexpr int kLockOpenFlags = O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;

}  // namespace

Expected<OutputFile> OutputFile::Open(const std::string& path, bool append,
                                      const OutputOpenOptions& options) {
    OutputFile file;
    file.calls_ = options.calls != nullptr ? options.calls : &RealSystemCalls();
    file.options_ = options;
    file.path_ = path;
    bool waited = false;
    Status opened = append ? file.OpenAppend(waited) : file.OpenNew(waited);
    if (!opened) {
        file.Undo();
        return opened.error();
    }
    return file;
}

Status OutputFile::Resolve(bool& descriptor) {
    OutputTarget resolved;
    if (const int err = ResolveOutputTarget(path_, resolved); err != 0) {
        return OutputError("open", path_, err);
    }
    descriptor = resolved.descriptor >= 0;
    if (!descriptor) {
        target_ = std::move(resolved.path);
        folderPath_ = FolderOf(target_);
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
    if (options_.refuseSpecialFiles && IsSpecialFile(st.st_mode)) {
        return NotRegularError(path_, st.st_mode);
    }
    file_ = Own(calls_->Dup(resolved.descriptor));
    if (!file_) {
        return OutputError("open", path_, errno);
    }
    mode_ = Mode::Direct;
    descriptor_ = true;
    return {};
}

Status OutputFile::RefuseOthersFileOn(int fd) const {
    struct stat st {};
    if (calls_->Fstat(fd, &st) != 0) {
        return OutputError("open", path_, errno);
    }
    return RefuseOthersFile(st, folderPath_, path_);
}

Status OutputFile::Lock(int fd, bool& waited) {
    return LockOutput(*calls_, fd, path_, options_.lock, options_.onWait, waited);
}

Status OutputFile::OpenNew(bool& waited) {
    bool descriptor = false;
    if (Status resolved = Resolve(descriptor); !resolved || descriptor) {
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
        if (Status mine = RefuseOthersFile(st, folderPath_, path_); !mine) {
            return mine;
        }
        if (!S_ISREG(st.st_mode)) {
            if (options_.refuseSpecialFiles && IsSpecialFile(st.st_mode)) {
                return NotRegularError(path_, st.st_mode);
            }
            // A device or a pipe cannot be replaced; it is written directly.
            mode_ = Mode::Direct;
            file_ = Own(calls_->Open(target_.c_str(),
                                     O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0));
            if (!file_) {
                return OutputError("open", path_, errno);
            }
            return RefuseOthersFileOn(file_.get());  // the same rule for what was opened
        }
        // The descriptor that holds the lock for the run.
        lock_ = Own(calls_->Open(target_.c_str(), kLockOpenFlags, 0));
        if (!lock_) {
            if (errno == ENOENT) {
                continue;  // removed meanwhile
            }
            return OutputError("open", path_, errno);
        }
        if (Status locked = Lock(lock_.get(), waited); !locked) {
            return locked;
        }
        // While this run waited, another may have replaced the file: lock the one there now.
        struct stat now {};
        if (calls_->Fstat(lock_.get(), &held) != 0) {
            return OutputError("open", path_, errno);
        }
        if (calls_->Stat(target_.c_str(), &now) != 0 && errno != ENOENT) {
            return OutputError("open", path_, errno);
        }
        if (S_ISREG(held.st_mode) && SameFile(held, now)) {
            if (Status mine = RefuseOthersFile(held, folderPath_, path_); !mine) {
                return mine;
            }
            break;
        }
        lock_.Reset();
    }
    if (Status made = CreateBeside(); !made) {
        return made;
    }
    if (exists_) {
        MetadataFailure failure;
        if (!KeepMetadata(*calls_, lock_.get(), held, file_.get(), failure)) {
            return OutputError(failure.step, path_, failure.err);
        }
    }
    return {};
}

Status OutputFile::CreateBeside() {
    int err = 0;
    if (UnnamedFilesWork()) {
        file_ = Own(calls_->Open(folderPath_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        if (file_) {
            mode_ = Mode::Unnamed;
            return {};
        }
        err = errno;
    }
    // File systems without unnamed files answer EOPNOTSUPP (EISDIR or EINVAL on old kernels);
    // a hidden named file takes its place. Any other failure would fail that file the same way.
    if (err == 0 || err == EOPNOTSUPP || err == EISDIR || err == EINVAL) {
        std::string name;
        err = WithFreshName(folderPath_, name, [&](const std::string& fresh) {
            InterruptCleanup::Deferral deferred;
            file_ = Own(calls_->Open(fresh.c_str(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
            if (!file_) {
                return errno;
            }
            temp_ = CleanupStep::Removal(fresh);
            return 0;
        });
        if (err == 0) {
            mode_ = Mode::Named;
            return {};
        }
    }
    if (!exists_) {
        return OutputError("open", path_, err);
    }
    // Writing the existing file in place could not be undone: refuse before anything is written.
    return FileError(EngineError::Kind::OutputFailed, "replace", path_,
                     FormatMessage(Gettext("no temporary file can be made in the folder '%1': %2"),
                                   {FolderForMessage(folderPath_), std::strerror(err)}));
}

Status OutputFile::OpenAppend(bool& waited) {
    for (int attempt = 0;; ++attempt) {
        bool again = false;
        Status opened = OpenForAppend(attempt < 100, again);
        if (again) {
            continue;  // made, or replaced by a link, meanwhile
        }
        if (!opened || mode_ == Mode::Direct) {
            return opened;
        }
        bool locked = false;
        if (Status held = LockAppended(waited, locked); !held || locked) {
            return held;
        }
        // Another run replaced or removed the file while this one waited: find it again.
    }
}

Status OutputFile::OpenForAppend(bool mayRetry, bool& again) {
    bool descriptor = false;
    if (Status resolved = Resolve(descriptor); !resolved || descriptor) {
        return resolved;
    }
    mode_ = Mode::Append;
    struct stat st {};
    if (calls_->Stat(target_.c_str(), &st) == 0) {
        if (options_.refuseSpecialFiles && IsSpecialFile(st.st_mode)) {
            return NotRegularError(path_, st.st_mode);
        }
        if (Status mine = RefuseOthersFile(st, folderPath_, path_); !mine) {
            return mine;
        }
    } else if (errno != ENOENT) {
        return OutputError("open", path_, errno);
    }
    // The target found is no link, so it is opened without following one: a link that appears
    // there meanwhile (ELOOP) or a file made meanwhile (EEXIST) sends the search round again.
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW |
                      (options_.refuseSpecialFiles ? O_NONBLOCK : 0);
    created_ = false;
    file_ = Own(calls_->Open(target_.c_str(), flags, 0));
    if (!file_ && errno == ENOENT) {
        InterruptCleanup::Deferral deferred;
        file_ = Own(calls_->Open(target_.c_str(), flags | O_CREAT | O_EXCL, 0666));
        if (file_) {
            created_ = true;
            append_ = CleanupStep::CutBack(file_.get(), 0, true, target_);
        }
    }
    if (!file_) {
        again = (errno == EEXIST || errno == ELOOP) && mayRetry;
        return OutputError("open", path_, errno);
    }
    if (calls_->Fstat(file_.get(), &st) != 0) {
        const int err = errno;
        if (created_) {
            append_.Forget();
            (void)calls_->Unlink(target_.c_str());
            created_ = false;
        }
        return OutputError("open", path_, err);
    }
    if (Status mine = created_ ? Status{} : RefuseOthersFile(st, folderPath_, path_); !mine) {
        return mine;
    }
    if (!S_ISREG(st.st_mode)) {
        if (options_.refuseSpecialFiles && IsSpecialFile(st.st_mode)) {
            return NotRegularError(path_, st.st_mode);
        }
        mode_ = Mode::Direct;
    }
    return {};
}

Status OutputFile::LockAppended(bool& waited, bool& locked) {
    // A second descriptor keeps the lock, and the file to cut back, should closing the first
    // fail.
    lock_ = Own(calls_->Dup(file_.get()));
    Status held = lock_ ? Lock(file_.get(), waited) : OutputError("open", path_, errno);
    const bool holdsLock = held.ok();
    if (held) {
        // Another run may have replaced or removed the file while this one waited.
        struct stat st {};
        struct stat now {};
        if (calls_->Fstat(file_.get(), &st) != 0) {
            held = OutputError("open", path_, errno);
        } else if (const int named = calls_->Stat(target_.c_str(), &now);
                   named == 0 && SameFile(st, now)) {
            originalSize_ = st.st_size;
            created_ = created_ && originalSize_ == 0;
            if (append_.Number() < 0) {
                append_ = CleanupStep::CutBack(lock_.get(), originalSize_, created_, target_);
            } else {
                InterruptCleanup::SetCutBack(append_.Number(), lock_.get(), originalSize_,
                                             created_);
            }
            InterruptCleanup::SetLocked(append_.Number());
            if (options_.refuseSpecialFiles) {
                (void)::fcntl(file_.get(), F_SETFL, O_APPEND);  // the writes may wait again
            }
            locked = true;
            return {};
        } else if (named != 0 && errno != ENOENT) {
            held = OutputError("open", path_, errno);
        }
    }
    if (!held && created_ && held.error().kind != EngineError::Kind::OutputBusy) {
        // A file this run made goes again, unless another run has taken it up meanwhile.
        struct stat mine {};
        struct stat named {};
        const bool free = holdsLock || calls_->WriteLock(file_.get(), false) == 0;
        if (free && (calls_->Fstat(file_.get(), &mine) != 0 ||
                     (mine.st_size == 0 && calls_->Stat(target_.c_str(), &named) == 0 &&
                      SameFile(mine, named)))) {
            (void)calls_->Unlink(target_.c_str());
        }
    }
    // Otherwise the file is not this run's to remove: another run has it or it is gone.
    append_.Forget();
    created_ = false;
    file_.Reset();
    lock_.Reset();
    return held;
}

OutputFile::~OutputFile() {
    Undo();
}

Status OutputFile::Write(std::string_view bytes) {
    if (finished_ || !file_) {
        return OutputError("write", path_, EBADF);
    }
    // A file whose run a signal undoes is written only while no handler undoes it. A pipe or
    // device may wait for its reader as long as it likes: nothing of it is undone.
    const bool undoable = mode_ != Mode::Direct;
    bool ending = false;  // a handler has begun: the process ends by the signal now
    const IoResult result = WriteFully(
        [&](const char* from, std::size_t size) -> ssize_t {
            InterruptCleanup::SetLimit(append_.Number(),
                                       originalSize_ + written_ + static_cast<off_t>(size));
            if (undoable && !InterruptCleanup::BeginOutputWrite()) {
                ending = true;
                errno = ECANCELED;
                return -1;
            }
            const ssize_t n = calls_->Write(file_.get(), from, size);
            if (undoable) {
                const int saved = errno;
                InterruptCleanup::EndOutputWrite();
                errno = saved;
            }
            written_ += n > 0 ? n : 0;
            return n;
        },
        bytes);
    if (ending) {
        return OutputError("write", path_, EINTR);
    }
    if (result.err != 0) {
        return UndoAndFail(OutputError("write", path_, result.err));
    }
    return {};
}

Status OutputFile::WriteGathered(std::span<const std::string_view> parts) {
    if (finished_ || !file_) {
        return OutputError("write", path_, EBADF);
    }
    // As Write, one writev(2) for as many parts as it takes.
    const bool undoable = mode_ != Mode::Direct;
    bool ending = false;  // a handler has begun: the process ends by the signal now
    const IoResult result = WriteFullyGathered(
        [&](const iovec* vector, int count, std::size_t size) -> ssize_t {
            InterruptCleanup::SetLimit(append_.Number(),
                                       originalSize_ + written_ + static_cast<off_t>(size));
            if (undoable && !InterruptCleanup::BeginOutputWrite()) {
                ending = true;
                errno = ECANCELED;
                return -1;
            }
            const ssize_t n = calls_->Writev(file_.get(), vector, count);
            if (undoable) {
                const int saved = errno;
                InterruptCleanup::EndOutputWrite();
                errno = saved;
            }
            written_ += n > 0 ? n : 0;
            return n;
        },
        parts);
    if (ending) {
        return OutputError("write", path_, EINTR);
    }
    if (result.err != 0) {
        return UndoAndFail(OutputError("write", path_, result.err));
    }
    return {};
}

Status OutputFile::Commit() {
    if (finished_) {
        return OutputError("close", path_, EBADF);
    }
    if (mode_ == Mode::Direct || mode_ == Mode::Append) {
        if (const int err = file_.Close(); err != 0) {
            return UndoAndFail(OutputError("close", path_, err));
        }
    } else if (Status placed = exists_ ? Replace() : PlaceNew(); !placed) {
        return placed;
    }
    append_.Forget();
    finished_ = true;
    CloseAll();
    return {};
}

Status OutputFile::PlaceNew() {
    if (mode_ == Mode::Unnamed) {
        if (calls_->Link(FdPath(file_.get()).c_str(), target_.c_str()) != 0) {
            return errno == EEXIST ? ReplaceAfterAll()
                                   : UndoAndFail(OutputError("create", path_, errno));
        }
        if (const int err = file_.Close(); err != 0) {
            // The file in place may be incomplete: it goes again.
            if (calls_->Unlink(target_.c_str()) != 0) {
                restoreFailure_ =
                    FormatMessage(Gettext("cannot remove '%1': %2"), {path_, std::strerror(errno)});
            }
            return UndoAndFail(OutputError("close", path_, err));
        }
        return {};
    }
    if (const int err = file_.Close(); err != 0) {
        return UndoAndFail(OutputError("close", path_, err));
    }
    int err = 0;
    {
        InterruptCleanup::Deferral deferred;
        const char* temp = temp_.Path().c_str();
        int renamed = calls_->RenameNoReplace(temp, target_.c_str());
        if (renamed != 0 && (errno == EINVAL || errno == ENOSYS)) {
            renamed = calls_->Rename(temp, target_.c_str());
        }
        if (renamed == 0) {
            temp_.Forget();
            return {};
        }
        err = errno;
    }
    return err == EEXIST ? ReplaceAfterAll() : UndoAndFail(OutputError("create", path_, err));
}

Status OutputFile::ReplaceAfterAll() {
    // Another run made the target while this one wrote: it is replaced as an existing file,
    // under its lock.
    bool waited = false;
    lock_ = Own(calls_->Open(target_.c_str(), kLockOpenFlags, 0));
    if (!lock_) {
        return UndoAndFail(OutputError("open", path_, errno));
    }
    if (Status mine = RefuseOthersFileOn(lock_.get()); !mine) {
        return UndoAndFail(mine.error());
    }
    if (Status locked = Lock(lock_.get(), waited); !locked) {
        return UndoAndFail(locked.error());
    }
    exists_ = true;
    return Replace();
}

Status OutputFile::Replace() {
    if (!file_) {
        file_ = Own(calls_->Open(temp_.Path().c_str(), O_RDONLY | O_CLOEXEC, 0));
        if (!file_) {
            return UndoAndFail(OutputError("sync", path_, errno));
        }
    }
    // The new content must be on the disk before its name is: else a crash could leave the
    // target empty.
    if (calls_->Fdatasync(file_.get()) != 0) {
        return UndoAndFail(OutputError("sync", path_, errno));
    }
    if (mode_ == Mode::Unnamed) {
        InterruptCleanup::Deferral deferred;
        std::string name;
        const int err = WithFreshName(folderPath_, name, [&](const std::string& fresh) {
            return calls_->Link(FdPath(file_.get()).c_str(), fresh.c_str()) == 0 ? 0 : errno;
        });
        if (err != 0) {
            return UndoAndFail(OutputError("replace", path_, err));
        }
        temp_ = CleanupStep::Removal(std::move(name));
    }
    if (const int err = file_.Close(); err != 0) {
        return UndoAndFail(OutputError("close", path_, err));
    }
    folder_ = Own(calls_->Open(folderPath_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (!folder_) {
        return UndoAndFail(OutputError("replace", path_, errno));
    }
    {
        // A second name keeps the old content until the new name is safe on the disk.
        InterruptCleanup::Deferral deferred;
        std::string name;
        const int err = WithFreshName(folderPath_, name, [&](const std::string& fresh) {
            return calls_->Link(target_.c_str(), fresh.c_str()) == 0 ? 0 : errno;
        });
        if (err == 0) {
            backup_ = CleanupStep::Removal(std::move(name));
        } else if (err != EPERM && err != EOPNOTSUPP && err != EMLINK) {
            return UndoAndFail(OutputError("replace", path_, err));
        }
        // Otherwise there are no hard links here: the replacement goes on without.
    }
    InterruptCleanup::Deferral deferred;
    if (calls_->Rename(temp_.Path().c_str(), target_.c_str()) != 0) {
        return UndoAndFail(OutputError("replace", path_, errno));
    }
    temp_.Forget();
    if (calls_->Fsync(folder_.get()) != 0) {
        const int err = errno;
        RestoreBackup();
        return UndoAndFail(FileError(EngineError::Kind::OutputFailed, "sync the folder of", path_,
                                     std::strerror(err)));
    }
    if (!backup_.empty()) {
        if (calls_->Unlink(backup_.Path().c_str()) != 0) {
            const int err = errno;
            RestoreBackup();
            return UndoAndFail(OutputError("replace", path_, err));
        }
        backup_.Forget();
    }
    return {};
}

void OutputFile::RestoreBackup() noexcept {
    if (backup_.empty()) {
        restoreFailure_ = Gettext("no second name of its old content could be kept");
        return;
    }
    if (calls_->Rename(backup_.Path().c_str(), target_.c_str()) != 0) {
        // The old content stays under the second name; it is not removed.
        restoreFailure_ = FormatMessage(Gettext("cannot rename '%1' to '%2': %3"),
                                        {backup_.Path(), target_, std::strerror(errno)});
    }
    backup_.Forget();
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
    for (CleanupStep* name : {&temp_, &backup_}) {
        if (!name->Path().empty() && calls_->Unlink(name->Path().c_str()) != 0 && errno != ENOENT) {
            leftover_ = FormatMessage(Gettext("the temporary file '%1' could not be removed: %2"),
                                      {name->Path(), std::strerror(errno)});
        }
        name->Forget();
    }
    CloseAll();
}

void OutputFile::UndoAppend() noexcept {
    const int fd = lock_ ? lock_.get() : file_.get();
    if (fd < 0 || (written_ == 0 && !created_)) {
        append_.Forget();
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
    append_.Forget();
}

void OutputFile::CloseAll() noexcept {
    // Nothing was written through these, or its close was checked already: nothing to lose.
    file_.Reset();
    lock_.Reset();
    folder_.Reset();
}

EngineError OutputFile::UndoAndFail(EngineError error) {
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

}  // namespace tessimor
