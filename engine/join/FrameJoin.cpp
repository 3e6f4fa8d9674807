#include "engine/join/FrameJoin.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/join/LineEndMasks.h"
#include "engine/join/TableFrames.h"

namespace tessimor {
namespace {

// Windows whose line-end masks are found at once (1 KiB of input).
constexpr std::size_t kBatch = 16;

// The bits below bit `i`.
[[nodiscard, gnu::always_inline]] inline std::uint64_t Below(unsigned i) {
    return (std::uint64_t{1} << i) - 1;
}

// Sets the bytes of the 64 at `w` whose bits are set in `mask` to `c`.
[[gnu::always_inline]] inline void Put(char* w, std::uint64_t mask, char c) {
    for (; mask != 0; mask &= mask - 1) {
        w[std::countr_zero(mask)] = c;
    }
}

// Stores the 64 bytes at `w` (128 readable) at `o` with kPieceFollows after each byte whose bit
// is set in `after`: one 64-byte copy for each stretch. Gives the end of what it stored.
[[gnu::always_inline]] inline char* Expand(char* o, const char* w, std::uint64_t after) {
    std::size_t start = 0;
    for (; after != 0; after &= after - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(after));
        std::memcpy(o, w + start, 64);
        o += i + 1 - start;
        *o++ = kPieceFollows;
        start = i + 1;
    }
    std::memcpy(o, w + start, 64);
    return o + (64 - start);
}

// The loop, compiled once for each instruction set it is given to (inlined into the functions
// below, which are compiled for their set).
[[gnu::always_inline]] inline void Frames(FrameJoin& job, char* out) {
    // Everything in locals: the stores through `out` may alias the job.
    const char* const data = job.data;
    const std::size_t size = job.size;
    const bool unix = job.unix;
    const char target = unix ? '\n' : '\r';
    const char other = unix ? '\r' : '\n';
    const std::size_t maxLine = job.maxLine;
    const std::int64_t n = job.n;
    const std::size_t room = job.room;
    std::size_t p = job.pos;
    std::int64_t k = job.k;
    std::int64_t lines = job.lines;
    char* o = out;
    if (k > 1) {
        o[0] = target;
        o[1] = kPieceFollows;
        o += 2;
    }
    // The last window that held a line end (none yet: markBase null), where the caller goes on
    // after its last line end.
    std::size_t markWindow = 0;
    char* markBase = nullptr;
    std::uint64_t markEnds = 0;
    std::uint64_t markPaired = 0;
    std::int64_t markK = k;
    std::int64_t markLines = lines;
    std::size_t lineStart = p;
    // The last window's last byte is the first of a CR LF pair that this window's first ends.
    std::uint64_t pairedBefore = 0;
    std::uint64_t ends[kBatch];
    std::uint64_t others[kBatch];
    std::size_t have = 0;
    std::size_t next = 0;
    alignas(64) char window[128] = {};
    while (p + 64 < size && static_cast<std::size_t>(o - out) < room) {
        if (next == have) {
            have = std::min<std::size_t>((size - p - 1) / 64, kBatch);
            LineEndMasks(data + p, have, target, ends);
            LineEndMasks(data + p, have, other, others);
            next = 0;
        }
        const std::uint64_t e = ends[next];
        const std::uint64_t x = others[next];
        ++next;
        const auto count = static_cast<std::int64_t>(std::popcount(e));
        if (k + count > n) {
            break;  // the group's last line ends in this window
        }
        if (maxLine != 0) {
            const std::size_t first = e != 0 ? static_cast<std::size_t>(std::countr_zero(e)) : 64;
            if (p + first - lineStart > maxLine) {
                break;
            }
        }
        const std::uint64_t lfNext = data[p + 64] == '\n' ? 1 : 0;
        // The line ends that are pairs (each then keeps its two places) and the bytes that
        // change in them; a lone one gains a byte.
        std::uint64_t paired = 0;
        std::uint64_t toFollows = 0;
        std::uint64_t toFrameEnd = 0;
        if (unix) {
            toFrameEnd = x & ((e >> 1) | (lfNext << 63));  // the CR before an LF
            paired = e & ((toFrameEnd << 1) | pairedBefore);
            toFollows = paired;
            pairedBefore = toFrameEnd >> 63;
        } else {
            paired = e & ((x >> 1) | (lfNext << 63));  // a CR before an LF
            toFollows = x & ((e << 1) | pairedBefore);
            pairedBefore = paired >> 63;
        }
        const std::uint64_t lone = e & ~paired;
        char* const base = o;
        if (lone == 0) {
            std::memcpy(o, data + p, 64);
            Put(o, toFollows, kPieceFollows);
            Put(o, toFrameEnd, '\n');
            o += 64;
        } else {
            std::memcpy(window, data + p, 64);
            Put(window, toFollows, kPieceFollows);
            Put(window, toFrameEnd, '\n');
            o = Expand(o, window, lone);
        }
        if (count != 0) {
            markWindow = p;
            markBase = base;
            markEnds = e;
            markPaired = paired;
            markK = k + count;
            markLines = lines + count;
            lineStart = p + 64 - static_cast<std::size_t>(std::countl_zero(e));
        }
        k += count;
        lines += count;
        p += 64;
    }
    std::size_t markPos = job.pos;
    char* markOut = out;
    if (markBase != nullptr) {
        const auto last = static_cast<unsigned>(63 - std::countl_zero(markEnds));
        const bool pair = ((markPaired >> last) & 1) != 0;
        // The frame end of the last line end: its CR under Windows; under Unix the CR before it
        // in a pair (one place back, maybe the last byte of the window before), else the LF.
        const std::uint64_t loneBelow = markEnds & ~markPaired & Below(last);
        markOut = markBase + last + std::popcount(loneBelow) - (unix && pair ? 1 : 0);
        markPos = markWindow + last + 1 + (!unix && pair ? 1 : 0);
    }
    job.pos = markPos;
    job.written = static_cast<std::size_t>(markOut - out);
    job.k = markK;
    job.lines = markLines;
}

using Join = void (*)(FrameJoin&, char*);

void FramesBaseline(FrameJoin& job, char* out) {
    Frames(job, out);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2,bmi,bmi2,popcnt,lzcnt"))) void FramesAvx2(FrameJoin& job, char* out) {
    Frames(job, out);
}

Join Chosen() {
    __builtin_cpu_init();  // may run before the library's own start-up code
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2") &&
                      __builtin_cpu_supports("popcnt");
    return avx2 ? FramesAvx2 : FramesBaseline;
}
#else
Join Chosen() {
    return FramesBaseline;
}
#endif

}  // namespace

void JoinFrames(FrameJoin& job, char* out) {
    static const Join chosen = Chosen();
    chosen(job, out);
}

}  // namespace tessimor
