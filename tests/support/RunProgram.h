#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempDir.h"

namespace tessimor {

// What a finished program gave back: its exit status (-1 when it did not exit normally or
// could not be started) and everything it wrote.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `argv` (the program is looked up in PATH) to its end with standard input from
// /dev/null, in the current folder, with the test's environment plus `environment` (NAME,
// value pairs). Its output is kept in files in `scratch` until it ends.
inline ProgramRun RunProgram(
    const TempDir& scratch, const std::vector<std::string>& argv,
    const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    const std::string out = scratch.File(".program-stdout");
    const std::string err = scratch.File(".program-stderr");
    const pid_t pid = fork();
    if (pid == 0) {
        const int fdIn = open("/dev/null", O_RDONLY);
        const int fdOut = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int fdErr = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fdIn < 0 || fdOut < 0 || fdErr < 0) {
            _exit(126);
        }
        dup2(fdIn, 0);
        dup2(fdOut, 1);
        dup2(fdErr, 2);
        for (const auto& [name, value] : environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> args;
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        return {};
    }
    ProgramRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, TempDir::Read(out),
                   TempDir::Read(err)};
    std::remove(out.c_str());
    std::remove(err.c_str());
    return run;
}

// True when `name` is a program found in PATH.
inline bool HaveProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (end > start && access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace tessimor
