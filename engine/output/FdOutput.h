#pragma once

#include <string>

#include "engine/base/Expected.h"
#include "engine/output/OutputSink.h"

namespace tessimor {

// An output sink on an already open file descriptor, such as standard output. Output already
// written cannot be taken back, so Abandon only stops writing. Commit closes the descriptor when
// `closeOnCommit` is set and reports a failing close.
class FdOutput final : public OutputSink {
  public:
    // `name` names the destination in messages, for example "standard output". A pipe is
    // enlarged to 1 MiB where the system allows it.
    FdOutput(int fd, std::string name, bool closeOnCommit);

    [[nodiscard]] Status Write(std::string_view bytes) override;
    [[nodiscard]] Status WriteGathered(std::span<const std::string_view> parts) override;
    [[nodiscard]] Status Commit() override;
    void Abandon() noexcept override {}

  private:
    int fd_;
    std::string name_;
    bool closeOnCommit_;
};

}  // namespace tessimor
