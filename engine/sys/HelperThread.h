#pragma once

#include <pthread.h>
#include <signal.h>

#include <system_error>
#include <thread>
#include <utility>

namespace tessimor {

// Starts `thread` running `body` with every signal blocked, so that signals reach the caller's
// thread alone (its handlers undo a run there). False, with `thread` unchanged, when no thread
// could be had.
template <class Body>
[[nodiscard]] bool StartWithSignalsBlocked(std::thread& thread, Body&& body) {
    sigset_t all;
    sigset_t saved;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &saved);
    bool started = true;
    try {
        thread = std::thread(std::forward<Body>(body));
    } catch (const std::system_error&) {
        started = false;
    }
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    return started;
}

}  // namespace tessimor
