// The vector join's loop, written once for every instruction set: included by WindowJoin.cpp
// inside a namespace that defines `Block` and its operations for one of them (and, for AVX2,
// inside the region compiled for it). No include guard: it is meant to be included more than
// once.

// The UTF-8 rules for the bytes from 0x80 on (`high`) of the window at `p`: adds the bytes of
// valid sequences to `keep` and the second bytes of C1 controls to `drop`; `keepNext` and
// `dropNext` say it of the bytes that continue a sequence from the last window, and are set
// for the next one. Each other byte from 0x80 on is invalid (replaced). False when a sequence
// is cut by the block's end, which only the next block can decide.
inline bool Utf8Window(const char* data, std::size_t size, std::size_t p, std::uint64_t high,
                       std::uint64_t& keepNext, std::uint64_t& dropNext, std::uint64_t& keep,
                       std::uint64_t& drop) {
    keep = keepNext;
    drop |= dropNext;
    std::uint64_t nextKeep = 0;
    std::uint64_t nextDrop = 0;
    for (std::uint64_t todo = high & ~(keepNext | dropNext); todo != 0;) {
        const auto i = static_cast<unsigned>(std::countr_zero(todo));
        const Utf8Sequence c =
            ReadUtf8(reinterpret_cast<const unsigned char*>(data) + p + i, size - p - i);
        if (c.incomplete) {
            return false;
        }
        if (!c.valid) {
            todo &= todo - 1;
            continue;
        }
        const auto length = static_cast<unsigned>(c.length);
        // The sequence's bytes, in this window and past its end.
        const std::uint64_t here = ((std::uint64_t{1} << length) - 1) << i;
        const std::uint64_t past =
            i + length > 64 ? (std::uint64_t{1} << (i + length - 64)) - 1 : 0;
        if (c.codePoint <= 0x9F) {
            // A C1 control (two bytes): the lead becomes the replacement, its second byte goes.
            if (i == 63) {
                nextDrop |= 1;
            } else {
                drop |= std::uint64_t{1} << (i + 1);
            }
        } else {
            keep |= here;
            nextKeep |= past;
        }
        todo &= ~here;
    }
    keepNext = nextKeep;
    dropNext = nextDrop;
    return true;
}

// Joins 64-byte windows as WindowJoin says, stopping before the first window that holds the
// end of a group, a line longer than job.maxLine, the end of the block or of the room.
// kUtf8: job.utf8, compiled apart so that the other joins carry none of its steps.
template <bool kUtf8>
inline void RunWindowsFor(WindowJoin& job, char* out) {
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
    // Where the caller goes on: the input position after the last line end joined (before the
    // LF of a CR LF pair, added at the end) and the output after the separator it became. The
    // place in the group and the lines joined are then those of the last window joined, since
    // a window without a line end changes neither.
    std::size_t markPos = p;
    char* markOut = out;
    std::uint64_t crBefore = 0;  // Windows: the last window ended with a CR
    // UTF-8: the bytes of this window that continue a sequence begun in the last one, to keep
    // or (the second byte of a C1 control) to drop.
    std::uint64_t keepNext = 0;
    std::uint64_t dropNext = 0;
    while (p + 64 < size && static_cast<std::size_t>(o - out) < room) {
        Block v = Load(data + p);
        const std::uint64_t ends = Mask(v, target);
        const std::uint64_t others = Mask(v, other);
        const auto count = static_cast<std::int64_t>(std::popcount(ends));
        if (k + count > n) {
            break;  // the group's last line ends in this window
        }
        if (maxLine != 0) {
            const std::size_t first =
                ends != 0 ? static_cast<std::size_t>(std::countr_zero(ends)) : 64;
            if (p + first - markPos > maxLine) {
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
        std::uint64_t keep = 0;  // UTF-8: the bytes from 0x80 on that stay as they are
        if constexpr (kUtf8) {
            // A sequence of more than one byte is a lead byte followed by a continuation byte
            // (here, or the first byte of the next window): without one, and with nothing
            // continued from the last window, each byte from 0x80 on is invalid and replaced, as
            // the byte rules replace it, with no decoding. Worked out for every window, so that
            // only the rare window with a character takes a branch of its own.
            const std::uint64_t high = High(v);
            const std::uint64_t leads = Leads(v);
            const std::uint64_t follows = high & ~leads;
            const std::uint64_t followsNext =
                (static_cast<unsigned char>(data[p + 64]) & 0xC0) == 0x80 ? 1 : 0;
            if (((leads & ((follows >> 1) | (followsNext << 63))) | keepNext | dropNext) != 0)
                [[unlikely]] {
                if (!Utf8Window(data, size, p, high, keepNext, dropNext, keep, drop)) {
                    break;
                }
            }
        }
        if (translate) {
            const Block read = v;
            v = Translate(v, to);
            if (kUtf8 && keep != 0) {
                v = Select(v, read, keep);
            }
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
            const auto last = static_cast<unsigned>(63 - std::countl_zero(ends));
            markOut = base + last - std::popcount(drop & ((std::uint64_t{1} << last) - 1));
            markPos = p + last + 1;
        }
        k += count;
        lines += count;
        p += 64;
    }
    if (!unix && markPos != job.pos) {
        markPos += data[markPos] == '\n' ? 1 : 0;  // inside the block: a window followed it
    }
    job.pos = markPos;
    job.written = static_cast<std::size_t>(markOut - out);
    job.k = k;
    job.lines = lines;
}

inline void RunWindows(WindowJoin& job, char* out) {
    job.utf8 ? RunWindowsFor<true>(job, out) : RunWindowsFor<false>(job, out);
}
