#include "engine/output/InterruptCleanup.h"

#include <fcntl.h>
#include <limits.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace tessimor {
namespace {

enum class Kind { Removal, CutBack };
enum State : int { kFree, kFilling, kActive, kRunning };

struct Step {
    std::atomic<int> state{kFree};
    Kind kind = Kind::Removal;
    int fd = -1;
    std::atomic<off_t> length{0};
    std::atomic<off_t> limit{0};
    std::atomic<bool> created{false};
    std::atomic<bool> locked{false};
    char path[PATH_MAX + 1] = {};
};

constexpr int kSteps = 8;
Step gSteps[kSteps];
sigset_t gHandled;                  // the signals the handlers catch
std::atomic<pid_t> gMainThread{0};  // the thread the handlers do their work on

pid_t CurrentThread() {
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

// The threads with an output write under way (BeginOutputWrite), each in a place of its own
// (0: free), and whether a handler has begun, after which no write may start. A thread knows
// its own by its id, so a handler that interrupts its own thread's write never waits for it.
constexpr int kWriters = 8;
std::atomic<pid_t> gWriters[kWriters];
std::atomic<bool> gUndoing{false};
thread_local int tWriterPlace = -1;

// Lets no output write start, then waits until those of other threads have returned. A write to
// a regular file returns without waiting for anyone, so the wait is short.
void StopOutputWrites() {
    gUndoing.store(true);
    const pid_t self = CurrentThread();
    for (std::atomic<pid_t>& writer : gWriters) {
        for (pid_t t = writer.load(); t != 0 && t != self; t = writer.load()) {
            (void)::sched_yield();
        }
    }
}

int Claim(Kind kind, const std::string& path) {
    if (path.size() > PATH_MAX) {
        return -1;
    }
    for (int i = 0; i < kSteps; ++i) {
        int expected = kFree;
        if (gSteps[i].state.compare_exchange_strong(expected, kFilling)) {
            Step& step = gSteps[i];
            step.kind = kind;
            std::memcpy(step.path, path.c_str(), path.size() + 1);
            return i;
        }
    }
    return -1;
}

void UndoAppend(Step& step) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (!step.locked.load() && ::fcntl(step.fd, F_OFD_SETLK, &lock) != 0) {
        return;  // another run writes the file now: it is not this run's to undo
    }
    struct stat st {};
    if (::fstat(step.fd, &st) != 0) {
        return;
    }
    const off_t length = step.length.load();
    if (st.st_size < length || st.st_size > step.limit.load()) {
        return;  // someone else changed the file: leave it
    }
    if (step.created.load() && length == 0) {
        struct stat named {};
        if (::stat(step.path, &named) == 0 && named.st_dev == st.st_dev &&
            named.st_ino == st.st_ino) {
            (void)::unlink(step.path);
        }
    } else if (st.st_size != length) {
        (void)::ftruncate(step.fd, length);
    }
}

void HandleSignal(int sig) {
    const pid_t main = gMainThread.load();
    if (main != 0 && CurrentThread() != main) {
        (void)::syscall(SYS_tgkill, ::getpid(), main, sig);
        return;
    }
    StopOutputWrites();
    InterruptCleanup::RunAll();
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    (void)::sigaction(sig, &byDefault, nullptr);
    (void)::raise(sig);  // held back until the signal is unblocked below
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    (void)::sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

}  // namespace

void InterruptCleanup::EndBySignal(int sig) noexcept {
    HandleSignal(sig);
}

void InterruptCleanup::InstallHandlers(std::initializer_list<int> caught) {
    gMainThread.store(CurrentThread());
    sigemptyset(&gHandled);
    for (const int sig : caught) {
        sigaddset(&gHandled, sig);
    }
    for (const int sig : caught) {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) {
            continue;  // ignored by whoever started the program: it stays ignored
        }
        struct sigaction action {};
        action.sa_handler = HandleSignal;
        action.sa_mask = gHandled;  // one handler at a time
        action.sa_flags = SA_RESTART;
        (void)::sigaction(sig, &action, nullptr);
    }
}

bool InterruptCleanup::BeginOutputWrite() noexcept {
    const pid_t self = CurrentThread();  // not kept: a forked child is another thread
    // Recorded before the flag is read, as the handler sets the flag before it reads the
    // places: either the handler waits for this write, or this write sees the flag and does not
    // start. (With every place taken, which this program never comes near, it goes unrecorded.)
    for (int i = 0; i < kWriters && tWriterPlace < 0; ++i) {
        pid_t free = 0;
        if (gWriters[i].compare_exchange_strong(free, self)) {
            tWriterPlace = i;
        }
    }
    if (gUndoing.load()) {
        EndOutputWrite();
        return false;
    }
    return true;
}

void InterruptCleanup::EndOutputWrite() noexcept {
    if (tWriterPlace >= 0) {
        gWriters[tWriterPlace].store(0);
        tWriterPlace = -1;
    }
}

int InterruptCleanup::AddRemoval(const std::string& path) noexcept {
    const int i = Claim(Kind::Removal, path);
    if (i >= 0) {
        gSteps[i].state.store(kActive);
    }
    return i;
}

int InterruptCleanup::AddCutBack(int fd, off_t length, bool created,
                                 const std::string& path) noexcept {
    const int i = Claim(Kind::CutBack, path);
    if (i >= 0) {
        Step& step = gSteps[i];
        step.fd = fd;
        step.length.store(length);
        step.limit.store(length);
        step.created.store(created);
        step.locked.store(false);
        step.state.store(kActive);
    }
    return i;
}

void InterruptCleanup::SetCutBack(int step, int fd, off_t length, bool created) noexcept {
    if (step >= 0) {
        Deferral deferred;
        gSteps[step].fd = fd;
        gSteps[step].length.store(length);
        gSteps[step].limit.store(length);
        gSteps[step].created.store(created);
    }
}

void InterruptCleanup::SetLimit(int step, off_t limit) noexcept {
    if (step >= 0) {
        gSteps[step].limit.store(limit);
    }
}

void InterruptCleanup::SetLocked(int step) noexcept {
    if (step >= 0) {
        gSteps[step].locked.store(true);
    }
}

void InterruptCleanup::Remove(int step) noexcept {
    if (step >= 0) {
        gSteps[step].state.store(kFree);
    }
}

void InterruptCleanup::RunAll() noexcept {
    const int savedErrno = errno;
    for (Step& step : gSteps) {
        int expected = kActive;
        if (!step.state.compare_exchange_strong(expected, kRunning)) {
            continue;
        }
        if (step.kind == Kind::Removal) {
            (void)::unlink(step.path);
        } else {
            UndoAppend(step);
        }
        step.state.store(kFree);
    }
    errno = savedErrno;
}

InterruptCleanup::Deferral::Deferral() noexcept {
    (void)::pthread_sigmask(SIG_BLOCK, &gHandled, &saved_);
}

InterruptCleanup::Deferral::~Deferral() {
    (void)::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

CleanupStep CleanupStep::Removal(std::string path) noexcept {
    CleanupStep step;
    step.number_ = InterruptCleanup::AddRemoval(path);
    step.path_ = std::move(path);
    return step;
}

CleanupStep CleanupStep::CutBack(int fd, off_t length, bool created, const std::string& path) {
    CleanupStep step;
    step.number_ = InterruptCleanup::AddCutBack(fd, length, created, path);
    step.path_ = path;
    return step;
}

void CleanupStep::Forget() noexcept {
    InterruptCleanup::Remove(std::exchange(number_, -1));
    path_.clear();
}

}  // namespace tessimor
