#pragma once

#include <atomic>

#include "engine/base/Expected.h"
#include "engine/base/MergeOptions.h"
#include "engine/input/LoadedText.h"
#include "engine/run/LoadedPreview.h"

namespace tessimor {

// The output rows of a preview with options.alignColumns: the first rows a run would write,
// laid out with the widths measured over the whole loaded text (read through its translations,
// as the run reads it), in place of `shown`'s plain output rows; the input rows stay. Each row
// keeps at most kPreviewRowBytes bytes, with its whole length in outputLengths. Fails with the
// read's or the core's failure, or with Stopped at the block after `stop` (when given) turned
// true.
[[nodiscard]] Status AlignPreviewRows(const LoadedText& text, const MergeOptions& options,
                                      LoadedPreview& shown,
                                      const std::atomic<bool>* stop = nullptr);
// Likewise with options.fillDown (a count N): the first rows of the whole loaded text in N
// columns filled downwards, aligned when options.alignColumns.
[[nodiscard]] Status DownPreviewRows(const LoadedText& text, const MergeOptions& options,
                                     LoadedPreview& shown, const std::atomic<bool>* stop = nullptr);

}  // namespace tessimor
