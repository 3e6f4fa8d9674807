// The merge and the preview on any buffer, with options taken from the first four bytes.
// Checks what must hold for every input: lines in = N x lines out; the output is exactly
// lines-out lines, each ended by CR LF; every output row of the preview is the matching line of
// the run; translating twice equals translating once; nothing changes the buffer's length.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/BuildPreview.h"
#include "engine/RunMerge.h"
#include "engine/TranslateNonPrinting.h"
#include "tests/support/MemorySink.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return 0;
    }
    tessimor::MergeOptions options;
    options.linesPerOutput = static_cast<std::int16_t>(data[0] % 9);  // 0 counts as 1
    options.minWidth = static_cast<std::int8_t>(data[1]);
    options.padToWidth = (data[2] & 1) != 0;
    options.spaceBetween = (data[2] & 2) != 0;
    options.translate = (data[2] & 4) != 0;
    options.append = (data[2] & 8) != 0;
    options.translateChar = static_cast<char>(data[3]);
    std::string buffer(reinterpret_cast<const char*>(data) + 4, size - 4);
    if (buffer.empty()) {
        return 0;
    }

    if (options.translate) {
        std::string once = buffer;
        tessimor::TranslateNonPrinting(std::span<char>(once.data(), once.size()),
                                       options.translateChar);
        std::string twice = once;
        tessimor::TranslateNonPrinting(std::span<char>(twice.data(), twice.size()),
                                       options.translateChar);
        Check(once == twice && once.size() == buffer.size());
        buffer = once;
    }

    tessimor::MemorySink sink;
    tessimor::MergeProgress progress;
    std::int64_t total = 5;
    const tessimor::Expected<tessimor::MergeResult> run =
        tessimor::RunMerge(buffer, options, sink, total, progress);
    if (!run.ok()) {
        Check(sink.abandoned && total == 5);
        return 0;
    }
    const int n = options.linesPerOutput < 1 ? 1 : options.linesPerOutput;
    const tessimor::MergeResult& counts = run.value();
    Check(counts.linesIn == n * counts.linesOut);
    Check(total == (options.append ? 5 : 0) + counts.linesOut);

    std::vector<std::string> lines;
    const std::string& out = sink.bytes();
    std::size_t start = 0;
    for (std::size_t cr; (cr = out.find('\r', start)) != std::string::npos; start = cr + 2) {
        Check(cr + 1 < out.size() && out[cr + 1] == '\n');
        lines.push_back(out.substr(start, cr - start));
    }
    Check(start == out.size());
    Check(lines.size() == static_cast<std::size_t>(counts.linesOut));

    tessimor::MergeOptions previewOptions = options;
    previewOptions.minWidth = options.minWidth < 1 ? 1 : options.minWidth;
    if (previewOptions.minWidth == options.minWidth || !options.padToWidth) {
        const tessimor::Expected<tessimor::Preview> preview =
            tessimor::BuildPreview(buffer, previewOptions);
        Check(preview.ok());
        const std::vector<std::string>& rows = preview.value().outputRows;
        Check(rows.size() <= lines.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            Check(rows[i] == lines[i]);
        }
        Check(preview.value().inputRows.size() <= static_cast<std::size_t>(counts.linesIn));
    }
    Check(buffer.size() == size - 4);
    return 0;
}
