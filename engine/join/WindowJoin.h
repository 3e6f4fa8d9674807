#pragma once

#include <cstddef>
#include <cstdint>

namespace tessimor {

// The vector join of a stretch of lines inside one group: in 64-byte windows, each line end
// becomes the separator (of at most one byte), the LF of a CR LF pair (Windows) or the CR
// before an LF (Unix) is dropped, and the other bytes are copied, translated on the way when
// asked. It never ends a group: it stops before the first window that holds the end of the
// group's last line, so that the caller joins the lines there one by one.
struct WindowJoin {
    // What it is given.
    const char* data = nullptr;
    std::size_t size = 0;    // the block; a window is joined only when a byte follows it
    bool unix = false;       // LF line ends (else CR, CR LF)
    bool translate = false;  // non-printing bytes become `to`
    char to = ' ';
    // With `translate`: the bytes from 0x80 on are translated by the UTF-8 rules (a valid
    // sequence stays, a C1 control and each invalid byte become `to`) instead of the byte
    // rules. It stops before a window that holds a sequence cut by the block's end.
    bool utf8 = false;
    bool separated = true;  // `separator` between lines, else nothing
    char separator = ' ';
    std::size_t maxLine = 0;  // stop before a line longer than this (0: no limit)
    std::int64_t n = 1;       // lines in a group
    std::size_t room = 0;     // the most output bytes it may write, 64 more included

    // What it gives back, and what it starts from: the input position (a line's start) where
    // the joined stretch ends, the output bytes written for the lines before it (up to and with
    // the separator that precedes it), the place in its group of the line that starts there and
    // the lines joined (counted on from the value given).
    std::size_t pos = 0;
    std::size_t written = 0;
    std::int64_t k = 1;
    std::int64_t lines = 0;
};

// Joins from job.pos (the start of a line, its separator not written yet) into `out`, as far
// as it can; updates the job (`written` counted from `out`). The output may be written up to 64
// bytes past what is counted, and up to 128 past when a window is compacted. Uses AVX2 where the
// processor has it (HasAvx2Set), else the baseline (SSE2 on x86-64, plain words elsewhere), chosen
// once.
void JoinWindows(WindowJoin& job, char* out);

// The ways of the vector join, for tests and fuzz targets that choose one.
enum class WindowJoinWay { Best, Plain, Baseline, Avx2, Avx512 };
// Makes JoinWindows and JoinPadded join the way given from now on: the processor's best for Best,
// and for a way the processor does not have the best it has below it. Not to be called while a join
// runs.
void UseWindowJoin(WindowJoinWay way);

// The ways, for tests that compare them.
void JoinWindowsBaseline(WindowJoin& job, char* out);
void JoinWindowsPlain(WindowJoin& job, char* out);
// Only where HasAvx2Set() is true.
void JoinWindowsAvx2(WindowJoin& job, char* out);
// Only where HasAvx512Set() is true.
void JoinWindowsAvx512(WindowJoin& job, char* out);
// Whether the processor has AVX-512 with byte compress (AVX512BW, AVX512VBMI2) and the AVX2 set.
[[nodiscard]] bool HasAvx512Set();
// Whether the processor has AVX2 and the bit instructions that come with it (BMI2, POPCNT).
[[nodiscard]] bool HasAvx2Set();

}  // namespace tessimor
