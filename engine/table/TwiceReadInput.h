#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/base/Expected.h"
#include "engine/input/InputStream.h"
#include "engine/input/LoadedInput.h"
#include "engine/run/StreamMerge.h"
#include "engine/table/InputSpool.h"

namespace tessimor {

// The failure of a table run whose input `name` changed between or during its two readings.
[[nodiscard]] EngineError ChangedWhileReadTwiceError(const std::string& name);
// The failure of a run of columns filled down whose input `name` changed while it was read.
[[nodiscard]] EngineError ChangedWhileFilledDownError(const std::string& name);

// An input that a table run reads twice (TableMerge.h): a regular file with data through one
// descriptor kept open, read again from its start; anything else (standard input, a pipe, a
// file under /proc that shows no size) kept aside in an InputSpool as the first pass reads it,
// and read again from there. Move-only.
class TwiceReadInput {
  public:
    // Opens `input` ("-": standard input). Fails as InputStream::Open and InputSpool::Make do.
    [[nodiscard]] static Expected<TwiceReadInput> Open(const std::string& input);

    // The regular file read twice, or null for an input kept aside.
    [[nodiscard]] const LoadedInput* File() const { return file_ ? &*file_ : nullptr; }
    // The stream of the first pass, and the filter its blocks go through (the spool, or none).
    [[nodiscard]] InputStream& First() { return *first_; }
    [[nodiscard]] BlockFilter* FirstFilter() { return spool_ ? &*spool_ : nullptr; }
    // The stream of the second pass, from the start. Fails with InputFailed when the file's
    // size or modification time are no longer those of the first pass.
    [[nodiscard]] Expected<InputStream*> Second();
    // After the second pass: fails likewise when the file changed while it was read.
    [[nodiscard]] Status Unchanged() const;

  private:
    TwiceReadInput() = default;

    std::string name_;
    std::optional<LoadedInput> file_;
    std::optional<InputSpool> spool_;
    std::optional<InputStream> first_;
    std::optional<InputStream> second_;
};

}  // namespace tessimor
