#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/base/EngineError.h"
#include "engine/base/Expected.h"
#include "engine/output/InterruptCleanup.h"
#include "engine/output/OutputLock.h"
#include "engine/output/OutputSink.h"
#include "engine/sys/Descriptor.h"

namespace tessimor {

class SystemCalls;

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
// exactly as it was: new mode writes a new file beside the target and puts it in the target's
// place at Commit; append mode cuts the file back at Abandon. The run holds the file's write
// lock (OutputLock.h) from Open to the end, so two runs on one file follow each other. The path
// is followed as the kernel would follow it for this user, and what another user planted in a
// shared sticky folder is refused (OutputPath.h). docs/engine.md tells the whole story.
class OutputFile final : public OutputSink {
  public:
    // Opens `path` for a run in new (`append` false) or append mode. Fails with OutputFailed
    // ("cannot open '<path>': <reason>"; "cannot replace '<path>': no temporary file can be
    // made in the folder '<folder>': <reason>") or, when another run holds the lock and the
    // policy is Fail, with OutputBusy ("<path> is being written by another run"). A failed Open
    // leaves nothing behind.
    [[nodiscard]] static Expected<OutputFile> Open(const std::string& path, bool append,
                                                   const OutputOpenOptions& options = {});

    OutputFile(OutputFile&&) noexcept = default;
    OutputFile& operator=(OutputFile&&) = delete;
    // Abandons the output unless it was committed.
    ~OutputFile() override;

    // Writes all of `bytes`. On failure the output is abandoned at once and the message says
    // so when the file could not be restored.
    [[nodiscard]] Status Write(std::string_view bytes) override;
    // Writes `parts` one after the other, in as few calls as they go in; fails like Write.
    [[nodiscard]] Status WriteGathered(std::span<const std::string_view> parts) override;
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
    Status OpenNew(bool& waited);
    Status OpenAppend(bool& waited);
    // OpenAppend's steps: opens (or creates) the target for appending, setting `again` when it
    // changed meanwhile and `mayRetry`; then takes its lock and checks that it is still the
    // file named, setting `locked` (else it lets go of the file: the caller goes round again).
    Status OpenForAppend(bool mayRetry, bool& again);
    Status LockAppended(bool& waited, bool& locked);
    // Finds the target by ResolveOutputTarget; for a path that names an open descriptor,
    // opens the run on it (Direct mode) and sets `descriptor`.
    Status Resolve(bool& descriptor);
    // RefuseOthersFile for the file open on `fd`.
    [[nodiscard]] Status RefuseOthersFileOn(int fd) const;
    // Makes the new file in the target's folder: unnamed, or a hidden named one.
    Status CreateBeside();
    // Takes the exclusive lock on `fd` as the options say; `waited` keeps the notice to once.
    Status Lock(int fd, bool& waited);
    // Commit for a target that did not exist at Open, and for one that did.
    Status PlaceNew();
    Status ReplaceAfterAll();  // the target appeared during the run
    Status Replace();
    // Puts the old content's second name back over the target.
    void RestoreBackup() noexcept;
    void UndoAppend() noexcept;
    // Abandon's work: undoes whatever the run did so far, once.
    void Undo() noexcept;
    void CloseAll() noexcept;
    // Undoes the output, then gives `error` with what could not be restored.
    [[nodiscard]] EngineError UndoAndFail(EngineError error);
    [[nodiscard]] Descriptor Own(int fd) const { return Descriptor(fd, *calls_); }

    SystemCalls* calls_ = nullptr;
    OutputOpenOptions options_;
    std::string path_;        // the path as given, for messages
    std::string target_;      // the file finally written (a link's target for a link)
    std::string folderPath_;  // the target's folder
    Mode mode_ = Mode::Direct;
    Descriptor file_;    // the file written
    Descriptor lock_;    // holds the lock: the existing target (new mode), a copy of file_ (append)
    Descriptor folder_;  // new mode: the folder, synced after a replacement
    bool exists_ = false;      // new mode: the target existed at Open
    bool descriptor_ = false;  // Direct: one of the process's descriptors, named by the path
    CleanupStep temp_;         // a named temporary in the folder, while one exists
    CleanupStep backup_;       // a second name of the old target during Commit
    CleanupStep append_;       // append mode: the cut-back a signal makes
    bool created_ = false;     // append mode: the run created the file
    off_t originalSize_ = 0;   // append mode: the length before the run
    off_t written_ = 0;        // bytes this run wrote
    bool finished_ = false;    // committed or abandoned
    std::optional<std::string> restoreFailure_;  // why the file is not as it was
    std::optional<std::string> leftover_;        // a temporary that could not be removed
    bool failureReported_ = false;  // a returned message already told of restoreFailure_
};

}  // namespace tessimor
