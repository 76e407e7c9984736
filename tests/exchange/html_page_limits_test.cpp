// Pages past the HTML import's limits are refused before parsing, by counting, not by timing;
// deep but ordinary pages are still read.

#include "exchange/html_menu_reader.h"
#include "html/html_page_limits.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace larkspan {
namespace {

std::string Repeat(const std::string& text, std::size_t times) {
    std::string result;
    result.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

std::string Attributes(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += " a" + std::to_string(i) + "=1";
    }
    return text;
}

std::string FormattingInDivs(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string id = std::to_string(i);
        text += "<div><b class=b" + id + "><i class=i" + id + ">x</div>";
    }
    return text;
}

struct RefusedCase {
    const char* name;
    std::string html;
    std::string message; // a part of the message
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class HtmlPageLimits : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(HtmlPageLimits, RefusesThePageNamingTheLimit) {
    try {
        ReadHtmlMenu(GetParam().html, "", "page.html");
        FAIL() << "read a menu";
    } catch (const Error& error) {
        EXPECT_EQ(error.status(), ExitStatus::kBadInput);
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
            << error.what();
        EXPECT_EQ(std::string(error.what()).rfind("page.html: ", 0), 0u) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, HtmlPageLimits,
    ::testing::Values(
        RefusedCase{"NestedLists", "<nav><ul>" + Repeat("<li><a href=/x>x</a><ul>", 300),
                    "elements nest more than 512 deep (line 1)"},
        RefusedCase{"NestedDivsOnManyLines", "<nav><a href=/>x</a>" + Repeat("<div>\n", 513),
                    "elements nest more than 512 deep (line 512)"},
        // In HTML "/>" does not close a div, so these nest as deep.
        RefusedCase{"SelfClosedDivs", "<nav><a href=/>x</a>" + Repeat("<div/>", 513),
                    "elements nest more than 512 deep"},
        RefusedCase{"TagsInsideSvgForeignObject",
                    "<nav><a href=/>x</a>" + Repeat("<svg><foreignObject><div/>", 200),
                    "elements nest more than 512 deep"},
        // The div's end closes its b and i, which the parser opens again, all of them, at the
        // next b: a small page would nest ever deeper.
        RefusedCase{"FormattingOpenedAgain", "<nav><a href=/>x</a>" + FormattingInDivs(300),
                    "elements nest more than 512 deep"},
        // libgumbo stops the program on such a page.
        RefusedCase{"TableCellInMathML",
                    "<nav><a href=/>x</a></nav><table><tr><math><th><mi><select></tr>",
                    "a th element inside SVG or MathML"},
        RefusedCase{"AttributesOfOneElement",
                    "<nav><ul><li><a" + Attributes(257) + " href=/>x</a></ul></nav>",
                    "an element has more than 256 attributes"},
        RefusedCase{"AttributesOfThePage",
                    "<nav><a href=/>x</a>" + Repeat("<i" + Attributes(250) + "></i>", 4001),
                    "the page has more than 1000000 attributes"},
        RefusedCase{"Elements", "<nav><a href=/>x</a>" + Repeat("<br>", 500'001),
                    "the page has more than 500000 elements"},
        RefusedCase{"Size", std::string(kMaxHtmlPageBytes + 1, ' '),
                    "the page is larger than 16 MiB"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadCase {
    const char* name;
    std::string html;
    std::size_t items;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class HtmlPagesWithinLimits : public ::testing::TestWithParam<ReadCase> {};

TEST_P(HtmlPagesWithinLimits, AreRead) {
    EXPECT_EQ(ReadHtmlMenu(GetParam().html, "", "page.html").items.size(), GetParam().items);
}

// The page around a menu: a layout table and wrappers, as old and generated sites nest them.
std::string InLayout(const std::string& menu) {
    return "<!DOCTYPE html><html><body><table><tr><td>" + Repeat("<div class=wrap>", 40) + "<nav>" +
           menu + "</nav>" + Repeat("</div>", 40) + "</td></tr></table></body></html>";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, HtmlPagesWithinLimits,
    ::testing::Values(
        // 200 nested lists are 400 elements deep, with the layout 446.
        ReadCase{"DeepMenuInALayout",
                 InLayout("<ul>" + Repeat("<li><a href=/x>x</a><ul>", 200) +
                          Repeat("</ul></li>", 200) + "</ul>"),
                 200},
        // Unclosed li, p, option, dt and cells are closed by the next one, not nested.
        ReadCase{"ThousandsOfUnclosedElements",
                 InLayout("<ul>" + Repeat("<li><a href=/x>x</a>", 3000) + "</ul>") +
                     Repeat("<p>text", 3000) + "<select>" + Repeat("<option>o", 3000) +
                     "</select><dl>" + Repeat("<dt>t<dd>d", 3000) + "</dl><table>" +
                     Repeat("<tr><td>a<td>b", 3000) + "</table>",
                 3000},
        ReadCase{"ManyIconsAndVoidElements",
                 InLayout("<ul>" +
                          Repeat("<li><a href=/x><svg><path d=M0/><use href=#i /></svg>"
                                 "<img src=i.png><br>x</a>",
                                 2000) +
                          "</ul>"),
                 2000},
        ReadCase{"TagsInScriptsStylesAndComments",
                 "<script>" + Repeat("<div>", 2000) + "</script><style>" + Repeat("<div>", 2000) +
                     "</style><!--" + Repeat("<div>", 2000) + "--><textarea>" +
                     Repeat("<div>", 2000) + "</textarea><nav><a href=/>x</a></nav>",
                 1},
        // The parser opens again at most three alike, and inside the next paragraph.
        ReadCase{"UnclosedFontInEveryParagraph",
                 "<nav><a href=/>x</a></nav>" + Repeat("<p><font face=Arial>text", 3000), 1},
        ReadCase{"ClosedFormattingIsNotOpenedAgain",
                 InLayout(Repeat("<div><b><i>x</i></b></div>", 2000) + "<a href=/>x</a>"), 1},
        ReadCase{"ManyAttributes",
                 InLayout("<ul>" +
                          Repeat("<li class=a><a" + Attributes(255) + " href=/>x</a>", 100) +
                          "</ul>"),
                 100}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace larkspan
