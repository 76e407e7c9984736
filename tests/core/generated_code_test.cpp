#include "generator/generated_code.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace larkspan {
namespace {

const char* const kDoctype = R"(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" )"
                             R"("http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">)";

Lines Numbered(const std::string& prefix, int count) {
    Lines lines;
    for (int i = 1; i <= count; ++i) {
        lines.push_back(prefix + std::to_string(i));
    }
    return lines;
}

TEST(AssemblePageTest, WrapsHeadAndBodyInTheFixedFrame) {
    const Lines head = {"", "h2", "h3"};
    const Lines body = {"b1", "b2"};
    const Lines expected = {
        kDoctype,
        R"(<html xmlns="http://www.w3.org/1999/xhtml">)",
        "<head>",
        R"(<meta http-equiv="Content-Type" content="text/html; charset=utf-8" />)",
        "<title>Untitled Document</title>",
        "",
        "",
        "h2",
        "h3",
        "</head>",
        "<body>",
        "",
        "b1",
        "b2",
        "",
        "</body>",
        "</html>",
    };
    EXPECT_EQ(AssemblePage(head, body), expected);
}

TEST(AssemblePageTest, HeadOf58AndBodyOf5GiveSeventyFiveLines) {
    Lines head = Numbered("h", 58);
    head[0] = "";
    const Lines page = AssemblePage(head, Numbered("b", 5));
    ASSERT_EQ(page.size(), 75u);
    EXPECT_EQ(page[4], "<title>Untitled Document</title>");
    EXPECT_EQ(page[5], ""); // line 6
    EXPECT_EQ(page[6], ""); // line 7: the head code's own first line
    EXPECT_EQ(page[7], "h2");
    EXPECT_EQ(page[64], "</head>"); // line 7 + h
    EXPECT_EQ(page[66], "");        // line 9 + h
    EXPECT_EQ(page[67], "b1");      // line 10 + h
    EXPECT_EQ(page[71], "b5");
    EXPECT_EQ(page[72], "");
    EXPECT_EQ(page[74], "</html>");
}

TEST(AssemblePageTest, EmptyHeadAndBodyLeaveTheTwelveFixedLines) {
    const Lines page = AssemblePage({}, {});
    ASSERT_EQ(page.size(), 12u);
    EXPECT_EQ(page[0], kDoctype);
    EXPECT_EQ(page[6], "</head>");
    EXPECT_EQ(page[7], "<body>");
    EXPECT_EQ(page[8], "");
    EXPECT_EQ(page[9], "");
    EXPECT_EQ(page[11], "</html>");
}

TEST(AssemblePageTest, CopiesLinesUnchanged) {
    const Lines head = {" \t<x a=\"1\" & y> ", "Caf\xC3\xA9 \xE2\x98\x95"};
    const Lines body = {"  ", "\t"};
    const Lines page = AssemblePage(head, body);
    EXPECT_EQ(page[6], head[0]);
    EXPECT_EQ(page[7], head[1]);
    EXPECT_EQ(page[11], body[0]);
    EXPECT_EQ(page[12], body[1]);
}

struct TextCase {
    const char* name;
    Lines lines;
    std::string text;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class LinesToTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(LinesToTextTest, EndsEveryLineWithCarriageReturnAndLineFeed) {
    EXPECT_EQ(LinesToText(GetParam().lines), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinesToTextTest,
    ::testing::Values(TextCase{"NoLines", {}, ""}, TextCase{"OneEmptyLine", {""}, "\r\n"},
                      TextCase{"TwoLines", {"a", "b"}, "a\r\nb\r\n"},
                      TextCase{"EmptyLinesBetween", {"", "x", "", ""}, "\r\nx\r\n\r\n\r\n"},
                      TextCase{"BlanksAndTabsKept", {" a ", "\t"}, " a \r\n\t\r\n"},
                      TextCase{
                          "Utf8BytesKeptNoBom", {"\xC3\xA9t\xC3\xA9"}, "\xC3\xA9t\xC3\xA9\r\n"},
                      TextCase{"Latin1BytesKept", {"\xE9\xFF"}, "\xE9\xFF\r\n"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(LinesToTextTest, PageOfNLinesHasNLineBreaksAndStartsWithTheDoctype) {
    const Lines page = AssemblePage({"", "h"}, {"b"});
    const std::string text = LinesToText(page);
    std::size_t breaks = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\r' && text[i + 1] == '\n') {
            ++breaks;
        }
    }
    EXPECT_EQ(breaks, page.size());
    EXPECT_EQ(text.rfind(kDoctype, 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

} // namespace
} // namespace larkspan
