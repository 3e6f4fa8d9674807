// The compaction of a 64-byte window by stores of 64 bytes, for an instruction set without a
// byte compress. Included inside each such instruction set's namespace, after its Block, Store
// and Copy64; no include guard, on purpose.

// Stores the bytes of `v` but those whose bit is set in `drop`, in order, at `o`: one 64-byte
// copy for each stretch between dropped bytes. Gives the end of what it kept.
inline char* Compact(char* o, const Block& v, std::uint64_t drop) {
    alignas(64) char kept[128];
    Store(kept, v);
    std::size_t start = 0;
    for (std::uint64_t d = drop; d != 0; d &= d - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(d));
        Copy64(o, kept + start);
        o += i - start;
        start = i + 1;
    }
    Copy64(o, kept + start);
    return o + (64 - start);
}
