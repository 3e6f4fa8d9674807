/*
 * Tests WithFreshName, which hands the callback names made from the folder and tries another only
 * while the callback answers EEXIST, at most 100 times. It sets `made` to the accepted name; on
 * failure `made` is empty.
 */
#include "engine/output/FreshName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace tessimor {
namespace {

TEST(FreshName, TriesAnotherNameOnlyWhileTheNameIsTaken) {
    struct Case {
        const char* name;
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
            // Answer by the number of tries so far; past the script's end the last answer repeats.
            return c.answers[std::min(tried.size(), c.answers.size()) - 1];
        });
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(static_cast<int>(tried.size()), c.tries) << c.name;
        EXPECT_EQ(made, result == 0 ? tried.back() : "") << c.name;
        for (const std::string& name : tried) {
            // Every name is "/some/folder/.tsm" followed by six more characters.
            ASSERT_EQ(name.size(), std::string("/some/folder/.tsm").size() + 6) << c.name;
            EXPECT_EQ(name.rfind("/some/folder/.tsm", 0), 0u) << c.name;
        }
    }
}

}  // namespace
}  // namespace tessimor
