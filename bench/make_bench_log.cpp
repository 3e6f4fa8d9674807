// make_bench_log BYTES PATH
// Writes a log of about BYTES bytes to PATH: records of 1 to 5 lines, LF-ended, each record's
// first line dated ("2026-03-14 09:26:53.589 INFO  worker-7 ..."), the others indented as a
// stack trace is. The same BYTES always give the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchRandom.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_bench_log BYTES PATH\n");
        return 2;
    }
    const long long bytes = std::atoll(argv[1]);
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr || bytes < 0) {
        std::perror(argv[2]);
        return 1;
    }
    static const char* const kLevels[] = {"INFO ", "DEBUG", "WARN ", "ERROR"};
    static const char* const kWords[] = {"request", "handled", "in",  "ms",    "user",  "cache",
                                         "miss",    "for",     "key", "retry", "queue", "depth"};
    BenchRandom random;
    std::string text;
    long long written = 0;
    // written counts only the bytes already flushed, so generation goes on until the flushed total
    // reaches BYTES; the file is therefore whole chunks of just over 1 MiB each, e.g. BYTES = 1
    // still gives one full chunk, and BYTES = 0 (also what atoll gives for a non-number) gives an
    // empty file.
    while (written < bytes) {
        // One draw makes the whole first line: each field takes its own bit range of r, and the
        // words reuse the low bits with a 3-bit step, so nothing but BYTES changes the text.
        const std::uint64_t r = random.Next();
        char head[64];
        // Days run 1 to 28 so every month gives a real date; the longest header is under 40
        // characters, well within head.
        std::snprintf(head, sizeof head, "2026-%02u-%02u %02u:%02u:%02u.%03u %s worker-%u",
                      static_cast<unsigned>(1 + r % 12), static_cast<unsigned>(1 + (r >> 4) % 28),
                      static_cast<unsigned>((r >> 9) % 24), static_cast<unsigned>((r >> 14) % 60),
                      static_cast<unsigned>((r >> 20) % 60),
                      static_cast<unsigned>((r >> 26) % 1000), kLevels[(r >> 36) % 4],
                      static_cast<unsigned>((r >> 38) % 16));
        text += head;
        // Two to nine words after the header.
        const int words = 2 + static_cast<int>((r >> 42) % 8);
        for (int w = 0; w < words; ++w) {
            text += ' ';
            text += kWords[(r >> (w * 3)) % 12];
        }
        text += '\n';
        const int more = static_cast<int>((r >> 50) % 5);  // 0 to 4 lines under the first
        for (int i = 0; i < more; ++i) {
            // Each stack-trace line takes a fresh draw, so its class, method and line number do
            // not depend on the record's header.
            const std::uint64_t s = random.Next();
            char line[96];
            std::snprintf(line, sizeof line, "\tat org.example.Service%u.call%u(Service.java:%u)\n",
                          static_cast<unsigned>(s % 40), static_cast<unsigned>((s >> 8) % 9),
                          static_cast<unsigned>((s >> 16) % 900));
            text += line;
        }
        // Text is written in chunks of at least 1 MiB rather than line by line, and written only
        // grows here.
        if (text.size() >= (1u << 20)) {
            if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
                std::perror(argv[2]);
                return 1;
            }
            written += static_cast<long long>(text.size());
            text.clear();
        }
    }
    // The final write is normally empty, since the loop ends right after a flush, but the close is
    // still checked so a failed flush to disk reports an error.
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
