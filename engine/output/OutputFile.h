#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/base/Expected.h"
#include "engine/output/OutputSink.h"

namespace tessimor {

class SystemCalls;

// What a run does when another run holds the output file's lock.
enum class LockPolicy {
    Wait,  // wait until the other run is done (calling OutputOpenOptions::onWait once first)
    Fail,  // fail at once with OutputBusy
};

// How OutputFile::Open treats what it finds.
struct OutputOpenOptions {
    LockPolicy lock = LockPolicy::Wait;
    // Called once, before the run starts waiting for another run's lock.
    std::function<void()> onWait;
    // A target that is a named pipe, a device or a socket is refused (OutputFailed, nothing
    // opened) instead of being written directly.
    bool refuseSpecialFiles = false;
    // The system calls to use; nullptr means the real ones. Tests pass calls that fail.
    SystemCalls* calls = nullptr;
};

// The output file of one merge run, written so that a failed or interrupted run leaves it
// exactly as it was. The run holds a write lock (an open file description lock, fcntl
// F_OFD_SETLK) on a regular output file from Open to the end, taken on a descriptor open for
// writing, so two runs on one file follow each other instead of mixing, and a user who may only
// read the file cannot hold a run back.
//
// The path is followed as the kernel's open would follow it for this user (ResolveOutputTarget):
// another user's link in a shared sticky folder is refused, and so is another user's file or
// named pipe there (IsOthersFileInSharedFolder), with "Permission denied". A path that names one
// of the process's open descriptors (/dev/stdout, /dev/fd/N) is that descriptor, written
// through at its offset. A dangling link's target is created.
//
// New mode writes a file without a name (O_TMPFILE) in the target's folder, or where the file
// system has none a hidden temporary ".tsm" + 6 characters; Commit gives it the target's name:
// a new target is linked in place, an existing one is first synced (fdatasync), then renamed
// over with its owner, permission bits, ACL and user.* attributes (KeepMetadata), and the
// folder is synced after. A hard link of the old file keeps the old content. A symbolic link is
// followed, so the file it names is replaced and the link stays. When no new file can be made
// beside an existing target, Open refuses rather than write the target in place. A target that
// is not a regular file (a device, a pipe) is written directly; a pipe waits for its reader.
//
// Append mode opens the file for appending (created when missing); Abandon cuts it back to its
// length before the run, or removes it when the run created it, provided its length is exactly
// that plus what this run wrote. While a run lasts its undo steps are recorded with
// InterruptCleanup, so a signal that ends the process undoes them too.
class OutputFile final : public OutputSink {
  public:
    // Opens `path` for a run in new (`append` false) or append mode. Fails with OutputFailed
    // ("cannot open '<path>': <reason>"; "cannot replace '<path>': no temporary file can be
    // made in the folder '<folder>': <reason>") or, when another run holds the lock and the
    // policy is Fail, with OutputBusy ("<path> is being written by another run"). A failed Open
    // leaves nothing behind.
    [[nodiscard]] static Expected<OutputFile> Open(const std::string& path, bool append,
                                                   const OutputOpenOptions& options = {});

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    // Abandons the output unless it was committed.
    ~OutputFile() override;

    // Writes all of `bytes`. On failure the output is abandoned at once and the message says
    // so when the file could not be restored.
    [[nodiscard]] Status Write(std::string_view bytes) override;
    // Makes the output final and releases the lock. On failure the output is abandoned (the
    // target keeps its old content) and the message says so when it could not be restored.
    [[nodiscard]] Status Commit() override;
    // Undoes the run's output; what could not be undone is kept for LeftAsItWas and
    // WithRestoreFailure.
    void Abandon() noexcept override;

    // After a failed run: whether the output file is exactly as it was before the run.
    [[nodiscard]] bool LeftAsItWas() const { return !restoreFailure_; }
    // `error` (the failure of the run this file was opened for), with "; the output file could
    // not be restored: <reason>" added when restoring failed and the message does not say so.
    [[nodiscard]] EngineError WithRestoreFailure(EngineError error) const;

  private:
    enum class Mode { Direct, Unnamed, Named, Append };

    OutputFile() = default;

    // The two halves of Open; on failure Open undoes what they made.
    Status OpenNew(const OutputOpenOptions& options, bool& waited);
    Status OpenAppend(const OutputOpenOptions& options, bool& waited);
    // Finds the target by ResolveOutputTarget; for a path that names an open descriptor,
    // opens the run on it (Direct mode) and sets `descriptor`.
    Status Resolve(const OutputOpenOptions& options, bool& descriptor);
    // Fails with "Permission denied" for another user's file in a shared sticky folder.
    [[nodiscard]] Status RefuseOthersFile(const struct stat& file) const;
    [[nodiscard]] Status RefuseOthersFile(int fd) const;
    // Makes the new file in the target's folder: unnamed, or a hidden named one.
    Status CreateBeside();
    // Takes the exclusive lock on `fd` as the policy says; `waited` keeps the notice to once.
    Status Lock(int fd, const OutputOpenOptions& options, bool& waited);
    // Commit for a target that did not exist at Open, and for one that did.
    Status PlaceNew();
    Status ReplaceAfterAll();  // the target appeared during the run
    Status Replace();
    // Puts the old content's second name back over the target.
    void RestoreBackup() noexcept;
    void UndoAppend() noexcept;
    [[nodiscard]] std::string NewNameBeside() const;
    // Abandon's work: undoes whatever the run did so far, once.
    void Undo() noexcept;
    void CloseAll() noexcept;
    // Undo, then `error` with what could not be restored.
    [[nodiscard]] EngineError Failed(EngineError error);

    SystemCalls* calls_ = nullptr;
    OutputOpenOptions options_;
    std::string path_;    // the path as given, for messages
    std::string target_;  // the file finally written (a link's target for a link)
    std::string folder_;  // the target's folder
    Mode mode_ = Mode::Direct;
    int fd_ = -1;          // the file written
    int lockFd_ = -1;      // holds the lock: the existing target (new mode), a copy of fd_ (append)
    int folderFd_ = -1;    // new mode: the folder, synced after a replacement
    bool exists_ = false;  // new mode: the target existed at Open
    bool descriptor_ = false;  // Direct: one of the process's descriptors, named by the path
    std::string tempName_;     // a named temporary in the folder, while one exists
    std::string backupName_;   // a second name of the old target during Commit
    int tempStep_ = -1;        // InterruptCleanup steps
    int backupStep_ = -1;
    int appendStep_ = -1;
    bool created_ = false;                       // append mode: the run created the file
    off_t originalSize_ = 0;                     // append mode: the length before the run
    off_t written_ = 0;                          // bytes this run wrote
    bool finished_ = false;                      // committed or abandoned
    std::optional<std::string> restoreFailure_;  // why the file is not as it was
    std::optional<std::string> leftover_;        // a temporary that could not be removed
    bool failureReported_ = false;  // a returned message already told of restoreFailure_
};

}  // namespace tessimor
