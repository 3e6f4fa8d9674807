#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/MergeProcess.h"
#include "tests/support/TempDir.h"

namespace tessimor {

// Runs tessimor-merge as the user "nobody", for checks that root would pass. The build's
// executable may lie where only its owner can go (a checkout in a home or a temporary folder of
// mode 0700), so a copy of it goes into a folder of its own that everyone may enter.
class NobodyProgram {
  public:
    static constexpr uid_t kNobody = 65534;

    NobodyProgram() {
        program_ = home_.File("tessimor-merge");
        std::error_code failed;
        std::filesystem::copy_file(TESSIMOR_MERGE, program_, failed);
        (void)chmod(program_.c_str(), 0755);
        (void)chmod(home_.File("").c_str(), 0755);
    }

    // The setup that runs the copy as nobody in `work` (opened to everyone), or nullopt when
    // nobody cannot run it there: `why` then says what is out of reach.
    std::optional<ChildSetup> In(const TempDir& work, std::string& why) const {
        (void)chmod(work.File("").c_str(), 0777);
        const pid_t pid = fork();
        if (pid == 0) {
            if (setgid(kNobody) != 0 || setuid(kNobody) != 0) {
                _exit(1);
            }
            if (access(program_.c_str(), X_OK) != 0) {
                _exit(2);
            }
            _exit(access(work.File("").c_str(), W_OK | X_OK) == 0 ? 0 : 3);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        switch (WIFEXITED(status) ? WEXITSTATUS(status) : -1) {
            case 0:
                return ChildSetup{kNobody, std::nullopt, program_};
            case 1:
                why = "the test cannot switch to the user nobody";
                break;
            case 2:
                why = "the user nobody cannot reach " + program_;
                break;
            default:
                why = "the user nobody cannot reach the temporary folder " + work.File("");
        }
        return std::nullopt;
    }

  private:
    TempDir home_;
    std::string program_;
};

}  // namespace tessimor
