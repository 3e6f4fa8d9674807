/*
 * Routes SIGTERM either to InterruptCleanup or to the event loop, depending on a global count of
 * live RunScope objects. InstallHandler creates a nonblocking self-pipe and installs HandleTerm.
 * When no run is counted, the handler only writes a byte to the pipe, and a SessionEnd object
 * watches the pipe's read end with a QSocketNotifier. It drains the pipe and then calls its
 * callback. The pipe must exist before a SessionEnd is constructed, or that object watches
 * nothing.
 */
#include "platform/SessionEnd.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include <QSocketNotifier>

#include "engine/output/InterruptCleanup.h"

namespace tessimor {
namespace {

// The count is atomic because the signal handler reads it while the main thread changes it.
std::atomic<int> gRuns{0};  // the RunScopes alive
int gPipe[2] = {-1, -1};    // the handler writes a byte for each idle SIGTERM

void HandleTerm(int sig) {
    if (gRuns.load() > 0) {
        InterruptCleanup::EndBySignal(sig);
        return;
    }
    // write can change errno, and the interrupted code may still be about to read it, so it is
    // restored afterwards.
    const int saved = errno;
    const char byte = 1;
    (void)!::write(gPipe[1], &byte, 1);  // a full pipe already holds a request
    errno = saved;
}

}  // namespace

void SessionEnd::InstallHandler() {
    struct sigaction old {};
    // A SIGTERM that is ignored at start is left ignored.
    if (::sigaction(SIGTERM, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) {
        return;
    }
    // O_NONBLOCK keeps the handler's write from ever blocking; a second call reuses the pipe that
    // already exists.
    if (gPipe[0] < 0 && ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;  // no pipe: SIGTERM keeps the handler it had
    }
    struct sigaction action {};
    action.sa_handler = HandleTerm;
    sigemptyset(&action.sa_mask);
    // The other termination signals are held while the handler runs, so their handlers cannot cut
    // into it; SA_RESTART resumes system calls that the signal interrupted.
    for (const int held : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        sigaddset(&action.sa_mask, held);
    }
    action.sa_flags = SA_RESTART;
    (void)::sigaction(SIGTERM, &action, nullptr);
}

SessionEnd::RunScope::RunScope() noexcept {
    gRuns.fetch_add(1);
}

SessionEnd::RunScope::~RunScope() {
    gRuns.fetch_sub(1);
}

bool SessionEnd::RunUnderWay() {
    return gRuns.load() > 0;
}

SessionEnd::SessionEnd(std::function<void()> endSession, QObject* parent)
    : QObject(parent), endSession_(std::move(endSession)) {
    // Without a pipe no notifier is made, so the callback is never called.
    if (gPipe[0] < 0) {
        return;
    }
    notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SessionEnd::TakeSignals);
}

void SessionEnd::TakeSignals() {
    char bytes[64];
    bool requested = false;
    // The nonblocking read loops until the pipe is empty; however many bytes arrived, this
    // activation calls the callback at most once.
    while (::read(gPipe[0], bytes, sizeof bytes) > 0) {
        requested = true;
    }
    if (requested && endSession_) {
        endSession_();
    }
}

}  // namespace tessimor
