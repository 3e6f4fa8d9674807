// The choice of bytes between two windows through memory, for an instruction set without byte
// masks. Included inside each such instruction set's namespace, after its Block, Load and
// Store; no include guard, on purpose.

// The bytes of `v`, but those of `from` where `mask` has a bit (a few, in a rare window).
inline Block Select(Block v, const Block& from, std::uint64_t mask) {
    alignas(64) char kept[64];
    alignas(64) char taken[64];
    Store(kept, v);
    Store(taken, from);
    for (; mask != 0; mask &= mask - 1) {
        const int i = std::countr_zero(mask);
        kept[i] = taken[i];
    }
    return Load(kept);
}
