/*
 * Records a preview's output rows, keeping at most kPreviewRowBytes bytes of each while noting its
 * whole length.
 */
#include "engine/join/PreviewRecorder.h"

#include <algorithm>

namespace tessimor {

void PreviewRecorder::OutputRow(const char* row, std::size_t kept, std::uint64_t cut) {
    preview_->outputRows.emplace_back(row, std::min(kept, kPreviewRowBytes));
    preview_->outputLengths.push_back(cut + kept);
}

}  // namespace tessimor
