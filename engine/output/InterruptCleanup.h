#pragma once

#include <signal.h>
#include <sys/types.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace tessimor {

// What a run must undo when a signal ends the process in the middle of it: a file to remove,
// or an append to cut back. OutputFile records its steps here while a run lasts; the handlers
// installed with InstallHandlers carry them out and then end the process by the same signal.
// Everything the handlers touch is fixed storage and plain system calls (async-signal-safe).
class InterruptCleanup {
  public:
    // Installs, for each of `caught` that is not ignored, a handler that runs every recorded
    // step and then ends the process by that signal (its default action). A signal that
    // reaches another thread is passed on to the thread that called this, so the steps never
    // run while that thread goes on writing. Call it once, early, from the main thread.
    static void InstallHandlers(std::initializer_list<int> caught);

    // Records "remove the file `path`"; returns the step's number, or -1 when it cannot be
    // recorded (every place taken, or a path longer than PATH_MAX).
    [[nodiscard]] static int AddRemoval(const std::string& path) noexcept;
    // Records "undo the append on `fd`": when the file's length lies between `length` and the
    // limit (SetLimit), cut it back to `length`; when `created` is set and `path` still names
    // the file, remove it instead. Until SetLocked the handler first tries to take the file's
    // lock without waiting and does nothing when another run holds it.
    [[nodiscard]] static int AddCutBack(int fd, off_t length, bool created,
                                        const std::string& path) noexcept;
    // Changes a cut-back step: the descriptor, the length before the run, whether the run
    // created the file.
    static void SetCutBack(int step, int fd, off_t length, bool created) noexcept;
    // The longest the file may be while the run writes (its length plus what is being written).
    static void SetLimit(int step, off_t limit) noexcept;
    // The run holds the file's lock.
    static void SetLocked(int step) noexcept;
    // Forgets a step (nothing is undone); -1 is ignored.
    static void Remove(int step) noexcept;
    // Carries out every recorded step now and forgets them: what the handlers do.
    static void RunAll() noexcept;
    // Marks a write to an output file whose steps a handler may undo, so that a handler waits
    // for it to return before it undoes anything: no write lands after a cut-back or a removal,
    // whichever thread writes. Returns false, marking nothing, once a handler has begun: the
    // write must then not start. Async-signal-safe.
    [[nodiscard]] static bool BeginOutputWrite() noexcept;
    // The write that BeginOutputWrite marked on this thread has returned.
    static void EndOutputWrite() noexcept;
    // What the installed handlers do with `sig`, for a handler of the caller's own that wants
    // the same end: on the thread that installed them, let no output write start, wait for
    // those of other threads under way (BeginOutputWrite), RunAll and then end the process by
    // `sig`; on any other thread, pass `sig` on to that thread. Async-signal-safe.
    static void EndBySignal(int sig) noexcept;

    // Holds back the signals the handlers catch while it lives, so that making a file and
    // recording its removal (or taking a step back) happens as one: a signal that comes
    // meanwhile is handled at the end of the scope.
    class Deferral {
      public:
        Deferral() noexcept;
        ~Deferral();
        Deferral(const Deferral&) = delete;
        Deferral& operator=(const Deferral&) = delete;

      private:
        sigset_t saved_;  // the thread's signal mask before
    };
};

// One recorded step that this object alone owns, with the file it removes or cuts back: the step
// is forgotten (nothing undone) when the object goes or Forget is called. Move-only; the object
// moved from owns nothing. The step may have failed to be recorded (Number() -1): the file is
// known all the same, for the caller's own undo.
class CleanupStep {
  public:
    CleanupStep() = default;
    // Records "remove `path`" (InterruptCleanup::AddRemoval).
    [[nodiscard]] static CleanupStep Removal(std::string path) noexcept;
    // Records "undo the append on `fd`" (InterruptCleanup::AddCutBack).
    [[nodiscard]] static CleanupStep CutBack(int fd, off_t length, bool created,
                                             const std::string& path);

    CleanupStep(CleanupStep&& other) noexcept
        : number_(std::exchange(other.number_, -1)), path_(std::exchange(other.path_, {})) {}
    CleanupStep& operator=(CleanupStep&& other) noexcept {
        if (this != &other) {
            Forget();
            number_ = std::exchange(other.number_, -1);
            path_ = std::exchange(other.path_, {});
        }
        return *this;
    }
    CleanupStep(const CleanupStep&) = delete;
    CleanupStep& operator=(const CleanupStep&) = delete;
    ~CleanupStep() { Forget(); }

    // The step's number for InterruptCleanup's setters, or -1.
    [[nodiscard]] int Number() const { return number_; }
    // The file the step is about; empty when the object owns nothing.
    [[nodiscard]] const std::string& Path() const { return path_; }
    [[nodiscard]] bool empty() const { return number_ < 0 && path_.empty(); }
    // Forgets the step and the file.
    void Forget() noexcept;

  private:
    int number_ = -1;
    std::string path_;
};

}  // namespace tessimor
