// One pass of the merge per input, fast enough for thousands of inputs a second: the options
// (the grouping and its pattern among them), the way the input is fed (the whole buffer, blocks
// of one size, the block reader with or without its threads, the preview) and the block size
// come from the input's first bytes (DecodePass), the rest is the text. The pass is held against
// the merge written out plainly (ReferenceJoin):
//   - a run fails exactly when the pattern does not compile, or under the classic limits when
//     N is 32767 or a line is longer than 32767 bytes; a failed run leaves the running total;
//   - the workers that share a file (PieceMerge) give the same, whatever their number and
//     the size of their pieces (drawn from the block size), for every pass they serve;
//   - otherwise its bytes are exactly the reference's groups joined, each with its line end, and
//     its counts and running total follow from them, whichever way of the vector join (plain,
//     SSE2, AVX2, AVX-512) the text's size draws;
//   - the preview's output rows are the reference's first groups, cut to kPreviewRowBytes, and
//     its input rows the lines read, each with its padding;
//   - a table (columns that line up, columns filled down, either with every line into one; one
//     input in four draws one, or every line into one alone, which is a plain pass) is the
//     reference's groups, or its lines in columns filled down, laid out as the table rules say,
//     written plainly here (PlainTable), with the core's frames cut wherever the output block
//     size draws.
// The passes cross-checked against each other are fuzz_merge's.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Encoding.h"
#include "engine/base/Expected.h"
#include "engine/base/GroupBy.h"
#include "engine/base/InputBuffer.h"
#include "engine/base/LineEnds.h"
#include "engine/base/MergeLimits.h"
#include "engine/base/MergeOptions.h"
#include "engine/base/MergeProgress.h"
#include "engine/input/BlockReader.h"
#include "engine/input/LoadedInput.h"
#include "engine/join/MergeCore.h"
#include "engine/join/WindowJoin.h"
#include "engine/run/BuildPreview.h"
#include "engine/run/PieceMerge.h"
#include "engine/run/RunMerge.h"
#include "engine/run/RunPlan.h"
#include "engine/table/TableMerge.h"
#include "engine/text/TranslateNonPrinting.h"
#include "engine/text/Utf8Text.h"
#include "engine/text/Utf8Translation.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzPatterns.h"
#include "fuzz/ReferenceJoin.h"
#include "tests/support/MemorySink.h"
#include "tests/support/PlainTable.h"
#include "tests/support/ReaderRun.h"

namespace {

using tessimor::Encoding;
using tessimor::LineEnds;

// Aborts, naming the check's line, when `condition` does not hold.
void Check(bool condition, int line = __builtin_LINE()) {
    if (!condition) {
        std::fprintf(stderr, "check failed at line %d of %s\n", line, __FILE__);
        std::abort();
    }
}

// The bytes of `text` as C string escapes, for a report.
std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '\\') {
            out += c;
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", byte);
            out += code;
        }
    }
    return out;
}

// Check(made == expected) that first shows both.
template <typename T>
void CheckSame(const T& made, const T& expected, int line = __builtin_LINE()) {
    if (!(made == expected)) {
        if constexpr (std::is_convertible_v<T, std::string_view>) {
            std::fprintf(stderr, "made:     \"%s\"\nexpected: \"%s\"\n", Escaped(made).c_str(),
                         Escaped(expected).c_str());
        } else {
            std::fprintf(stderr, "made: %lld, expected: %lld\n", static_cast<long long>(made),
                         static_cast<long long>(expected));
        }
        Check(false, line);
    }
}

// How the text reaches the merge.
enum class Feed {
    Whole,      // RunMerge on the buffer, as the window runs it
    Blocks,     // the core fed blocks of blockSize bytes
    ReadOnAsk,  // the block reader, every block read when asked
    ReadAhead,  // the block reader with its reading and writing threads
    Pieces,     // workers that share the file in pieces of blockSize bytes (PieceMerge)
    Preview,    // BuildPreview on the buffer
};

// The table a pass makes, if any.
enum class TableKind { None, Align, Down, AlignDown, All, AlignAll };

// One pass, as the input's header chose it.
struct PassCase {
    tessimor::MergeOptions options;
    Feed feed = Feed::Whole;
    std::size_t blockSize = 1;
    bool translateInCore = false;  // the core translates as the blocks pass (else done first)
    bool smallOutput = false;      // the core's output block is sized to the input block
    TableKind table = TableKind::None;
};

