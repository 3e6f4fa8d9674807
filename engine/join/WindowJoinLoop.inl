// The vector join's loop, written once for every instruction set: included by WindowJoin.cpp
// inside a namespace that defines `Block` and its operations for one of them (and, for AVX2,
// inside the region compiled for it). No include guard: it is meant to be included more than
// once.

// Joins 64-byte windows as WindowJoin says, stopping before the first window that holds the
// end of a group, a line longer than job.maxLine, the end of the block or of the room.
inline void RunWindows(WindowJoin& job, char* out) {
    // Everything in locals: the stores through `out` may alias the job, which would otherwise
    // be read again after each of them.
    const char* const data = job.data;
    const std::size_t size = job.size;
    const bool unix = job.unix;
    const bool translate = job.translate;
    const char to = job.to;
    const bool separated = job.separated;
    const char separator = job.separator;
    const std::size_t maxLine = job.maxLine;
    const std::int64_t n = job.n;
    const std::size_t room = job.room;
    const char target = unix ? '\n' : '\r';
    const char other = unix ? '\r' : '\n';
    std::size_t p = job.pos;
    std::int64_t k = job.k;
    std::int64_t lines = job.lines;
    char* o = out;
    if (k > 1 && separated) {
        *o++ = separator;
    }
    // The last window that held a line end (none yet: markBase null), where the caller goes on
    // after its last line end.
    std::size_t markWindow = 0;
    char* markBase = nullptr;
    std::uint64_t markEnds = 0;
    std::uint64_t markOthers = 0;
    std::uint64_t markDrop = 0;
    std::int64_t markK = k;
    std::int64_t markLines = lines;
    std::size_t lineStart = p;
    std::uint64_t crBefore = 0;  // Windows: the last window ended with a CR
    while (p + 64 < size && static_cast<std::size_t>(o - out) < room) {
        Block v = Load(data + p);
        const std::uint64_t ends = Mask(v, target);
        const std::uint64_t others = Mask(v, other);
        const auto count = static_cast<std::int64_t>(std::popcount(ends));
        if (k + count > n) {
            break;  // the group's last line ends in this window
        }
        if (maxLine != 0) {
            const std::size_t first = ends != 0 ? static_cast<std::size_t>(std::countr_zero(ends)) : 64;
            if (p + first - lineStart > maxLine) {
                break;
            }
        }
        std::uint64_t drop = 0;  // the bytes that belong to a line end but make no separator
        if (unix) {
            const std::uint64_t lfNext = data[p + 64] == '\n' ? 1 : 0;
            drop = others & ((ends >> 1) | (lfNext << 63));
        } else {
            drop = others & ((ends << 1) | crBefore);
            crBefore = ends >> 63;
        }
        if (!separated) {
            drop |= ends;
        }
        if (translate) {
            v = Translate(v, to);
        }
        v = Blend(v, target, separator);
        char* const base = o;
        if (drop == 0) {
            Store(o, v);
            o += 64;
        } else {
            o = Compact(o, v, drop);
        }
        if (count != 0) {
            // The last window with a line end so far: its line start is worked out at the end.
            markWindow = p;
            markBase = base;
            markEnds = ends;
            markOthers = others;
            markDrop = drop;
            markK = k + count;
            markLines = lines + count;
            // Where the next line starts, or one byte before (the LF of a CR LF pair), which
            // makes its length as checked one more at most.
            lineStart = p + 64 - static_cast<std::size_t>(std::countl_zero(ends));
        }
        k += count;
        lines += count;
        p += 64;
    }
    std::size_t markPos = job.pos;
    char* markOut = out;
    if (markBase != nullptr) {
        const auto last = static_cast<unsigned>(63 - std::countl_zero(markEnds));
        const std::uint64_t below = markDrop & ((std::uint64_t{1} << last) - 1);
        markOut = markBase + last - std::popcount(below);
        markPos = markWindow + last + 1;
        if (!unix) {
            const bool lf = last < 63 ? ((markOthers >> (last + 1)) & 1) != 0
                                      : data[markWindow + 64] == '\n';
            markPos += lf ? 1 : 0;
        }
    }
    job.pos = markPos;
    job.written = static_cast<std::size_t>(markOut - out);
    job.k = markK;
    job.lines = markLines;
}
