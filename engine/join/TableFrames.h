#pragma once

#include "engine/base/LineEnds.h"

namespace tessimor {

// How the merge core hands a table its pieces (CoreSetup::framed): each output line as the
// input lines it is made of, cut and translated as for any run, never padded, with nothing
// between them. Each piece is followed by two bytes: the frame end, the one byte that cannot be
// inside a line (an LF when lines are read as Unix, a CR otherwise), then kPieceFollows when
// the output line goes on with another piece, or kRowEnds when the piece is its last. A last
// group of N is not filled up: its row simply ends.
inline constexpr char kPieceFollows = 'c';
inline constexpr char kRowEnds = 'e';

// The byte that ends each piece when lines are read with `readWith` (Windows or Unix).
[[nodiscard]] constexpr char FrameEnd(LineEnds readWith) {
    return readWith == LineEnds::Unix ? '\n' : '\r';
}

}  // namespace tessimor