// Reads the header: one byte for each choice, in this order.
PassCase DecodePass(tessimor::FuzzInput& input) {
    PassCase pass;
    tessimor::MergeOptions& options = pass.options;
    // Mostly small counts; now and then one whose last group is long, or the count refused.
    static const std::int16_t kLargeCounts[] = {16, 100, 255, 1000, 2000, 32767};
    const std::uint8_t count = input.Byte();
    options.linesPerOutput =
        count < 240 ? static_cast<std::int16_t>(count % 12) : kLargeCounts[(count - 240) % 6];
    options.minWidth = static_cast<std::int8_t>(input.Byte());
    const std::uint8_t flags = input.Byte();
    options.padToWidth = (flags & 1) != 0;
    options.spaceBetween = (flags & 2) != 0;
    options.translate = (flags & 4) != 0;
    options.append = (flags & 8) != 0;
    options.encoding = (flags & 16) != 0 ? Encoding::Utf8 : Encoding::Bytes;
    pass.translateInCore = (flags & 32) != 0;
    pass.smallOutput = (flags & 64) != 0;
    static const LineEnds kLineEnds[] = {LineEnds::Automatic, LineEnds::Windows, LineEnds::Unix};
    options.lineEnds = input.Pick(kLineEnds);
    static const char* const kSeparators[] = {
        " ", "", "<->", "\t", "\xc2\xb7", "a separator of 24 bytes", "\r", "\n", "\r\n"};
    options.separator = input.Pick(kSeparators);
    options.translateChar = static_cast<char>(input.Byte());
    static const char* const kReplacements[] = {"", ".", "\xc2\xb7", "\xe2\x90\xa0", "\r", "\n"};
    options.translateCharUtf8 = input.Pick(kReplacements);
    // The threads cost a thousand single-threaded passes' time: one choice in sixteen.
    static const Feed kFeeds[] = {
        Feed::Whole,     Feed::Whole,     Feed::Whole,     Feed::Blocks,
        Feed::Blocks,    Feed::Blocks,    Feed::Blocks,    Feed::Pieces,
        Feed::Blocks,    Feed::ReadOnAsk, Feed::ReadOnAsk, Feed::ReadOnAsk,
        Feed::ReadOnAsk, Feed::Preview,   Feed::Preview,   Feed::ReadAhead};
    pass.feed = input.Pick(kFeeds);
    const std::uint8_t block = input.Byte();
    static const std::size_t kLargeBlocks[] = {4096, 8192, 32768, 65536};
    pass.blockSize = block < 252 ? std::size_t{1} + block : kLargeBlocks[block - 252];
    if (pass.feed == Feed::ReadAhead) {
        // Each block is a hand-over between threads: a few of them make the pass.
        pass.blockSize = std::clamp<std::size_t>(pass.blockSize * 16, 256, 65536);
    }
    // The classic limits, or none (an input of a corpus grown before this choice keeps them).
    options.classicLimits = (input.Byte() & 1) == 0;
    // The grouping, and the pattern of Start and End (an input grown before: every N lines).
    options.groupBy = input.Pick(tessimor::kFuzzGroupings);
    options.groupPattern = input.Pick(tessimor::kFuzzPatterns);
    // A table now and then (an input grown before: mostly none, as its text's first byte says).
    static const TableKind kTables[] = {TableKind::Align, TableKind::Down,     TableKind::AlignDown,
                                        TableKind::All,   TableKind::AlignAll, TableKind::Align};
    const std::uint8_t table = input.Byte();
    pass.table = table < 192 ? TableKind::None : kTables[table % 6];
    options.alignColumns = pass.table == TableKind::Align || pass.table == TableKind::AlignDown ||
                           pass.table == TableKind::AlignAll;
    options.fillDown = pass.table == TableKind::Down || pass.table == TableKind::AlignDown;
    if (pass.table == TableKind::All || pass.table == TableKind::AlignAll) {
        options.groupBy = tessimor::GroupBy::All;
    }
    return pass;
}

// The text as the whole buffer's translation makes it (the text itself without translation).
std::string Translated(std::string_view text, const tessimor::MergeOptions& options) {
    std::string out(text);
    if (!options.translate) {
        return out;
    }
    if (options.encoding == Encoding::Utf8) {
        tessimor::Expected<tessimor::InputBuffer> done =
            tessimor::TranslateNonPrintingUtf8(text, options.translateCharUtf8);
        Check(done.ok());
        return std::string(done.value().view());
    }
    tessimor::TranslateNonPrinting(std::span<char>(out.data(), out.size()), options.translateChar);
    return out;
}

