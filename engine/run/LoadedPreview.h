#pragma once

#include <atomic>

#include "engine/base/Expected.h"
#include "engine/base/InputBuffer.h"
#include "engine/base/MergeOptions.h"
#include "engine/input/LoadedText.h"
#include "engine/join/MergeCore.h"

namespace tessimor {

// The preview of a loaded text, with the start of the text its input rows view.
struct LoadedPreview {
    InputBuffer text;  // the translated start of the text that was read for the preview
    Preview preview;
    // The preview ended at LoadedText::kPreviewTextLimit bytes read, with fewer output rows than
    // a preview shows and the text not at its end: the rows are those that the read bytes hold.
    bool cut = false;
};

// Whether the output rows of a preview with `options` are a table laid out over the whole text
// (columns that line up, or filled downwards), so that building them reads all of it.
[[nodiscard]] bool PreviewIsTable(const MergeOptions& options);

// Whether BuildLoadedPreview lays out a table's rows itself, or leaves them to the caller
// (LayOutPreviewTable, which reads the whole text and may be given to another thread).
enum class TableRows { Now, Later };

// The first 20 output lines the merge would write of `text` with `options`, and their input
// lines, as BuildPreview gives them for the whole text, reading no more of the text than they
// need (up to LoadedText::kPreviewTextLimit bytes). With TableRows::Later the output rows of a
// table (PreviewIsTable) are those of the plain join, to be laid out by LayOutPreviewTable.
// Fails with BuildPreview's failure or the read's.
[[nodiscard]] Expected<LoadedPreview> BuildLoadedPreview(const LoadedText& text,
                                                         const MergeOptions& options,
                                                         TableRows table = TableRows::Now);

// The output rows of `shown` (a preview of `text` with `options` built with TableRows::Later)
// laid out as the table of the whole text: reads all of `text`, through its translations. When
// `stop` is given and becomes true (from any thread), it ends at its next block, failing with
// Stopped. Nothing when `options` make no table. Fails with the read's or the core's failure;
// `text` must not change meanwhile.
[[nodiscard]] Status LayOutPreviewTable(const LoadedText& text, const MergeOptions& options,
                                        LoadedPreview& shown,
                                        const std::atomic<bool>* stop = nullptr);

}  // namespace tessimor
