#pragma once

#include "engine/Engine.h"

class QProgressBar;

namespace tessimor {

// The translation step of a run in the window: the non-printing characters of the loaded text
// are replaced as the options say, with the progress shown in a bar.
class InputTranslation {
  public:
    // Replaces the non-printing characters of `text` by the replacement of `options` as its
    // character setting says, showing `bar` (its maximum the text's length) meanwhile and
    // hiding it again at the end. Under Bytes the length never changes and it never fails;
    // under UTF-8 the text may shrink or grow, and it fails (leaving `text` as it was) when
    // memory is short or the text would grow beyond what the window can hold.
    [[nodiscard]] static Status Translate(InputBuffer& text, const MergeOptions& options,
                                          QProgressBar* bar);
};

}  // namespace tessimor