struct Outcome {
    bool ok = false;
    tessimor::MergeResult result;
    std::string bytes;
};

Outcome RunPass(const PassCase& pass, std::string_view raw, const std::string& translated,
                std::int64_t& total) {
    const tessimor::MergeOptions& options = pass.options;
    tessimor::MemorySink sink;
    tessimor::MergeProgress progress;
    Outcome outcome;
    if (pass.feed == Feed::Whole) {
        const tessimor::Expected<tessimor::MergeResult> run =
            tessimor::RunMerge(translated, options, sink, total, progress);
        Check(run.ok() ? sink.committed : sink.abandoned);
        outcome.ok = run.ok();
        if (run) {
            outcome.result = run.value();
        } else {
            Check(!run.error().message.empty());
        }
        outcome.bytes = sink.bytes();
        return outcome;
    }
    tessimor::CoreSetup setup;
    setup.translate = pass.translateInCore;
    const std::string_view fed = pass.translateInCore ? raw : std::string_view(translated);
    // The size of the input is known, as for a file (an output block of its size), or the
    // output goes in blocks of the input's: many for a writing thread.
    setup.expectedInput = pass.smallOutput ? pass.blockSize : fed.size();
    tessimor::MergeCore core(options, setup, progress);
    core.SetSink(sink);
    tessimor::Status status = core.Start();
    tessimor::Expected<tessimor::MergeResult> done = tessimor::MergeResult{};
    if (!status) {
        done = status.error();
    } else if (pass.feed == Feed::Blocks) {
        for (std::size_t at = 0; status && at < fed.size() && !core.Complete();
             at += pass.blockSize) {
            status = core.Feed(fed.substr(at, pass.blockSize));
        }
        done = status ? core.Finish() : tessimor::Expected<tessimor::MergeResult>(status.error());
    } else if (pass.feed == Feed::Pieces &&
               tessimor::PieceMergeServes(tessimor::RunPlan{options, setup, std::nullopt})) {
        // The worker count is drawn from the block size, 1 to 8; pieces are of the block size.
        // Groupings are served too when there is no cap (no classic limits). Every other block
        // size opens the file with its size, as a named file is, with a first block of a few
        // bytes: its pieces may then be read where they lie (three workers or more).
        const tessimor::PieceSetup pieces{1 + pass.blockSize % 8, pass.blockSize};
        const std::optional<std::size_t> first =
            pass.blockSize / 8 % 2 == 1 ? std::optional<std::size_t>(pass.blockSize % 13)
                                        : std::nullopt;
        done = tessimor::PieceRun(fed, tessimor::RunPlan{options, setup, std::nullopt}, sink,
                                  pieces, first);
    } else {
        const tessimor::ReadAhead mode =
            pass.feed == Feed::ReadAhead ? tessimor::ReadAhead::Always : tessimor::ReadAhead::Never;
        done = tessimor::ReaderRun(fed, pass.blockSize, mode, core);
    }
    outcome.ok = done.ok();
    if (done) {
        outcome.result = done.value();
        total = (options.append ? total : 0) + outcome.result.linesOut;
    } else {
        Check(!done.error().message.empty());
    }
    outcome.bytes = sink.bytes();
    return outcome;
}

// The preview against the reference read in stop mode: its output rows are the first groups
// the run writes (at most kPreviewRows; a last group of N that is short is not shown, nor under
// a grouping a last group that a last line without a line end may still belong to), and its
// input rows the lines read until the line that begins the group after the last row.
void CheckPreview(const tessimor::MergeOptions& options, const std::string& translated) {
    const tessimor::ReferenceJoin reference(translated, options, true);
    const tessimor::Expected<tessimor::Preview> preview =
        tessimor::BuildPreview(translated, options);
    const bool counted = options.groupBy == tessimor::GroupBy::Lines;
    const std::vector<tessimor::ReferenceJoin::Group>& groups = reference.Groups();
    const std::vector<std::string_view>& lines = reference.Lines();
    const auto rows = static_cast<std::size_t>(tessimor::kPreviewRows);
    const std::size_t read = groups.size() > rows ? groups[rows].firstLine : lines.size();
    if (!preview) {
        Check(!reference.PatternValid() ||
              (options.classicLimits && ((counted && options.linesPerOutput == 32767) ||
                                         reference.LongestLine() > tessimor::kMaxSegmentLength)));
        return;
    }
    Check(reference.PatternValid());
    std::size_t shown = groups.size();
    if (shown != 0 && !groups.back().closed && (counted || reference.LastLineUnended())) {
        --shown;
    }
    shown = std::min(shown, rows);
    const tessimor::Preview& made = preview.value();
    CheckSame(made.outputRows.size(), shown);
    Check(made.outputLengths.size() == shown);
    for (std::size_t i = 0; i < shown; ++i) {
        const std::string joined = reference.Joined(i);
        CheckSame<std::uint64_t>(made.outputLengths[i], joined.size());
        CheckSame(made.outputRows[i], joined.substr(0, tessimor::kPreviewRowBytes));
    }
    CheckSame(made.inputRows.size(), read);
    for (std::size_t i = 0; i < read; ++i) {
        Check(!options.classicLimits || lines[i].size() <= tessimor::kMaxSegmentLength);
        Check(made.inputRows[i].text == lines[i]);
        Check(made.inputRows[i].padding ==
              (reference.IsSeparatorLine(i) ? 0 : reference.Padding(i)));
    }
}

