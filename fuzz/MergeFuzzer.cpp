// The merge and the preview on any buffer, with options taken from the first four bytes.
// Checks what must hold for every input:
//   - lines in = N x lines out (under a grouping at least lines out); the output is exactly
//   lines-out lines, each ended by the line end
//     of the convention the input is read with; every output row of the preview is the matching
//     line of the run;
//   - the input fed as blocks cut at random places gives exactly the bytes, counts and failure
//     of the whole buffer, with the translation done as the blocks pass equal to translating the
//     buffer first; so does the input streamed through the block reader, read ahead on a thread
//     (and written behind on another) or read when asked;
//   - Automatic gives exactly what the convention ResolveLineEnds names gives;
//   - on an input without CR, Unix joins the same lines as Windows on the same text with every
//     LF turned into CR LF;
//   - translating twice equals translating once; under Bytes nothing changes the buffer's
//     length;
//   - on pure ASCII input (with an ASCII replacement) UTF-8 and Bytes give the same bytes.
// The setting of characters (UTF-8 or Bytes) comes from the options' bytes too.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Encoding.h"
#include "engine/base/Expected.h"
#include "engine/base/GroupBy.h"
#include "engine/base/InputBuffer.h"
#include "engine/base/LineEnds.h"
#include "engine/base/MergeOptions.h"
#include "engine/base/MergeProgress.h"
#include "engine/input/BlockReader.h"
#include "engine/join/MergeCore.h"
#include "engine/run/BuildPreview.h"
#include "engine/run/RunMerge.h"
#include "engine/text/TranslateNonPrinting.h"
#include "engine/text/Utf8Translation.h"
#include "tests/support/MemorySink.h"
#include "tests/support/ReaderRun.h"

namespace {

using tessimor::Encoding;
using tessimor::LineEnds;

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The bytes and counts of one pass, or its failure message.
struct Pass {
    bool ok = false;
    std::string bytes;
    std::int64_t linesIn = 0;
    std::int64_t linesOut = 0;
    bool cap = false;
    std::string message;

