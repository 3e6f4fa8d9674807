// The padded join's loop (PaddedJoin), written once for every instruction set: included by
// WindowJoin.cpp inside a namespace that defines `Block`, Load, Store, StoreFirst, Mask, High,
// Leads, Fill, Spaces and Translate for one of them (and inside the region compiled for it). No
// include guard: it is meant to be included more than once.

// Joins lines as PaddedJoin says. kColumns and kTranslate are the job's `columns` and
// `translate`, compiled apart so that each join carries only its own steps.
template <bool kColumns, bool kTranslate>
inline void RunPaddedFor(PaddedJoin& job, char* out) {
    // Everything in locals: the stores through `out` may alias the job.
    const char* const data = job.data;
    const std::size_t size = job.size;
    const bool unix = job.unix;
    const bool utf8 = job.utf8;
    const char to = job.to;
    const bool separated = job.separated;
    const char separator = job.separator;
    const std::size_t width = job.width;
    const std::int64_t n = job.n;
    const std::size_t room = job.room;
    const char target = unix ? '\n' : '\r';
    std::size_t p = job.pos;
    std::int64_t k = job.k;
    std::int64_t lines = job.lines;
    char* o = out;
    // The most one line adds: the separator, the longest line and the padding of an empty one
    // (a line of characters without width is written only where there is room for its padding).
    const std::size_t most = 1 + PaddedJoin::kPaddedLine + width;
    // The line ends are found a window at a time from the windows' own loads, so that where a
    // line ends never waits for the line before it; `w` is the window whose line ends after the
    // last one taken are in `ends`.
    std::size_t w = p;
    std::uint64_t ends = p + 64 <= size ? Mask(Load(data + p), target) : 0;
    // A line is taken when the 128 bytes from its start and the byte after them are in the
    // block: its loads and the LF of a CR LF pair are then inside it.
    while (k < n && p + 2 * 64 < size && static_cast<std::size_t>(o - out) + most <= room) {
        while (ends == 0 && w + 2 * 64 <= size && w < p + PaddedJoin::kPaddedLine) {
            w += 64;
            ends = Mask(Load(data + w), target);
        }
        if (ends == 0) {
            break;  // a longer line, or one whose end is too near the block's end
        }
        const std::size_t e = w + static_cast<std::size_t>(std::countr_zero(ends));
        std::size_t length = e - p;
        std::size_t next = e + 1;
        if (unix) {
            length -= e != p && data[e - 1] == '\r' ? 1 : 0;
        } else {
            next += data[next] == '\n' ? 1 : 0;
        }
        if (length > PaddedJoin::kPaddedLine) {
            break;
        }
        Block line0 = Fill(Load(data + p), length < 64 ? length : 64);
        Block line1 = Fill(Load(data + p + 64), length > 64 ? length - 64 : 0);
        std::size_t columns = length;
        if (kColumns || utf8) {
            // A character of more than one byte is a lead byte followed by a continuation byte:
            // without one, each byte from 0x80 on is an invalid byte, of one column, which the
            // UTF-8 translation replaces as the byte rules do.
            const std::uint64_t leads0 = Leads(line0);
            const std::uint64_t leads1 = Leads(line1);
            const std::uint64_t follows0 = High(line0) & ~leads0;
            const std::uint64_t follows1 = High(line1) & ~leads1;
            if (((leads0 & ((follows0 >> 1) | (follows1 << 63))) | (leads1 & (follows1 >> 1))) != 0)
                [[unlikely]] {
                if (utf8) {
                    break;  // translated by the UTF-8 rules, line by line
                }
                const std::uint64_t marks[2] = {leads0 | follows0, leads1 | follows1};
                columns = Utf8ColumnsMarked(std::string_view(data + p, length), marks);
            }
        }
        if constexpr (kTranslate) {
            line0 = Translate(line0, to);
            line1 = Translate(line1, to);
        }
        const std::size_t written = length + (columns < width ? width - columns : 0);
        if (1 + written > most && static_cast<std::size_t>(o - out) + 1 + written > room)
            [[unlikely]] {
            break;
        }
        *o = separator;
        o += k > 1 && separated ? 1 : 0;
        Store(o, line0);
        if (written > 64) {
            StoreFirst(o + 64, line1, written - 64);
        }
        if (written > 2 * 64) [[unlikely]] {
            // Characters of no width, padded past the bytes stored.
            for (std::size_t at = 2 * 64; at < written; at += 64) {
                Store(o + at, Spaces());
            }
        }
        o += written;
        ends &= ends - 1;
        p = next;
        ++k;
        ++lines;
    }
    job.pos = p;
    job.written = static_cast<std::size_t>(o - out);
    job.k = k;
    job.lines = lines;
}

inline void RunPadded(PaddedJoin& job, char* out) {
    if (job.translate) {
        job.columns ? RunPaddedFor<true, true>(job, out) : RunPaddedFor<false, true>(job, out);
    } else {
        job.columns ? RunPaddedFor<true, false>(job, out) : RunPaddedFor<false, false>(job, out);
    }
}
