#pragma once

#include <utility>

namespace tessimor {

class SystemCalls;

// An open file descriptor that this object alone owns: closed when it goes (or is replaced),
// through the system calls it was opened with. Move-only. A close whose failure matters (the
// last one of a file written) is made with Close, which reports it.
class Descriptor {
  public:
    Descriptor() = default;
    // Takes `fd` (which may be -1: nothing owned); `calls` closes it and must outlive this.
    Descriptor(int fd, SystemCalls& calls) : fd_(fd), calls_(&calls) {}
    Descriptor(Descriptor&& other) noexcept
        : fd_(std::exchange(other.fd_, -1)), calls_(other.calls_) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
            calls_ = other.calls_;
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Reset(); }

    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }
    explicit operator bool() const { return valid(); }

    // Closes the descriptor now and reports how that went: 0, or the close's errno. An EINTR
    // counts as closed (Linux has released the descriptor). Nothing owned: 0.
    [[nodiscard]] int Close() noexcept;
    // Closes the descriptor, if any, without looking at the result: for one whose data is
    // checked elsewhere or does not matter.
    void Reset() noexcept;

  private:
    int fd_ = -1;
    SystemCalls* calls_ = nullptr;
};

}  // namespace tessimor
