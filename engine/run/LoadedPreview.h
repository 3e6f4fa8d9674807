#pragma once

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

// The first 20 output lines the merge would write of `text` with `options`, and their input
// lines, as BuildPreview gives them for the whole text, reading no more of the text than they
// need (up to LoadedText::kPreviewTextLimit bytes). Fails with BuildPreview's failure or the
// read's.
[[nodiscard]] Expected<LoadedPreview> BuildLoadedPreview(const LoadedText& text,
                                                         const MergeOptions& options);

}  // namespace tessimor
