#include "engine/RunMerge.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "engine/BuildOutputLine.h"
#include "engine/NextSegment.h"
#include "engine/OutputFile.h"

namespace tessimor {
namespace {

// Output is gathered into blocks of about this size before it goes to the sink.
constexpr std::size_t kWriteBlock = std::size_t{1} << 20;
// The most one segment adds to a block: a space, the segment padded to at most 32767
// characters, and a line end.
constexpr std::size_t kMaxSegmentBytes = 1 + kMaxSegmentLength + 2;

// A fixed block of output bytes. Lines are assembled straight into it; when it is full it goes
// to the sink, so a long line passes in pieces, which only changes how the bytes are buffered.
class WriteBlock {
  public:
    explicit WriteBlock(std::size_t expected)
        : capacity_(std::min(expected, kWriteBlock) + kMaxSegmentBytes),
          bytes_(new char[capacity_]) {}

    // Room for one more segment is always there after Flush has made it.
    bool Full() const { return used_ + kMaxSegmentBytes > capacity_; }
    void Put(char c) { bytes_[used_++] = c; }
    void Put(std::string_view text) {
        std::memcpy(bytes_.get() + used_, text.data(), text.size());
        used_ += text.size();
    }
    void PutSpaces(std::size_t count) {
        if (count == 0) {
            return;
        }
        std::memset(bytes_.get() + used_, ' ', count);
        used_ += count;
    }
    [[nodiscard]] Status Flush(OutputSink& sink) {
        Status written = sink.Write(std::string_view(bytes_.get(), used_));
        used_ = 0;
        return written;
    }

  private:
    std::size_t capacity_;
    std::unique_ptr<char[]> bytes_;
    std::size_t used_ = 0;
};

// Joins the groups and writes them; the sink is neither committed nor abandoned here.
Expected<MergeResult> WriteGroups(std::string_view buffer, const MergeOptions& options, int n,
                                  OutputSink& sink, MergeProgress& progress) {
    MergeResult result;
    WriteBlock block(buffer.size() + 2);
    std::size_t p = 0;
    for (std::int32_t line = 1; line <= kMaxOutputLines; ++line) {
        for (int k = 1; k <= n; ++k) {
            const Segment segment = *NextSegment(buffer, p, ScanMode::Remainder);
            p = segment.next;
            if (segment.text.size() > kMaxSegmentLength) {
                return SegmentTooLongError(segment.text.size(), result.linesIn + 1);
            }
            if (k > 1 && options.spaceBetween) {
                block.Put(' ');
            }
            block.Put(segment.text);
            block.PutSpaces(PaddingFor(segment.text.size(), options));
            ++result.linesIn;
            if (block.Full()) {
                if (Status written = block.Flush(sink); !written) {
                    return written.error();
                }
            }
        }
        progress.LineBuilt(result.linesIn, line);
        block.Put("\r\n");
        if (p >= buffer.size()) {
            result.linesOut = line;
            break;
        }
        if (line == kMaxOutputLines) {
            result.linesOut = line;
            result.stoppedAtCap = true;
        }
    }
    if (Status written = block.Flush(sink); !written) {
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
