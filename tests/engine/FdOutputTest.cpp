#include "engine/output/FdOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

namespace tessimor {
namespace {

// A pipe is enlarged to 1 MiB where the system allows it (up to pipe-max-size), and what is
// written through it arrives as it was.
TEST(FdOutput, EnlargesAPipeAsFarAsAllowed) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    long allowed = 0;
    std::ifstream("/proc/sys/fs/pipe-max-size") >> allowed;
    const int before = fcntl(ends[1], F_GETPIPE_SZ);
    {
        FdOutput output(ends[1], "a pipe", false);
        const int after = fcntl(ends[1], F_GETPIPE_SZ);
        if (allowed >= (1 << 20) || geteuid() == 0) {
            EXPECT_EQ(after, 1 << 20);
        } else {
            EXPECT_EQ(after, before);
        }
        ASSERT_TRUE(output.Write("line\r\n").ok());
        ASSERT_TRUE(output.Commit().ok());
    }
    char got[16] = {};
    EXPECT_EQ(read(ends[0], got, sizeof got), 6);
    EXPECT_STREQ(got, "line\r\n");
    close(ends[0]);
    close(ends[1]);
}

}  // namespace
}  // namespace tessimor
