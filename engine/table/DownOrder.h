#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Expected.h"
#include "engine/base/LineEnds.h"
#include "engine/base/MergeProgress.h"
#include "engine/input/LoadedInput.h"
#include "engine/join/MergeCore.h"
#include "engine/output/OutputSink.h"
#include "engine/table/InputSpool.h"
#include "engine/table/LineIndex.h"
#include "engine/table/LinePlaces.h"
#include "engine/table/TableSink.h"

namespace tessimor {

// Columns filled downwards: the L lines of an input fill N columns top to bottom, then left to
// right; with L = qN + r, the first r columns hold q + 1 lines and the others q, and a row with
// fewer pieces simply ends. The lines come from one of two places. Where the core writes the
// lines as a table's frames (one group of every line, CoreSetup::framed), the frames are kept
// aside in an InputSpool and counted, with the place of every K-th frame (LinePlaces). A
// regular file that nothing translates is read itself (OfFile), its lines counted and placed by
// a LineIndex. Replay then reads with one cursor a column (64 KiB each) and gives the lines
// again in the order of the rows, to a TableSink that measures or lays them out: each piece
// whole where it lies whole in its cursor's buffer, as a frame's parts where it is too long for
// that.
class DownOrder final : public OutputSink {
  public:
    using ReadWith = std::function<LineEnds()>;
    // Reads up to `capacity` bytes at an offset (fewer only at the end), as InputSpool::ReadAt
    // and LoadedInput::ReadAt do.
    using ReadAt = std::function<Expected<std::size_t>(std::uint64_t, char*, std::size_t)>;
    // How the bytes read are cut into lines.
    enum class CutBy {
        Frames,        // a table's frames (TableFrames.h)
        WindowsLines,  // a CR ends a line, with an LF right after it
        UnixLines,     // an LF ends a line, with a CR right before it
    };

    // Makes the spool, to be given the frames. Fails as InputSpool::Make does.
    [[nodiscard]] static Expected<std::unique_ptr<DownOrder>> Make(std::string name,
                                                                   ReadWith readWith);
    // The lines of `file` as `index` counted them; `file` must outlive the order. The rows read
    // the file itself: a file that became shorter fails Replay with its read failure.
    [[nodiscard]] static std::unique_ptr<DownOrder> OfFile(const LoadedInput& file,
                                                           LineIndex index);

    // Keeps the frames. Fails with the spool's failure, or OutOfMemory.
    [[nodiscard]] Status Write(std::string_view bytes) override;
    // Writes what is held back to the spool.
    [[nodiscard]] Status Commit() override;
    void Abandon() noexcept override {}

    // The lines kept.
    [[nodiscard]] std::int64_t Lines() const { return lines_; }
    // The rows of `columns` columns, as pieces, into `to`: at most `maxRows` rows, LineBuilt
    // called on `progress` (when given) for each. The counts are those of the rows given. With
    // `behind`, `to` is given the rows as frames on a thread of its own (a BlockWriter), beside
    // the cursors, where that thread can be had. Fails with the read's failure or `to`'s.
    [[nodiscard]] Expected<MergeResult> Replay(std::int64_t columns, std::int64_t maxRows,
                                               TableSink& to, MergeProgress* progress,
                                               bool behind = false);

  private:
    explicit DownOrder(ReadWith readWith) : readWith_(std::move(readWith)) {}
    [[nodiscard]] Status Spill();
    // Replay's rows into `to`: a TableSink, or frames for one on another thread.
    template <class Target>
    [[nodiscard]] Expected<MergeResult> Rows(std::int64_t columns, std::int64_t maxRows, Target& to,
                                             MergeProgress* progress);

    std::optional<InputSpool> spool_;
    ReadAt read_;
    CutBy cut_ = CutBy::Frames;
    ReadWith readWith_;
    char frameEnd_ = 0;
    bool known_ = false;
    std::int64_t lines_ = 0;    // lines (frames) seen whole
    std::uint64_t offset_ = 0;  // bytes kept so far (the spool and held_)
    LinePlaces places_;
    std::string held_;
};

}  // namespace tessimor
