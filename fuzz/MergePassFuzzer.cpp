// One pass of the merge per input, fast enough for thousands of inputs a second: the options,
// the way the input is fed (the whole buffer, blocks of one size, the block reader with or
// without its threads, the preview) and the block size come from the input's first bytes
// (DecodePass), the rest is the text. What must hold for the one pass is checked from the
// text alone:
//   - a run under the classic limits either fails for a reason the text gives (N = 32767, a line
//     past the carry) and without them never fails, or it gives
//     lines in = N x lines out and exactly lines-out lines, each ended by the line end of the
//     convention the text is read with, and the running total moves by lines out;
//   - without padding and separator, the output is the text's lines with their line ends taken
//     out and put back at every Nth; with padding under Bytes, each output line is at least N x W
//     bytes;
//   - each preview row is its group of input rows joined, cut to kPreviewRowBytes.
// The passes cross-checked against each other are fuzz_merge's.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/BuildPreview.h"
#include "engine/MergeCore.h"
#include "engine/RunMerge.h"
#include "engine/TranslateNonPrinting.h"
#include "engine/Utf8Translation.h"
#include "fuzz/FuzzInput.h"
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

// How the text reaches the merge.
enum class Feed {
    Whole,      // RunMerge on the buffer, as the window runs it
    Blocks,     // the core fed blocks of blockSize bytes
    ReadOnAsk,  // the block reader, every block read when asked
    ReadAhead,  // the block reader with its reading and writing threads
    Preview,    // BuildPreview on the buffer
};

// One pass, as the input's header chose it.
struct PassCase {
    tessimor::MergeOptions options;
    Feed feed = Feed::Whole;
    std::size_t blockSize = 1;
    bool translateInCore = false;  // the core translates as the blocks pass (else done first)
    bool smallOutput = false;      // the core's output block is sized to the input block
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
        Feed::Blocks,    Feed::Blocks,    Feed::Blocks,    Feed::Blocks,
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

// The text with every line end taken out, as `readWith` cuts it; in `output`, where a line end is
// the output's own (an LF alone under Unix: a CR before it is the text's).
std::string WithoutLineEnds(std::string_view text, LineEnds readWith, bool output) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (readWith == LineEnds::Unix) {
            if (c == '\n' || (!output && c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
                continue;
            }
        } else if (c == '\r' || (c == '\n' && i > 0 && text[i - 1] == '\r')) {
            continue;
        }
        out += c;
    }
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

void CheckPreview(const tessimor::MergeOptions& options, const std::string& translated, int n) {
    const tessimor::Expected<tessimor::Preview> preview =
        tessimor::BuildPreview(translated, options);
    if (!preview) {
        Check(options.classicLimits && (n == 32767 || translated.size() > 32767));
        return;
    }
    const tessimor::Preview& rows = preview.value();
    Check(rows.outputRows.size() <= static_cast<std::size_t>(tessimor::kPreviewRows));
    Check(rows.outputLengths.size() == rows.outputRows.size());
    Check(rows.inputRows.size() >= rows.outputRows.size() * static_cast<std::size_t>(n));
    const bool separated = options.spaceBetween && !options.separator.empty();
    for (std::size_t i = 0; i < rows.outputRows.size(); ++i) {
        std::string joined;
        for (int j = 0; j < n; ++j) {
            if (j > 0 && separated) {
                joined += options.separator;
            }
            joined += rows.inputRows[i * n + j].str();
        }
        Check(rows.outputLengths[i] == joined.size());
        Check(rows.outputRows[i] == joined.substr(0, tessimor::kPreviewRowBytes));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tessimor::FuzzInput input(data, size);
    PassCase pass = DecodePass(input);
    const tessimor::MergeOptions& options = pass.options;
    const std::string_view raw = input.Rest();
    // Under Bytes a replacement that is a line-end byte makes line ends: the core cannot
    // translate it as lines pass, so the text is translated first.
    const bool makesLineEnds = options.encoding == Encoding::Bytes &&
                               (options.translateChar == '\r' || options.translateChar == '\n');
    pass.translateInCore = pass.translateInCore && options.translate && !makesLineEnds &&
                           pass.feed != Feed::Whole && pass.feed != Feed::Preview;
    const std::string translated = Translated(raw, options);
    const int n = options.linesPerOutput < 1 ? 1 : options.linesPerOutput;

    if (pass.feed == Feed::Preview) {
        CheckPreview(options, translated, n);
        return 0;
    }

    std::int64_t total = 5;
    const Outcome outcome = RunPass(pass, raw, translated, total);
    if (!outcome.ok) {
        // Refused counts and lines longer than the carry are the only failures of a run into
        // memory, and only under the classic limits.
        Check(options.classicLimits && (n == 32767 || translated.size() > 32767));
        Check(total == 5);
        return 0;
    }
    const tessimor::MergeResult& result = outcome.result;
    Check(!result.stoppedAtCap);
    Check(result.linesIn == n * result.linesOut);
    Check(total == (options.append ? 5 : 0) + result.linesOut);
    const bool separated = options.spaceBetween && !options.separator.empty();
    if (separated && options.separator.find_first_of("\r\n") != std::string::npos) {
        return 0;  // the output's line ends cannot be told from the separator's
    }

    const LineEnds readWith = tessimor::ResolveLineEnds(options.lineEnds, translated);
    const std::string_view lineEnd = readWith == LineEnds::Unix ? "\n" : "\r\n";
    const std::string& out = outcome.bytes;
    // A line end is the only CR LF (Windows: the text's CRs all end lines) or LF (Unix: the text
    // keeps its other CRs) of the output.
    std::int64_t lines = 0;
    std::size_t start = 0;
    for (std::size_t at; (at = out.find(lineEnd, start)) != std::string::npos; ++lines) {
        if (options.padToWidth && options.encoding == Encoding::Bytes && options.minWidth > 0) {
            Check(at - start >=
                  static_cast<std::size_t>(n) * static_cast<std::size_t>(options.minWidth));
        }
        start = at + lineEnd.size();
    }
    if (readWith == LineEnds::Windows) {
        Check(std::count(out.begin(), out.end(), '\r') == lines);
    }
    Check(start == out.size());
    Check(lines == result.linesOut);
    if (!options.padToWidth && !separated) {
        Check(WithoutLineEnds(out, readWith, true) == WithoutLineEnds(translated, readWith, false));
    }
    return 0;
}
