/*
 * Builds a hidden name in the folder from 6 random bytes, each mapped to a letter or digit. When
 * getrandom does not yield all 6 bytes without waiting, the bytes come from a mix of the monotonic
 * clock, the process id and a call counter.
 */
#include "engine/output/FreshName.h"

#include <sys/random.h>
#include <time.h>
#include <unistd.h>

namespace tessimor {

std::string FreshNameBeside(const std::string& folder) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[6] = {};
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        // The counter makes two calls within the same clock tick differ.
        static unsigned counter = 0;
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        unsigned long mix = static_cast<unsigned long>(now.tv_nsec) ^
                            (static_cast<unsigned long>(::getpid()) << 16) ^ ++counter;
        for (unsigned char& c : random) {
            c = static_cast<unsigned char>(mix);
            mix = mix * 6364136223846793005UL + 1442695040888963407UL;
            c ^= static_cast<unsigned char>(mix >> 56);
        }
    }
    std::string name = folder + "/.tsm";
    for (const unsigned char c : random) {
        // Each byte modulo 62 picks one of the 62 letters and digits.
        name.push_back(kLetters[c % (sizeof kLetters - 1)]);
    }
    return name;
}

}  // namespace tessimor
