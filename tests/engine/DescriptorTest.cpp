/*
 * Tests Descriptor, which owns a file descriptor alone, passes it on by move and closes it through
 * a SystemCalls object. CountingCalls really closes each descriptor and records it, so the tests
 * can count closes across moves, reassignment, Reset and Close.
 */
#include "engine/sys/Descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "engine/sys/SystemCalls.h"

namespace tessimor {
namespace {

// Real closes, counted, with a chosen failure for the next one.
class CountingCalls final : public SystemCalls {
  public:
    int Close(int fd) override {
        closed.push_back(fd);
        // The real close comes before the chosen failure, so a failure is reported for a
        // descriptor that is already closed. std::exchange makes it fail only once.
        const int real = ::close(fd);
        if (failNext != 0) {
            errno = std::exchange(failNext, 0);
            return -1;
        }
        return real;
    }
    std::vector<int> closed;
    int failNext = 0;
};

int OpenNull() {
    return ::open("/dev/null", O_WRONLY | O_CLOEXEC);
}

TEST(Descriptor, IsClosedOnceByItsOneOwner) {
    CountingCalls calls;
    const int fd = OpenNull();
    {
        Descriptor first(fd, calls);
        Descriptor second(std::move(first));
        EXPECT_FALSE(first.valid());
        EXPECT_EQ(second.get(), fd);
        Descriptor third;
        third = std::move(second);
        EXPECT_EQ(third.get(), fd);
        EXPECT_TRUE(calls.closed.empty());
    }
    EXPECT_EQ(calls.closed, std::vector<int>{fd});

    // Taking another descriptor closes the one held.
    const int a = OpenNull();
    const int b = OpenNull();
    Descriptor held(a, calls);
    held = Descriptor(b, calls);
    EXPECT_EQ(calls.closed.back(), a);
    held.Reset();
    EXPECT_EQ(calls.closed.back(), b);
    EXPECT_FALSE(held.valid());
    // Close with nothing held returns 0 and calls no close, so the count stays 3.
    EXPECT_EQ(held.Close(), 0);  // nothing owned
    EXPECT_EQ(calls.closed.size(), 3u);
}

TEST(Descriptor, CloseReportsAFailureOnceAndOwnsNothingAfter) {
    struct Case {
        const char* name;
        int failure;
        int reported;
    };
    // EINTR is reported as 0: the descriptor counts as closed and is not closed again.
    const Case cases[] = {
        {"a good close", 0, 0},
        {"a failing close", EIO, EIO},
        {"an interrupted close has closed", EINTR, 0},
    };
    for (const Case& c : cases) {
        CountingCalls calls;
        Descriptor fd(OpenNull(), calls);
        calls.failNext = c.failure;
        EXPECT_EQ(fd.Close(), c.reported) << c.name;
        EXPECT_FALSE(fd.valid()) << c.name;
        EXPECT_EQ(calls.closed.size(), 1u) << c.name;
    }
}

}  // namespace
}  // namespace tessimor
