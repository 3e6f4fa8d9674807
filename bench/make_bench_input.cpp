// make_bench_input LINES PATH
// Writes LINES random lines of 10 to 90 characters, each ended by CR LF, to PATH. The text is
// printable ASCII with about one character in 128 replaced by a non-printing one (tab, NUL, ESC
// or a Latin-1 byte), so that translation has something to replace. The same LINES always give
// the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchRandom.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_bench_input LINES PATH\n");
        return 2;
    }
    const long long lines = std::atoll(argv[1]);
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr || lines < 0) {
        std::perror(argv[2]);
        return 1;
    }
    static const unsigned char kOdd[] = {9, 0, 27, 0xE9, 0xA0, 0xFF, 1, 12};
    BenchRandom random;
    std::vector<unsigned char> chunk;
    chunk.reserve((1 << 20) + 128);
    for (long long i = 0; i < lines; ++i) {
        std::uint64_t r = random.Next();
        const int length = 10 + static_cast<int>(r % 81);
        for (int k = 0; k < length; ++k) {
            if ((k & 7) == 0) {
                r = random.Next();
            }
            const unsigned bits = static_cast<unsigned>(r >> (8 * (k & 7))) & 0xFF;
            // 127 of 128 characters printable (32..126), the rest non-printing.
            unsigned char c = static_cast<unsigned char>(32 + (bits * 95 >> 8));
            if ((bits & 0x7F) == 0x55) {
                c = kOdd[(bits >> 7) * 4 + (k & 3)];
            }
            chunk.push_back(c);
        }
        chunk.push_back('\r');
        chunk.push_back('\n');
        if (chunk.size() >= (1u << 20)) {
            if (std::fwrite(chunk.data(), 1, chunk.size(), out) != chunk.size()) {
                std::perror(argv[2]);
                return 1;
            }
            chunk.clear();
        }
    }
    if (std::fwrite(chunk.data(), 1, chunk.size(), out) != chunk.size() || std::fclose(out) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
