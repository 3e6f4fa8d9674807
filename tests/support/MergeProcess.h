#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace tessimor {

// What a run of tessimor-merge gave back.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// How the child process is set up before tessimor-merge starts in it.
struct ChildSetup {
    std::optional<uid_t> user;            // run as this user (and its group id)
    std::optional<rlim_t> fileSizeLimit;  // largest file the process may write, in bytes
    std::optional<std::string> program;   // this copy of tessimor-merge instead of the build's
};

// Runs tessimor-merge with `args` in `dir`, feeding `input` to its standard input. Descriptors
// of the test that are not close-on-exec stay open in the child.
inline Outcome RunMerge(const TempDir& dir, const std::vector<std::string>& args,
                        const std::string& input = "", const ChildSetup& setup = {}) {
    const std::string in = dir.Write(".stdin", input);
    const std::string out = dir.File(".stdout");
    const std::string err = dir.File(".stderr");
    const pid_t pid = fork();
    if (pid == 0) {
        const int fdIn = open(in.c_str(), O_RDONLY);
        const int fdOut = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int fdErr = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fdIn, 0);
        dup2(fdOut, 1);
        dup2(fdErr, 2);
        if (chdir(dir.File("").c_str()) != 0) {
            _exit(126);
        }
        if (setup.fileSizeLimit) {
            std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
            const rlimit limit{*setup.fileSizeLimit, *setup.fileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                _exit(125);
            }
        }
        if (setup.user && (setgid(*setup.user) != 0 || setuid(*setup.user) != 0)) {
            _exit(124);
        }
        const char* program = setup.program ? setup.program->c_str() : TESSIMOR_MERGE;
        std::vector<char*> argv{const_cast<char*>(program)};
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(program, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Outcome run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, TempDir::Read(out),
                TempDir::Read(err)};
    std::remove(in.c_str());
    std::remove(out.c_str());
    std::remove(err.c_str());
    return run;
}

}  // namespace tessimor
