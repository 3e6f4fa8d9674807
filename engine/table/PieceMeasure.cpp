#include "engine/table/PieceMeasure.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/base/MessageText.h"
#include "engine/sys/HelperThread.h"
#include "engine/table/TableMerge.h"
#include "engine/table/TableSink.h"

namespace tessimor {
namespace {

// The blocks each worker reads, and about the frames its core writes at a time: small, so that
// the workers together stay within a table's memory.
constexpr std::size_t kBlock = std::size_t{128} << 10;

// A read block that could not be had.
EngineError NoBlockError() {
    return EngineError{EngineError::Kind::OutOfMemory,
                       FormatMessage(Gettext("not enough memory to read the input: %1 bytes "
                                             "are needed"),
                                     {std::to_string(kBlock)}),
                       {}};
}

// One piece of the file, from a line start to the next piece's, and what its worker found.
struct Part {
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    ColumnWidths widths;
    std::int64_t lines = 0;
    Status failure;
};

// The first line start at or after `at` (the file's size when none follows): past the first
// line end from `at` on under `readWith`, which is resolved.
Expected<std::uint64_t> LineStartFrom(const LoadedInput& file, std::uint64_t at, LineEnds readWith,
                                      char* buffer) {
    const char target = readWith == LineEnds::Unix ? '\n' : '\r';
    while (at < file.size()) {
        Expected<std::size_t> got = file.ReadAt(at, buffer, kBlock);
        if (!got) {
            return got.error();
        }
        const std::string_view bytes(buffer, got.value());
        const std::size_t end = bytes.find(target);
        if (end == std::string_view::npos) {
            at += bytes.size();
            continue;
        }
        std::uint64_t start = at + end + 1;
        if (target == '\r' && start < file.size()) {
            char next = 0;
            if (end + 1 < bytes.size()) {
                next = bytes[end + 1];
            } else if (Expected<std::size_t> one = file.ReadAt(start, &next, 1); !one) {
                return one.error();
            }
            start += next == '\n' ? 1 : 0;
        }
        return start;
    }
    return file.size();
}

// Measures one piece with a core and a sink of its own, its first line taken as the first
// piece of a row.
void MeasurePart(const LoadedInput& file, const MergeOptions& options, Part& part) {
    std::unique_ptr<char[]> block(new (std::nothrow) char[kBlock]);
    if (!block) {
        part.failure = NoBlockError();
        return;
    }
    CoreSetup setup;
    setup.framed = true;
    setup.expectedInput = kBlock;  // an output block of about the same size
    const MergeOptions coreOptions = TableCoreOptions(options);
    MergeProgress silent;
    MergeCore core(coreOptions, setup, silent);
    TableSink table(part.widths, options.encoding, [&core] { return core.ReadWith(); });
    core.SetSink(table);
    if (Status started = core.Start(); !started) {
        part.failure = started;
        return;
    }
    for (std::uint64_t at = part.from; at < part.to;) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, part.to - at));
        Expected<std::size_t> got = file.ReadAt(at, block.get(), want);
        if (!got) {
            part.failure = got.error();
            return;
        }
        if (Status fed = core.Feed(std::string_view(block.get(), got.value())); !fed) {
            part.failure = fed;
            return;
        }
        at += got.value();
        if (got.value() == 0) {
            break;
        }
    }
    Expected<MergeResult> done = core.Finish();
    if (!done) {
        part.failure = done.error();
        return;
    }
    part.lines = done.value().linesIn;
    part.failure = table.Commit();
}

}  // namespace

bool PieceMeasureServes(const MergeOptions& options, bool translatesBlocks) {
    return options.groupBy == GroupBy::Lines && !options.classicLimits && !translatesBlocks;
}

Expected<ColumnWidths> MeasureTableInPieces(const LoadedInput& file, const MergeOptions& options,
                                            std::size_t workers, std::uint64_t leastPiece) {
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kBlock]);
    if (!buffer) {
        return NoBlockError();
    }
    // The file's convention, from its first CR or LF: each piece is read with it.
    MergeOptions resolved = options;
    Expected<std::size_t> first = file.ReadAt(0, buffer.get(), kBlock);
    if (!first) {
        return first.error();
    }
    const std::string_view start(buffer.get(), first.value());
    const bool known = start.find_first_of("\r\n") != std::string_view::npos;
    resolved.lineEnds = ResolveLineEnds(options.lineEnds, start);
    std::size_t pieces = known ? std::max<std::size_t>(workers, 1) : 1;
    pieces = static_cast<std::size_t>(std::max<std::uint64_t>(
        1, std::min<std::uint64_t>(pieces, file.size() / std::max<std::uint64_t>(leastPiece, 1))));
    std::vector<Part> parts(pieces);
    std::uint64_t from = 0;
    for (std::size_t i = 0; i < pieces; ++i) {
        parts[i].from = from;
        if (i + 1 == pieces) {
            parts[i].to = file.size();
        } else {
            Expected<std::uint64_t> cut =
                LineStartFrom(file, std::max(from, file.size() / pieces * (i + 1)),
                              resolved.lineEnds, buffer.get());
            if (!cut) {
                return cut.error();
            }
            parts[i].to = cut.value();
        }
        from = parts[i].to;
    }
    const MergeOptions& measured = known ? resolved : options;
    std::vector<std::thread> threads(pieces);
    for (std::size_t i = 1; i < pieces; ++i) {
        Part& part = parts[i];
        if (!StartWithSignalsBlocked(
                threads[i], [&file, &measured, &part] { MeasurePart(file, measured, part); })) {
            MeasurePart(file, measured, part);  // no thread: measured here, after the others
        }
    }
    MeasurePart(file, measured, parts[0]);
    for (std::thread& thread : threads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
    ColumnWidths widths;
    const auto n = static_cast<std::int64_t>(std::max<int>(options.linesPerOutput, 1));
    std::int64_t before = 0;
    try {
        for (const Part& part : parts) {
            if (!part.failure) {
                return part.failure.error();
            }
            widths.TakeTurned(part.widths, static_cast<std::size_t>(before % n),
                              static_cast<std::size_t>(n));
            before += part.lines;
        }
    } catch (const std::bad_alloc&) {
        return EngineError{
            EngineError::Kind::OutOfMemory, Gettext("not enough memory to go on"), {}};
    }
    return widths;
}

}  // namespace tessimor
