// The screenshot tool renders the real window and the help viewer the same way every time, so
// that the pictures in the repository change only when the window does.
#include <string>

#include <gtest/gtest.h>

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace {

using tessimor::TempDir;

TEST(Screenshots, TheSameTreeGivesTheSamePictures) {
    TempDir work;
    std::string pictures[2][2];
    for (int round = 0; round < 2; ++round) {
        const std::string folder = work.File("round" + std::to_string(round));
        const tessimor::ProgramRun run = tessimor::RunProgram(
            work, {TESSIMOR_SCREENSHOTS, TESSIMOR_SCREENSHOT_SAMPLE, TESSIMOR_HELP_FILE, folder});
        ASSERT_EQ(run.status, 0) << run.err;
        pictures[round][0] = TempDir::Read(folder + "/tessimor-main-window.png");
        pictures[round][1] = TempDir::Read(folder + "/tessimor-help.png");
    }
    for (int picture = 0; picture < 2; ++picture) {
        EXPECT_EQ(pictures[0][picture].rfind("\x89PNG", 0), 0u) << picture;
        EXPECT_GT(pictures[0][picture].size(), 10000u) << picture;  // more than a blank window
        EXPECT_TRUE(pictures[0][picture] == pictures[1][picture]) << picture;
    }
}

}  // namespace
