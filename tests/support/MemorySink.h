#pragma once

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/base/Expected.h"
#include "engine/output/OutputSink.h"

namespace tessimor {

// An output sink that keeps what it is given and, when asked, fails like a full disk once
// `failAfter` bytes have been written.
class MemorySink final : public OutputSink {
  public:
    explicit MemorySink(std::size_t failAfter = std::string::npos) : failAfter_(failAfter) {}

    Status Write(std::string_view bytes) override {
        if (bytes_.size() + bytes.size() > failAfter_) {
            bytes_.append(bytes.substr(0, failAfter_ - bytes_.size()));
            return FileError(EngineError::Kind::OutputFailed, "write", "memory",
                             std::strerror(ENOSPC));
        }
        bytes_.append(bytes);
        return {};
    }
    Status Commit() override {
        committed = true;
        return {};
    }
    void Abandon() noexcept override { abandoned = true; }

    const std::string& bytes() const { return bytes_; }
    bool committed = false;
    bool abandoned = false;

  private:
    std::size_t failAfter_;
    std::string bytes_;
};

}  // namespace tessimor
