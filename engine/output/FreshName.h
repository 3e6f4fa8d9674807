#pragma once

#include <cerrno>
#include <string>

namespace tessimor {

// A name for a new file in `folder` that no one can guess: "<folder>/.tsm" and 6 random letters
// or digits.
[[nodiscard]] std::string FreshNameBeside(const std::string& folder);

// Makes something under a fresh name in `folder`: calls `make(name)` (which returns 0, or the
// errno of its failure) with one FreshNameBeside after another while the name is taken
// (EEXIST), at most 100 times. Returns 0 with `made` set to the name used, or the last errno
// (EEXIST when every name was taken).
template <class Make>
[[nodiscard]] int WithFreshName(const std::string& folder, std::string& made, Make&& make) {
    int err = EEXIST;
    for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
        std::string name = FreshNameBeside(folder);
        err = make(name);
        if (err == 0) {
            made = std::move(name);
        }
    }
    return err;
}

}  // namespace tessimor
