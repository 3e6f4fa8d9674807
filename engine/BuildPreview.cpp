#include "engine/BuildPreview.h"

#include "engine/BuildOutputLine.h"
#include "engine/NextSegment.h"

namespace tessimor {

Expected<Preview> BuildPreview(std::string_view buffer, const MergeOptions& options) {
    const int n = options.linesPerOutput < 1 ? 1 : options.linesPerOutput;
    if (Status checked = CheckLineCount(n); !checked) {
        return checked.error();
    }
    Preview preview;
    std::string line;
    std::size_t p = 0;
    for (int row = 1; row <= kPreviewRows; ++row) {
        for (int k = 1; k <= n; ++k) {
            const std::optional<Segment> segment = NextSegment(buffer, p, ScanMode::Stop);
            if (!segment) {
                return preview;
            }
            p = segment->next;
            const auto lineNumber = static_cast<std::int64_t>(preview.inputRows.size()) + 1;
            if (Status built = BuildOutputLine(line, segment->text, k, options, lineNumber);
                !built) {
                return built.error();
            }
            preview.inputRows.push_back(
                PreviewRow{segment->text, PaddingFor(segment->text.size(), options)});
        }
        preview.outputRows.push_back(line);
    }
    return preview;
}

}  // namespace tessimor