    bool operator==(const Pass&) const = default;
};

Pass WholeRun(const std::string& buffer, const tessimor::MergeOptions& options, std::int64_t& total,
              bool& abandoned) {
    tessimor::MemorySink sink;
    tessimor::MergeProgress progress;
    const tessimor::Expected<tessimor::MergeResult> run =
        tessimor::RunMerge(buffer, options, sink, total, progress);
    abandoned = sink.abandoned;
    Pass pass{run.ok(), sink.bytes(), 0, 0, false, {}};
    if (run) {
        pass.linesIn = run.value().linesIn;
        pass.linesOut = run.value().linesOut;
        pass.cap = run.value().stoppedAtCap;
    } else {
        pass.bytes.clear();  // how much went out before the failure depends on the blocks
        pass.message = run.error().message;
    }
    return pass;
}

// The core fed with blocks whose sizes come from `seed`; or, with `reader`, the input streamed
// as the batch command streams it, read in blocks of one such size by a block reader that reads
// ahead on a thread or reads when asked.
Pass BlockRun(const std::string& buffer, const tessimor::MergeOptions& options, bool translate,
              std::uint64_t seed, std::optional<tessimor::ReadAhead> reader = std::nullopt) {
    tessimor::MemorySink sink;
    tessimor::MergeProgress progress;
    tessimor::CoreSetup setup;
    setup.translate = translate;
    const std::size_t readBlock = 1 + seed % 61;
    if (reader) {
        setup.expectedInput = readBlock;  // small output blocks too: many for a writing thread
    }
    tessimor::MergeCore core(options, setup, progress);
    core.SetSink(sink);
    Pass pass;
    tessimor::Status status = core.Start();
    for (std::size_t at = 0; !reader && status && at < buffer.size() && !core.Complete();) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const std::size_t step = (seed >> 60) == 0 ? 4096 : 1 + (seed >> 58) % 9;
        status = core.Feed(std::string_view(buffer).substr(at, step));
        at += step;
    }
    if (!status) {
        pass.message = status.error().message;
        return pass;
    }
    const tessimor::Expected<tessimor::MergeResult> done =
        reader ? tessimor::ReaderRun(buffer, readBlock, *reader, core) : core.Finish();
    pass.ok = done.ok();
    pass.bytes = sink.bytes();
    if (done) {
        pass.linesIn = done.value().linesIn;
        pass.linesOut = done.value().linesOut;
        pass.cap = done.value().stoppedAtCap;
    } else {
        pass.bytes.clear();
        pass.message = done.error().message;
    }
    return pass;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return 0;
    }
    tessimor::MergeOptions options;
    options.linesPerOutput = static_cast<std::int16_t>(data[0] % 9);  // 0 counts as 1
    // The classic limits or none: both give the same bytes for what the classic ones allow.
    options.classicLimits = (data[0] / 9) % 2 == 0;
    // The grouping: by count, or at a start or end line of a pattern, or at blank lines.
    static const tessimor::GroupBy kGroupings[] = {tessimor::GroupBy::Lines,
                                                   tessimor::GroupBy::Start, tessimor::GroupBy::End,
                                                   tessimor::GroupBy::Paragraphs};
    static const char* const kPatterns[] = {"(?i)^a", "b$", "(?<=a)b", "^$|\\x{e9}"};
    options.groupBy = kGroupings[(data[0] / 18) % 4];
    options.groupPattern = kPatterns[(data[0] / 72) % 4];
    options.minWidth = static_cast<std::int8_t>(data[1]);
    options.padToWidth = (data[2] & 1) != 0;
    options.spaceBetween = (data[2] & 2) != 0;
    options.translate = (data[2] & 4) != 0;
    options.append = (data[2] & 8) != 0;
    static const LineEnds kSettings[] = {LineEnds::Windows, LineEnds::Unix, LineEnds::Automatic,
                                         LineEnds::Automatic};
    options.lineEnds = kSettings[(data[2] >> 4) & 3];
    if ((data[2] & 0x40) != 0) {
        options.separator = "<->";
    }
    options.translateChar = static_cast<char>(data[3]);
    options.encoding = (data[2] & 0x80) != 0 ? Encoding::Utf8 : Encoding::Bytes;
    const bool utf8 = options.encoding == Encoding::Utf8;
    options.translateCharUtf8 =
        data[3] < 0x80 ? std::string(1, static_cast<char>(data[3])) : std::string("\xc2\xb7");
    const std::string raw(reinterpret_cast<const char*>(data) + 4, size - 4);
    if (raw.empty()) {
        return 0;
    }
    std::string buffer = raw;
    auto utf8Translated = [&](const std::string& text) {
        tessimor::Expected<tessimor::InputBuffer> done =
            tessimor::TranslateNonPrintingUtf8(text, options.translateCharUtf8);
        Check(done.ok());
        return std::string(done.value().view());
    };
    if (options.translate && utf8) {
        const std::string once = utf8Translated(buffer);
        Check(utf8Translated(once) == once);
        buffer = once;
    } else if (options.translate) {
        std::string once = buffer;
        tessimor::TranslateNonPrinting(std::span<char>(once.data(), once.size()),
                                       options.translateChar);
        std::string twice = once;
        tessimor::TranslateNonPrinting(std::span<char>(twice.data(), twice.size()),
                                       options.translateChar);
        Check(once == twice && once.size() == buffer.size());
        buffer = once;
    }

    std::int64_t total = 5;
    bool abandoned = false;
    const Pass whole = WholeRun(buffer, options, total, abandoned);
    std::uint64_t seed = 0x9E3779B97F4A7C15ULL;
    for (const std::uint8_t byte : raw) {
        seed = (seed ^ byte) * 0x100000001B3ULL;
    }
    // Under Bytes a translation into CR or LF makes line ends, so it is done before the blocks
    // are fed; under UTF-8 the core translates each block before cutting it into lines.
    const bool makesLineEnds =
        !utf8 && (options.translateChar == '\r' || options.translateChar == '\n');
    if (options.translate && !makesLineEnds) {
        Check(BlockRun(raw, options, true, seed) == whole);
    }
    Check(BlockRun(buffer, options, false, seed + 1) == whole);
    // Streamed through the block reader, with threads reading ahead and writing behind and
    // without them, translated by the core or before.
    for (const tessimor::ReadAhead mode :
         {tessimor::ReadAhead::Always, tessimor::ReadAhead::Never}) {
        Check(BlockRun(buffer, options, false, seed + 2, mode) == whole);
        if (options.translate && !makesLineEnds) {
            Check(BlockRun(raw, options, true, seed + 3, mode) == whole);
        }
    }

    bool ascii = data[3] < 0x80;
    for (const char c : raw) {
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    if (ascii) {
        tessimor::MergeOptions other = options;
        other.encoding = utf8 ? Encoding::Bytes : Encoding::Utf8;
        std::int64_t otherTotal = 5;
        bool otherAbandoned = false;
        Check(WholeRun(buffer, other, otherTotal, otherAbandoned) == whole);
        const bool otherMakesLineEnds =
            utf8 && (options.translateChar == '\r' || options.translateChar == '\n');
        if (options.translate && !otherMakesLineEnds) {
            Check(BlockRun(raw, other, true, seed + 2) == whole);
        }
    }

    const LineEnds resolved = tessimor::ResolveLineEnds(options.lineEnds, buffer);
    if (options.lineEnds == LineEnds::Automatic) {
        tessimor::MergeOptions fixed = options;
        fixed.lineEnds = resolved;
        std::int64_t otherTotal = 5;
        bool otherAbandoned = false;
        Check(WholeRun(buffer, fixed, otherTotal, otherAbandoned) == whole);
    }
    if (options.lineEnds == LineEnds::Unix && buffer.find('\r') == std::string::npos &&
        options.separator.find('\n') == std::string::npos) {
        std::string crlf;
        for (const char c : buffer) {
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        }
        tessimor::MergeOptions windows = options;
        windows.lineEnds = LineEnds::Windows;
        std::int64_t otherTotal = 5;
        bool otherAbandoned = false;
        Pass expected = WholeRun(crlf, windows, otherTotal, otherAbandoned);
        std::string unixBytes;
        for (const char c : whole.bytes) {
            unixBytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
        }
        Pass converted = whole;
        converted.bytes = unixBytes;
        Check(converted == expected);
    }

    if (!whole.ok) {
        Check(abandoned && total == 5);
        return 0;
    }
    const int n = options.linesPerOutput < 1 ? 1 : options.linesPerOutput;
    // A grouping writes no filler lines: each output line holds at least one input line.
    Check(options.groupBy == tessimor::GroupBy::Lines ? whole.linesIn == n * whole.linesOut
                                                      : whole.linesOut <= whole.linesIn);
    Check(total == (options.append ? 5 : 0) + whole.linesOut);

    // Split the output at its line ends: joined lines hold no CR (Windows) or LF (Unix) of the
    // input, and the separator used here holds neither.
    const char end = resolved == LineEnds::Unix ? '\n' : '\r';
    std::vector<std::string> lines;
    const std::string& out = whole.bytes;
    std::size_t start = 0;
    for (std::size_t at; (at = out.find(end, start)) != std::string::npos;) {
        lines.push_back(out.substr(start, at - start));
        start = at + 1;
        if (end == '\r') {
            Check(start < out.size() && out[start] == '\n');
            ++start;
        }
    }
    Check(start == out.size());
    Check(lines.size() == static_cast<std::size_t>(whole.linesOut));

    tessimor::MergeOptions previewOptions = options;
    previewOptions.minWidth = options.minWidth < 1 ? 1 : options.minWidth;
    if (previewOptions.minWidth == options.minWidth || !options.padToWidth) {
        const tessimor::Expected<tessimor::Preview> preview =
            tessimor::BuildPreview(buffer, previewOptions);
        Check(preview.ok());
        const std::vector<std::string>& rows = preview.value().outputRows;
        Check(rows.size() <= lines.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // A row keeps the start of the line, and the line's whole length.
            Check(rows[i] == lines[i].substr(0, tessimor::kPreviewRowBytes));
            Check(preview.value().outputLengths[i] == lines[i].size());
        }
        Check(preview.value().inputRows.size() <= static_cast<std::size_t>(whole.linesIn));
    }
    Check(utf8 || buffer.size() == size - 4);
    return 0;
}
