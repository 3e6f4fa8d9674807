#include "RunMerge.h"

#include <string>

#include "BuildOutputLine.h"
#include "NextSegment.h"
#include "OutputFile.h"

namespace tessimor {
namespace {

// Output is gathered into blocks of about this size before it goes to the sink.
constexpr std::size_t kWriteBlock = std::size_t{1} << 20;

// Joins the groups and writes them; the sink is neither committed nor abandoned here.
Expected<MergeResult> WriteGroups(std::string_view buffer, const MergeOptions& options, int n,
                                  OutputSink& sink, MergeProgress& progress) {
    MergeResult result;
    std::string block;
    block.reserve(kWriteBlock + kMaxSegmentLength + 64 * 1024);
    std::size_t p = 0;
    for (std::int32_t line = 1; line <= kMaxOutputLines; ++line) {
        for (int k = 1; k <= n; ++k) {
            const Segment segment = *NextSegment(buffer, p, ScanMode::Remainder);
            p = segment.next;
            if (Status checked = CheckSegmentLength(segment.text.size(), result.linesIn + 1);
                !checked) {
                return checked.error();
            }
            // The line is built straight into the write block; a long line is passed on in
            // pieces, which only changes how the bytes are buffered.
            if (k > 1 && options.spaceBetween) {
                block.push_back(' ');
            }
            block.append(segment.text).append(PaddingFor(segment.text.size(), options), ' ');
            ++result.linesIn;
            if (block.size() >= kWriteBlock) {
                if (Status written = sink.Write(block); !written) {
                    return written.error();
                }
                block.clear();
            }
        }
        progress.LineBuilt(result.linesIn, line);
        block.append("\r\n");
        if (p >= buffer.size()) {
            result.linesOut = line;
            break;
        }
        if (line == kMaxOutputLines) {
            result.linesOut = line;
            result.stoppedAtCap = true;
        }
    }
    if (Status written = sink.Write(block); !written) {
        return written.error();
    }
    return result;
}

}  // namespace

Expected<MergeResult> RunMerge(std::string_view buffer, const MergeOptions& options,
                               OutputSink& sink, std::int64_t& total, MergeProgress& progress) {
    const int n = options.linesPerOutput < 1 ? 1 : options.linesPerOutput;
    if (Status checked = CheckLineCount(n); !checked) {
        sink.Abandon();
        return checked.error();
    }
    if (!options.append) {
        progress.TotalReset();
    }
    Expected<MergeResult> result = WriteGroups(buffer, options, n, sink, progress);
    if (!result) {
        sink.Abandon();
        return result;
    }
    if (Status committed = sink.Commit(); !committed) {
        return committed.error();
    }
    total = (options.append ? total : 0) + result.value().linesOut;
    progress.Finished(total);
    return result;
}

Expected<MergeResult> RunMerge(std::string_view buffer, const MergeOptions& options,
                               std::int64_t& intTotalOut, MergeProgress& progress) {
    if (Status checked = CheckLineCount(options.linesPerOutput); !checked) {
        return checked.error();  // refused before the output is touched
    }
    Expected<OutputFile> file = OutputFile::Open(options.outputPath, options.append);
    if (!file) {
        return file.error();
    }
    return RunMerge(buffer, options, file.value(), intTotalOut, progress);
}

}  // namespace tessimor
