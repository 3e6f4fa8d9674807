#include "engine/sys/FullIo.h"

#include <sys/types.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace tessimor {
namespace {

// A system call that answers from a script: -1 with the errno given, or a count of bytes.
struct Scripted {
    struct Answer {
        ssize_t result;
        int err;
    };
    std::vector<Answer> answers;
    std::size_t next = 0;
    std::vector<std::size_t> asked;

    ssize_t Call(std::size_t size) {
        asked.push_back(size);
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
        Scripted reads{c.answers, 0, {}};
        const IoResult read =
            ReadFully([&](char*, std::size_t n, std::size_t) { return reads.Call(n); }, buffer, 10);
        EXPECT_EQ(read.done, c.done) << c.name;
        EXPECT_EQ(read.err, c.readErr) << c.name;
        Scripted writes{c.answers, 0, {}};
        const IoResult written = WriteFully(
            [&](const char*, std::size_t n) { return writes.Call(n); }, std::string(10, 'x'));
        EXPECT_EQ(written.done, c.done) << c.name;
        EXPECT_EQ(written.err, c.writeErr) << c.name;
        // Each call after a short one asks for what is left.
        std::size_t left = 10;
        for (std::size_t i = 0; i < writes.asked.size(); ++i) {
            EXPECT_EQ(writes.asked[i], left) << c.name << " call " << i;
            if (c.answers[i].result > 0) {
                left -= static_cast<std::size_t>(c.answers[i].result);
            }
        }
        // The same ten bytes in parts (an empty one among them): a short write goes on inside
        // a part or at the next, with the bytes that follow what was taken.
        const std::string whole = "0123456789";
        const std::string_view parts[] = {std::string_view(whole).substr(0, 3), {},
                                          std::string_view(whole).substr(3, 4),
                                          std::string_view(whole).substr(7)};
        Scripted gathers{c.answers, 0, {}};
        std::string sent;
        const IoResult gathered = WriteFullyGathered(
            [&](const iovec* vector, int count, std::size_t bytes) {
                std::string asked;
                for (int i = 0; i < count; ++i) {
                    asked.append(static_cast<const char*>(vector[i].iov_base), vector[i].iov_len);
                }
                EXPECT_EQ(asked.size(), bytes) << c.name;
                EXPECT_EQ(asked, whole.substr(sent.size())) << c.name;
                const ssize_t n = gathers.Call(bytes);
                sent += asked.substr(0, n > 0 ? static_cast<std::size_t>(n) : 0);
                return n;
            },
            parts);
        EXPECT_EQ(gathered.done, c.done) << c.name;
        EXPECT_EQ(gathered.err, c.writeErr) << c.name;
    }
}

}  // namespace
}  // namespace tessimor
