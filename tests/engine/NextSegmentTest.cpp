#include "engine/NextSegment.h"

#include <gtest/gtest.h>

#include <string>

namespace tessimor {
namespace {

TEST(NextSegment, CutsAtCrAndCrLf) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t p;
        ScanMode mode;
        bool found;  // a segment is given
        std::string segment;
        std::size_t next;
        bool foundCr;
    };
    using enum ScanMode;
    const Case cases[] = {
        {"first of a CR LF text", "a\r\nb\r\n", 0, Remainder, true, "a", 3, true},
        {"second of a CR LF text", "a\r\nb\r\n", 3, Remainder, true, "b", 6, true},
        {"CR then CR LF: empty first", "\r\r\n", 0, Remainder, true, "", 1, true},
        {"CR then CR LF: empty second", "\r\r\n", 1, Remainder, true, "", 3, true},
        {"lone CR", "x\ry", 0, Stop, true, "x", 2, true},
        {"CR as last character", "x\r", 0, Stop, true, "x", 2, true},
        {"lone LF is text", "a\nb\r\n", 0, Stop, true, "a\nb", 5, true},
        {"LF-only text is one segment", "a\nb\n", 0, Remainder, true, "a\nb\n", 4, false},
        {"last line without line end", "a\r\nb", 3, Remainder, true, "b", 4, false},
        {"exhausted gives empty", "a\r\n", 3, Remainder, true, "", 3, false},
        {"past the end gives empty", "a", 9, Remainder, true, "", 1, false},
        {"stop mode without CR", "a\r\nb", 3, Stop, false, "", 0, false},
        {"stop mode exhausted", "a\r\n", 3, Stop, false, "", 0, false},
        {"NUL and SUB are text", std::string("\0\x1a\r", 3), 0, Stop, true,
         std::string("\0\x1a", 2), 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Segment> s = NextSegment(c.text, c.p, c.mode);
        ASSERT_EQ(s.has_value(), c.found);
        if (s) {
            EXPECT_EQ(std::string(s->text), c.segment);
            EXPECT_EQ(s->next, c.next);
            EXPECT_EQ(s->foundCr, c.foundCr);
        }
    }
}

}  // namespace
}  // namespace tessimor

namespace tessimor {
namespace {

// The word-at-a-time search must find the first CR wherever it stands: in a word, across the
// 64-byte edge where memchr takes over, in the bytes after the last whole word, or nowhere.
TEST(FindCr, FindsTheFirstCrAtEveryPlace) {
    for (std::size_t size = 0; size <= 150; ++size) {
        for (std::size_t from = 0; from <= size && from < 12; ++from) {
            for (std::size_t cr = from; cr <= size; ++cr) {
                std::string text(size, '\x8d');  // CR with the high bit set is not a CR
                if (cr < size) {
                    text[cr] = '\r';
                    if (cr + 1 < size) {
                        text[cr + 1] = '\r';
                    }
                }
                ASSERT_EQ(FindCr(text.data(), from, size), cr)
                    << "size " << size << " from " << from;
            }
        }
    }
}

}  // namespace
}  // namespace tessimor
