#pragma once

#include <cstdint>

#include "engine/base/Expected.h"
#include "engine/base/LineEnds.h"
#include "engine/input/LoadedInput.h"
#include "engine/table/LinePlaces.h"

namespace tessimor {

// The lines of a loaded file as a run that translates nothing cuts them, counted in one reading
// of it, with the places of every K-th line (LinePlaces): under Windows line ends a CR ends a
// line and an LF right after it belongs to its line end; under Unix an LF ends a line (a CR
// right before it belongs to the line end, which the line's reader drops); Automatic reads the
// file as Unix when its first CR or LF is an LF, else as Windows. Bytes after the last line end
// are a last line. Memory: a 1 MiB block and the places.
class LineIndex {
  public:
    // Reads `file` from its start to its loaded length. Fails with its read failure (a file
    // that became shorter among them) or OutOfMemory.
    [[nodiscard]] static Expected<LineIndex> Count(const LoadedInput& file, LineEnds setting);

    [[nodiscard]] std::int64_t Lines() const { return lines_; }
    // The convention the lines were cut with (Windows where the file has no CR or LF).
    [[nodiscard]] LineEnds ReadWith() const { return readWith_; }
    [[nodiscard]] const LinePlaces& Places() const { return places_; }

  private:
    std::int64_t lines_ = 0;
    LineEnds readWith_ = LineEnds::Windows;
    LinePlaces places_;
};

}  // namespace tessimor
