#pragma once

#include <sys/types.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <limits>
#include <mutex>
#include <string>
#include <thread>

#include "engine/sys/SystemCalls.h"

namespace tessimor {

// Reads of the loaded file that wait, from `gateAt` on, until the test opens the gate, or that
// fail with EIO from `failAt` on.
class GatedReads final : public SystemCalls {
  public:
    ssize_t Pread(int fd, void* into, std::size_t size, off_t offset) override {
        if (static_cast<std::uint64_t>(offset) >= failAt) {
            errno = EIO;
            return -1;
        }
        if (static_cast<std::uint64_t>(offset) >= gateAt) {
            std::unique_lock<std::mutex> lock(mutex_);
            reached = true;
            opened_.wait(lock, [this] { return open_; });
        }
        return SystemCalls::Pread(fd, into, size, offset);
    }
    // Closes the gate again.
    void Reset() {
        const std::lock_guard<std::mutex> lock(mutex_);
        open_ = false;
        reached = false;
        gateAt = std::numeric_limits<std::uint64_t>::max();
        failAt = std::numeric_limits<std::uint64_t>::max();
    }
    void Open() {
        const std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }

    std::atomic<std::uint64_t> gateAt{std::numeric_limits<std::uint64_t>::max()};
    std::atomic<std::uint64_t> failAt{std::numeric_limits<std::uint64_t>::max()};
    std::atomic<bool> reached{false};

  private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// Returns once the thread `tid` of this process sleeps (it waits on a lock or a thread's end),
// as /proc shows it in a row of samples, so that a brief sleep elsewhere is not taken for it.
inline void WaitUntilBlocked(pid_t tid) {
    const std::string path = "/proc/self/task/" + std::to_string(tid) + "/stat";
    int sleeping = 0;
    while (sleeping < 20) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::ifstream stat(path);
        std::string line;
        std::getline(stat, line);
        // The state follows the command name, which is in parentheses and may hold spaces.
        const std::size_t close = line.rfind(')');
        const char state =
            close != std::string::npos && close + 2 < line.size() ? line[close + 2] : 'R';
        sleeping = state == 'S' || state == 'D' ? sleeping + 1 : 0;
    }
}

}  // namespace tessimor
