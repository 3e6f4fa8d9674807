#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/base/Expected.h"
#include "engine/input/InputStream.h"
#include "engine/run/StreamMerge.h"
#include "engine/sys/SystemCalls.h"

namespace tessimor {

// An input that can be read only once (standard input, a pipe) kept aside as it passes, so that
// it can be read again from its start: an unnamed temporary file (O_TMPFILE) in $TMPDIR, or
// /tmp when that is unset or empty, readable by its owner alone. Nothing of it is left however
// the run ends: it has no name, and its descriptor is closed with the object. Where the file
// system has no unnamed files, a named one is made (mkstemp) and its name removed at once.
class InputSpool final : public BlockFilter {
  public:
    // Makes the file; `name` stands for the input in messages. Fails with InputFailed ("cannot
    // keep <name> aside in a temporary file in '<folder>': <reason>").
    [[nodiscard]] static Expected<InputSpool> Make(std::string name,
                                                   SystemCalls& calls = RealSystemCalls());
    InputSpool(InputSpool&& other) noexcept;
    InputSpool& operator=(InputSpool&&) = delete;
    ~InputSpool() override;

    // Appends `block` to the file and gives it back as it is. Fails with InputFailed naming the
    // folder and the reason (a full file system: "No space left on device").
    [[nodiscard]] Expected<std::span<char>> Filter(std::span<char> block) override;
    // The bytes kept so far, from their start; must not outlive this object.
    [[nodiscard]] InputStream Stream() const;
    [[nodiscard]] std::uint64_t Size() const { return size_; }
    // Reads up to `capacity` bytes kept at `offset` (fewer only at the end). Fails with
    // InputFailed naming the folder and the reason.
    [[nodiscard]] Expected<std::size_t> ReadAt(std::uint64_t offset, char* into,
                                               std::size_t capacity) const;

  private:
    InputSpool(int fd, std::string name, std::string folder, SystemCalls& calls)
        : fd_(fd), name_(std::move(name)), folder_(std::move(folder)), calls_(&calls) {}

    int fd_ = -1;
    std::string name_;
    std::string folder_;
    SystemCalls* calls_;
    std::uint64_t size_ = 0;
};

}  // namespace tessimor
