/*
 * Tests DeriveOutputName, which inserts "Merge" and the count's numeric value, as read from its
 * text, before the last dot of the path's file name. It fails when that name has no dot or when
 * the count cannot be read.
 */
#include "engine/output/DeriveOutputName.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/base/Expected.h"
#include "engine/text/TextToInt16.h"

namespace tessimor {
namespace {

TEST(DeriveOutputName, PutsMergeAndTheCountBeforeTheLastDot) {
    struct Case {
        const char* path;
        const char* count;
        const char* expected;
    };
    // The count is written as the value read, not as typed: "1e3" gives 1000, "2.5" gives 2,
    // "-0.2" and "" give 0, "&HFFFF" gives -1, and "40000" stays 40000. A dot in a folder name is
    // passed over, and a leading or trailing dot still takes the insert.
    const Case cases[] = {
        {"C:\\data\\list.txt", "2", "C:\\data\\listMerge2.txt"},
        {"C:\\data\\list.old.txt", "3", "C:\\data\\list.oldMerge3.txt"},
        {"proj.v1/notes.txt", "2", "proj.v1/notesMerge2.txt"},
        {"/a.b/c.d/.hidden", "2", "/a.b/c.d/Merge2.hidden"},
        {"C:\\data\\list.", "2", "C:\\data\\listMerge2."},
        {"/data/list.txt", "40000", "/data/listMerge40000.txt"},
        {"/data/list.txt", "1e3", "/data/listMerge1000.txt"},
        {"/data/list.txt", "-3", "/data/listMerge-3.txt"},
        {"/data/list.txt", "", "/data/listMerge0.txt"},
        {"/data/list.txt", "0", "/data/listMerge0.txt"},
        {"/data/list.txt", "2.5", "/data/listMerge2.txt"},
        {"/data/list.txt", "-0.2", "/data/listMerge0.txt"},
        {"/data/list.txt", "&HFFFF", "/data/listMerge-1.txt"},
        {"/data/\xe9t\xe9.txt", "2", "/data/\xe9t\xe9Merge2.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " with " + c.count);
        const Expected<std::string> name = DeriveOutputName(c.path, c.count);
        ASSERT_TRUE(name.ok()) << name.error().message;
        EXPECT_EQ(name.value(), c.expected);
    }
}

// Only the file's own name is searched: a dot in a folder's name would name a file in another
// folder.
TEST(DeriveOutputName, AFileNameWithoutADotIsAnError) {
    // Each path has a dot only outside its file name, as in "./list".
    for (const char* path : {"C:\\data\\list", "proj.v1/notes", "/srv/a.b/c", "./list"}) {
        SCOPED_TRACE(path);
        const Expected<std::string> name = DeriveOutputName(path, "2");
        ASSERT_FALSE(name.ok());
        EXPECT_EQ(name.error().kind, EngineError::Kind::NoDotInPath);
        EXPECT_EQ(name.error().message, std::string("cannot derive an output name from '") + path +
                                            "': the file name has no \".\"");
    }
    // A count too large to read fails even where the file name has a dot.
    EXPECT_FALSE(DeriveOutputName("/data/list.txt", "1e999").ok());
}

// The name agrees with the count's value however long its text is: what TextToInt16 reads as 0
// is "Merge0", and a count beyond any number gives no name rather than "Merge0".
TEST(DeriveOutputName, LongCountTextsGiveTheirValue) {
    // This is a nonzero value far below 1, which TextToInt16 reads as 0.
    const std::string tiny = "0." + std::string(400, '0') + "1e1";
    const Expected<std::string> zero = DeriveOutputName("/data/list.txt", tiny);
    ASSERT_TRUE(zero.ok()) << zero.error().message;
    EXPECT_EQ(zero.value(), "/data/listMerge0.txt");
    EXPECT_EQ(TextToInt16(tiny).value(), 0);

    // 309 nines is beyond what TextToInt16 reads, so the name fails with NumberOutOfRange.
    const std::string huge(309, '9');
    const Expected<std::string> none = DeriveOutputName("/data/list.txt", huge);
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().kind, EngineError::Kind::NumberOutOfRange);
    EXPECT_FALSE(TextToInt16(huge).ok());

    // 400 leading zeros do not change the value 7.
    const Expected<std::string> padded =
        DeriveOutputName("/data/list.txt", std::string(400, '0') + "7");
    ASSERT_TRUE(padded.ok());
    EXPECT_EQ(padded.value(), "/data/listMerge7.txt");
}

}  // namespace
}  // namespace tessimor
