// The message helpers every error goes through: OneLine, Excerpt and Quoted.

#include "model/error.h"

#include <gtest/gtest.h>
#include <string>

namespace larkspan {
namespace {

struct OneLineCase {
    std::string name;
    // Raw bytes, which need not be valid UTF-8.
    std::string input;
    std::string expected;
};

void PrintTo(const OneLineCase& row, std::ostream* os) {
    *os << row.name;
}

class OneLineTest : public ::testing::TestWithParam<OneLineCase> {};

TEST_P(OneLineTest, EscapesWhatWouldNotShowAsItselfOnOneLine) {
    EXPECT_EQ(OneLine(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, OneLineTest,
    ::testing::Values(
        OneLineCase{"PlainAndUnicode", "caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x8D\x94 ok",
                    "caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x8D\x94 ok"},
        OneLineCase{"C0AndDelete", std::string("a\nb\rc\td\x01\x1B\x7F\0e", 12),
                    R"(a\nb\rc\td\x01\x1B\x7F\x00e)"},
        OneLineCase{"C1Controls",
                    "a\xC2\x80"
                    "b\xC2\x85"
                    "c\xC2\x9F"
                    "d\xC2\xA0",
                    "a\\u0080b\\u0085c\\u009Fd\xC2\xA0"},
        OneLineCase{"LineAndParagraphSeparators",
                    "a\xE2\x80\xA8"
                    "b\xE2\x80\xA9"
                    "c",
                    R"(a\u2028b\u2029c)"},
        OneLineCase{"BidiEmbeddingsAndOverrides",
                    "\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x80\xAE",
                    R"(\u202A\u202B\u202C\u202D\u202E)"},
        OneLineCase{"BidiIsolates", "\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9",
                    R"(\u2066\u2067\u2068\u2069)"},
        OneLineCase{"BidiMarks", "\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C", R"(\u200E\u200F\u061C)"},
        OneLineCase{"NeighboursStayAsTheyAre", "\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA",
                    "\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA"},
        OneLineCase{"BrokenUtf8", "bad \xFF and cut \xC3", R"(bad \xFF and cut \xC3)"},
        OneLineCase{"OverlongAndSurrogate", "\xC0\xAF \xE0\x80\xAF \xED\xA0\x80 \xF4\x90\x80\x80",
                    R"(\xC0\xAF \xE0\x80\xAF \xED\xA0\x80 \xF4\x90\x80\x80)"}),
    [](const auto& info) { return info.param.name; });

TEST(ExcerptTest, CutsBeforeTheCharacterThatWouldBeSplitAndMarksTheCut) {
    // The limit counts bytes of the text, and a text that fits it exactly gets no mark. The
    // ellipsis comes on top, so a cut result can be three bytes longer than the limit.
    EXPECT_EQ(Excerpt("abc", 3), "abc");
    EXPECT_EQ(Excerpt("abcd", 3), "abc\xE2\x80\xA6");
    // "é" is two bytes: a cut after 3 bytes would fall inside the second one.
    EXPECT_EQ(Excerpt("\xC3\xA9\xC3\xA9", 3), "\xC3\xA9\xE2\x80\xA6");
    // A 4-byte character right at the limit goes whole.
    EXPECT_EQ(Excerpt("a\xF0\x9F\x8D\x94"
                      "b",
                      2),
              "a\xE2\x80\xA6");
    // One byte for the a and four for the character fill the limit of 5 exactly, so only the b is
    // dropped.
    EXPECT_EQ(Excerpt("a\xF0\x9F\x8D\x94"
                      "b",
                      5),
              "a\xF0\x9F\x8D\x94\xE2\x80\xA6");
}

TEST(QuotedTest, QuotesShortTextsWholeAndLongOnesUpToTheLimit) {
    EXPECT_EQ(Quoted(""), "\"\"");
    // A text of exactly kQuotedBytes is still whole; the next check goes past the limit and
    // expects the ellipsis inside the closing quote.
    EXPECT_EQ(Quoted(std::string(kQuotedBytes, 'x')), "\"" + std::string(kQuotedBytes, 'x') + "\"");
    EXPECT_EQ(Quoted(std::string(100000, 'x')),
              "\"" + std::string(kQuotedBytes, 'x') + "\xE2\x80\xA6\"");
}

} // namespace
} // namespace larkspan
