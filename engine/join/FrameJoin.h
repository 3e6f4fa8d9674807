#pragma once

#include <cstddef>
#include <cstdint>

namespace tessimor {

// The vector pass of a table's frames (CoreSetup::framed, TableFrames.h) over a stretch of lines
// inside one group, 64 bytes at a time: each line end becomes the frame end and kPieceFollows,
// the other bytes are copied as they are. Under Windows line ends a CR LF pair becomes CR and
// kPieceFollows in its two places, and a lone CR gains kPieceFollows after it; under Unix line
// ends a CR LF pair becomes LF and kPieceFollows, and a lone LF gains kPieceFollows after it. It
// translates nothing, and never ends a group: it stops before the first window that holds the
// end of the group's last line, so that the caller frames the lines there one by one.
struct FrameJoin {
    // What it is given.
    const char* data = nullptr;
    std::size_t size = 0;     // the block; a window is framed only when a byte follows it
    bool unix = false;        // LF line ends (else CR, CR LF)
    std::size_t maxLine = 0;  // stop before a line longer than this (0: no limit)
    std::int64_t n = 1;       // lines in a group
    std::size_t room = 0;     // the most output bytes it may write, 128 more included

    // What it gives back, and what it starts from: the input position (a line's start) where
    // the framed stretch ends, the output bytes written for the lines before it (up to, not
    // with, the frame end that precedes it), the place in its group of the line that starts
    // there and the lines framed (counted on from the value given).
    std::size_t pos = 0;
    std::size_t written = 0;
    std::int64_t k = 1;
    std::int64_t lines = 0;
};

// Frames from job.pos (the start of a line, the frame end before it not written yet) into
// `out`, as far as it can; updates the job (`written` counted from `out`). The output may be
// written up to 192 bytes past `room`. It cannot fail. Compiled for AVX2 and the bit
// instructions that come with it where the processor has them (chosen once), else for the
// baseline.
void JoinFrames(FrameJoin& job, char* out);

}  // namespace tessimor