// Whether `piece` is a number as a table lines numbers up: an optional sign, then digits with
// at most one decimal point among them, at least one digit.
bool PlainNumber(std::string_view piece) {
    std::size_t at = piece.empty() || (piece[0] != '+' && piece[0] != '-') ? 0 : 1;
    bool digits = false;
    bool point = false;
    for (; at < piece.size(); ++at) {
        if (piece[at] >= '0' && piece[at] <= '9') {
            digits = true;
        } else if (piece[at] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
}

// The rows of a table made of the reference's groups (their lines, no fillers), or with
// fillDown of its lines in N columns filled top to bottom (the first L mod N a line longer),
// laid out: each piece padded with spaces to its column's widest (at least W with padding), on
// the left in a column whose every non-empty piece is a number, the last of a row not at all
// unless padding is on; the separator between pieces, the line end after each row.
std::string PlainTable(const tessimor::ReferenceJoin& reference,
                       const tessimor::MergeOptions& options, std::size_t maxRows) {
    std::vector<std::vector<std::string_view>> rows;
    const std::vector<std::string_view>& lines = reference.Lines();
    if (options.fillDown) {
        rows = tessimor::PlainDownRows(
            lines, static_cast<std::size_t>(std::max(1, int{options.linesPerOutput})));
    } else {
        for (const tessimor::ReferenceJoin::Group& group : reference.Groups()) {
            rows.emplace_back();
            for (const std::size_t line : group.members) {
                if (line != tessimor::ReferenceJoin::kFiller && !reference.IsSeparatorLine(line)) {
                    rows.back().push_back(lines[line]);
                }
            }
        }
    }
    rows.resize(std::min(rows.size(), maxRows));
    return tessimor::PlainLayout(
        rows, options, tessimor::OutputLineEnd(reference.ReadWith()),
        [&](std::string_view piece) {
            return options.encoding == Encoding::Utf8 ? tessimor::Utf8Columns(piece) : piece.size();
        },
        PlainNumber);
}

// A table's run over the text translated already, with the core's output block (and so the
// frames the table is given) of the block size drawn, against PlainTable.
void CheckTable(const PassCase& pass, const std::string& translated) {
    tessimor::MergeOptions options = pass.options;
    options.translate = false;  // translated already
    options.append = false;
    const bool counted = options.groupBy == tessimor::GroupBy::Lines;
    if (options.fillDown && !counted) {
        // Every driver's plan refuses it.
        const tessimor::Expected<tessimor::RunPlan> plan =
            tessimor::PlanRun(options, tessimor::RunPurpose::Stream);
        Check(!plan && plan.error().kind == tessimor::EngineError::Kind::OptionsConflict);
        return;
    }
    const tessimor::ReferenceJoin reference(translated, options, false);
    tessimor::CoreSetup setup;
    setup.expectedInput = pass.blockSize;
    tessimor::MemorySink sink;
    tessimor::MergeProgress progress;
    tessimor::Expected<tessimor::MergeResult> done = tessimor::MergeResult{};
    if (options.fillDown) {
        done = tessimor::DownMerge(translated, options, setup, progress, sink);
    } else {
        tessimor::Expected<tessimor::ColumnWidths> widths =
            tessimor::MeasureTable(translated, options, setup);
        if (!widths) {
            done = widths.error();
        } else {
            done = tessimor::WriteTable(translated, widths.value(), options, setup, progress, sink);
        }
    }
    const bool fails =
        !reference.PatternValid() ||
        (options.classicLimits && ((counted && options.linesPerOutput == 32767) ||
                                   reference.LongestLine() > tessimor::kMaxSegmentLength));
    CheckSame(done.ok(), !fails);
    if (!done) {
        Check(!done.error().message.empty());
        return;
    }
    const std::size_t maxRows = options.classicLimits
                                    ? static_cast<std::size_t>(tessimor::kMaxOutputLines)
                                    : static_cast<std::size_t>(-1);
    const std::string expected = PlainTable(reference, options, maxRows);
    CheckSame(sink.bytes(), expected);
    if (options.fillDown && !options.classicLimits && !translated.empty()) {
        // The same lines read from a file by the rows' cursors themselves, with nothing kept
        // aside: on a thread of their own or not, as the block size draws.
        const int fd = memfd_create("down", MFD_CLOEXEC);
        Check(fd >= 0 && write(fd, translated.data(), translated.size()) ==
                             static_cast<ssize_t>(translated.size()));
        tessimor::LoadedInput::Outcome outcome{};
        tessimor::Expected<tessimor::LoadedInput> file =
            tessimor::LoadedInput::Open("/proc/self/fd/" + std::to_string(fd), outcome);
        Check(file.ok() && outcome == tessimor::LoadedInput::Outcome::Loaded);
        tessimor::MemorySink fromFile;
        const tessimor::Expected<tessimor::MergeResult> read = tessimor::DownMergeFile(
            file.value(), options, setup, progress, fromFile, pass.blockSize % 2 == 1);
        Check(read.ok());
        CheckSame(fromFile.bytes(), expected);
        close(fd);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tessimor::FuzzInput input(data, size);
    PassCase pass = DecodePass(input);
    const tessimor::MergeOptions& options = pass.options;
    const std::string_view raw = input.Rest();
    // The vector join's way is drawn from the text's size (no byte of its own, so the inputs
    // of the corpus keep their meaning): every way the processor has is held against the
    // reference.
    static const tessimor::WindowJoinWay kWays[] = {
        tessimor::WindowJoinWay::Plain, tessimor::WindowJoinWay::Baseline,
        tessimor::WindowJoinWay::Avx2, tessimor::WindowJoinWay::Avx512};
    tessimor::UseWindowJoin(kWays[raw.size() % 4]);
    // Under Bytes a replacement that is a line-end byte makes line ends: the core cannot
    // translate it as lines pass, so the text is translated first.
    const bool makesLineEnds = options.encoding == Encoding::Bytes &&
                               (options.translateChar == '\r' || options.translateChar == '\n');
    pass.translateInCore = pass.translateInCore && options.translate && !makesLineEnds &&
                           pass.feed != Feed::Whole && pass.feed != Feed::Preview;
    const std::string translated = Translated(raw, options);

    if (options.alignColumns || options.fillDown) {
        CheckTable(pass, translated);
        return 0;
    }
    if (pass.feed == Feed::Preview) {
        CheckPreview(options, translated);
        return 0;
    }

    const tessimor::ReferenceJoin reference(translated, options, false);
    const bool counted = options.groupBy == tessimor::GroupBy::Lines;
    const std::size_t groups = reference.Groups().size();
    std::int64_t total = 5;
    const Outcome outcome = RunPass(pass, raw, translated, total);
    if (options.classicLimits && groups > static_cast<std::size_t>(tessimor::kMaxOutputLines)) {
        // Past the classic cap the run stops early (or at a line too long on the way).
        Check(!outcome.ok || outcome.result.stoppedAtCap);
        return 0;
    }
    // A pattern that does not compile, a refused count and, under the classic limits, a line
    // longer than 32767 bytes are the only failures of a run into memory.
    const bool fails =
        !reference.PatternValid() ||
        (options.classicLimits && ((counted && options.linesPerOutput == 32767) ||
                                   reference.LongestLine() > tessimor::kMaxSegmentLength));
    Check(outcome.ok == !fails);
    if (!outcome.ok) {
        Check(total == 5);
        return 0;
    }
    const tessimor::MergeResult& result = outcome.result;
    Check(!result.stoppedAtCap);
    CheckSame(result.linesIn, reference.LinesIn());
    CheckSame(result.linesOut, static_cast<std::int64_t>(groups));
    Check(total == (options.append ? 5 : 0) + result.linesOut);
    CheckSame(outcome.bytes, reference.Output());
    return 0;
}
