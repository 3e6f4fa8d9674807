#pragma once

#include <cstddef>
#include <cstdint>

namespace tessimor {

// The vector join of short lines padded to a width, inside one group: each line (up to
// kPaddedLine bytes) is loaded whole, the bytes past its end become spaces, and the line with
// its padding goes out in one run of wide stores after the separator (of at most one byte). The
// width of a line of ASCII is its length; only a line with a byte from 0x80 on is decoded, and
// only when a lead byte is followed by a continuation byte (else each of its bytes is one
// column, as an invalid byte is). It never ends a group: it stops before the group's last line,
// a line it does not take (longer, too near the block's end, or with a character of more than
// one byte when the UTF-8 translation is asked for) or the end of the room, for the caller to go on
// line by line.
struct PaddedJoin {
    // The longest line it takes, and the widest width.
    static constexpr std::size_t kPaddedLine = 127;

    // What it is given.
    const char* data = nullptr;
    std::size_t size = 0;    // the block; a line is taken only when 129 bytes from its start are
    bool unix = false;       // LF line ends (a CR before the LF belongs to it), else CR, CR LF
    bool translate = false;  // non-printing bytes become `to` (the byte rules)
    char to = ' ';
    // With `translate`: the UTF-8 rules, so a line that may hold a character of more than one
    // byte is left to the caller (without one, its bytes from 0x80 on are invalid bytes, which
    // both rules replace).
    bool utf8 = false;
    bool columns = false;   // pad to display columns (UTF-8), else to bytes
    bool separated = true;  // `separator` between lines, else nothing
    char separator = ' ';
    std::size_t width = 0;  // 1 to kPaddedLine
    std::int64_t n = 1;     // lines in a group
    std::size_t room = 0;   // it writes no line that would take its output past this many bytes

    // What it gives back, and what it starts from: the input position (a line's start) where it
    // stopped, the output bytes written (up to the end of the last line's padding), the place in
    // its group of the next line and the lines joined (counted on from the value given).
    std::size_t pos = 0;
    std::size_t written = 0;
    std::int64_t k = 1;
    std::int64_t lines = 0;
};

// Joins from job.pos (the start of a line, its separator not written yet) into `out`, as far as
// it can; updates the job (`written` counted from `out`). The output may be written up to 128
// bytes past what is counted. Uses the instruction set that UseWindowJoin chose (the
// processor's best unless told otherwise), as JoinWindows does.
void JoinPadded(PaddedJoin& job, char* out);

// The ways, for tests that compare them; the AVX2 and AVX-512 ones only where the processor has
// them (HasAvx2Set, HasAvx512Set).
void JoinPaddedPlain(PaddedJoin& job, char* out);
void JoinPaddedBaseline(PaddedJoin& job, char* out);
void JoinPaddedAvx2(PaddedJoin& job, char* out);
void JoinPaddedAvx512(PaddedJoin& job, char* out);

}  // namespace tessimor
