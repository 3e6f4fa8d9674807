/*
 * Tests small system pieces: Descriptor's single ownership of a file descriptor and how its Close
 * reports errors; ReadFully and WriteFully, which retry interruptions and go on after short
 * transfers; and WithFreshName, which tries candidate names in a folder. The fakes record what
 * they were asked, a SystemCalls subclass counting closes and a scripted call that answers from a
 * list. The tests can therefore compare the calls made as well as the results.
 */
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "engine/output/FreshName.h"
#include "engine/sys/Descriptor.h"
#include "engine/sys/FullIo.h"
#include "engine/sys/SystemCalls.h"

namespace tessimor {
namespace {

// Real closes, counted, with a chosen failure for the next one.
class CountingCalls final : public SystemCalls {
  public:
    // The real close runs first, so the descriptor is freed even when a failure is reported. errno
    // is set after it, so the real close cannot overwrite the chosen one. std::exchange clears
    // failNext, so only one close fails.
    int Close(int fd) override {
        closed.push_back(fd);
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

// Opening /dev/null write-only gives a real descriptor to own without touching any file.
int OpenNull() {
    return ::open("/dev/null", O_WRONLY | O_CLOEXEC);
}

TEST(Descriptor, IsClosedOnceByItsOneOwner) {
    CountingCalls calls;
    const int fd = OpenNull();
    {
        Descriptor first(fd, calls);
        Descriptor second(std::move(first));
        // After a move the source owns nothing, so destroying it at the end of the block must
        // close nothing.
        EXPECT_FALSE(first.valid());
        EXPECT_EQ(second.get(), fd);
        Descriptor third;
        third = std::move(second);
        EXPECT_EQ(third.get(), fd);
        // Neither the move construction nor the move assignment into the empty third has closed
        // anything.
        EXPECT_TRUE(calls.closed.empty());
    }
    // Leaving the block destroys all three; only third still owns fd, so exactly one close
    // happens.
    EXPECT_EQ(calls.closed, std::vector<int>{fd});

    // Taking another descriptor closes the one held.
    const int a = OpenNull();
    const int b = OpenNull();
    Descriptor held(a, calls);
    // Assigning a new Descriptor closes the one held before taking the new one, so a is closed
    // here.
    held = Descriptor(b, calls);
    EXPECT_EQ(calls.closed.back(), a);
    held.Reset();
    EXPECT_EQ(calls.closed.back(), b);
    EXPECT_FALSE(held.valid());
    EXPECT_EQ(held.Close(), 0);  // nothing owned
    // Three closes in all: fd, a and b. Close on an empty Descriptor makes no call.
    EXPECT_EQ(calls.closed.size(), 3u);
}

TEST(Descriptor, CloseReportsAFailureOnceAndOwnsNothingAfter) {
    struct Case {
        const char* name;
        int failure;
        int reported;
    };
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
        // One call in every case: a failed close is not retried, and the descriptor owns nothing
        // afterwards.
        EXPECT_EQ(calls.closed.size(), 1u) << c.name;
    }
}

// A system call that answers from a script: -1 with the errno given, or a count of bytes.
struct Scripted {
    // A negative result makes the call fail with err; otherwise the result is the number of bytes
    // moved.
    struct Answer {
        ssize_t result;
        int err;
    };
    std::vector<Answer> answers;
    std::size_t next = 0;
    std::vector<std::size_t> asked;

    ssize_t Call(std::size_t size) {
        asked.push_back(size);
        // Each call takes the next answer in order and records the size it was asked for.
        const Answer a = answers[next++];
        if (a.result < 0) {
            errno = a.err;
        }
        return a.result;
    }
};

TEST(FullIo, RetriesInterruptionsAndGoesOnAfterShortTransfers) {
    struct Case {
        const char* name;
        std::vector<Scripted::Answer> answers;
        std::size_t done;
        int readErr;   // what ReadFully reports
        int writeErr;  // what WriteFully reports
    };
    // In the last case, a read of 0 is the input's end and gives no error with 6 bytes done, while
    // a write that takes 0 bytes is reported as EIO.
    const Case cases[] = {
        {"all at once", {{10, 0}}, 10, 0, 0},
        {"interrupted, then short, then the rest",
         {{-1, EINTR}, {3, 0}, {-1, EINTR}, {7, 0}},
         10,
         0,
         0},
        {"a failure after a part", {{4, 0}, {-1, ENOSPC}}, 4, ENOSPC, ENOSPC},
        {"nothing more: the input's end, or a write that takes nothing",
         {{6, 0}, {0, 0}},
         6,
         0,
         EIO},
    };
    for (const Case& c : cases) {
        char buffer[10] = {};
        Scripted reads{c.answers};
        // The lambda ignores the buffer and the third argument and returns the script's count for
        // the size asked.
        const IoResult read =
            ReadFully([&](char*, std::size_t n, std::size_t) { return reads.Call(n); }, buffer, 10);
        EXPECT_EQ(read.done, c.done) << c.name;
        EXPECT_EQ(read.err, c.readErr) << c.name;
        // A fresh copy of the script for the writes, since the reads used up the first one's
        // answers.
        Scripted writes{c.answers};
        const IoResult written = WriteFully(
            [&](const char*, std::size_t n) { return writes.Call(n); }, std::string(10, 'x'));
        EXPECT_EQ(written.done, c.done) << c.name;
        EXPECT_EQ(written.err, c.writeErr) << c.name;
        // Each call after a short one asks for what is left.
        std::size_t left = 10;
        // For example, in the second case the writes ask for 10 (interrupted), 10 (3 taken), 7
        // (interrupted), then 7.
        for (std::size_t i = 0; i < writes.asked.size(); ++i) {
            EXPECT_EQ(writes.asked[i], left) << c.name << " call " << i;
            if (c.answers[i].result > 0) {
                left -= static_cast<std::size_t>(c.answers[i].result);
            }
        }
    }
}

TEST(FreshName, TriesAnotherNameOnlyWhileTheNameIsTaken) {
    struct Case {
        const char* name;
        // The last answer is repeated for every later try. In the case where every name is taken,
        // that EEXIST comes back forever, and the expected 100 tries show that WithFreshName stops
        // there.
        std::vector<int> answers;  // what each try gives, the last repeated
        int result;
        int tries;
    };
    const Case cases[] = {
        {"the first name is free", {0}, 0, 1},
        {"two names taken", {EEXIST, EEXIST, 0}, 0, 3},
        {"another failure ends it", {EEXIST, EACCES}, EACCES, 2},
        {"every name taken", {EEXIST}, EEXIST, 100},
    };
    for (const Case& c : cases) {
        std::vector<std::string> tried;
        std::string made;
        const int result = WithFreshName("/some/folder", made, [&](const std::string& name) {
            tried.push_back(name);
            // Try k gets answer k−1 until the script runs out; after that it gets the last answer.
            return c.answers[std::min(tried.size(), c.answers.size()) - 1];
        });
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(static_cast<int>(tried.size()), c.tries) << c.name;
        // made holds the name that succeeded, and stays empty when no try succeeds.
        EXPECT_EQ(made, result == 0 ? tried.back() : "") << c.name;
        for (const std::string& name : tried) {
            // Each name is the folder followed by "/.tsm" and six more characters.
            ASSERT_EQ(name.size(), std::string("/some/folder/.tsm").size() + 6) << c.name;
            EXPECT_EQ(name.rfind("/some/folder/.tsm", 0), 0u) << c.name;
        }
    }
}

}  // namespace
}  // namespace tessimor
