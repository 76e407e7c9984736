// CSV menus: RFC 4180 quoting, headers, byte order marks, and one error per bad row.

#include "exchange/csv_menu.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace larkspan {
namespace {

struct CsvCase {
    const char* name;
    std::string csv;
    std::vector<MenuItem> items;
    std::vector<std::string> warnings; // each must hold its text
    std::vector<std::string> errors;   // whole messages; items and warnings are then unused
};

void PrintTo(const CsvCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvMenuCases : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvMenuCases, ReadsRowsOrReportsEveryBadOne) {
    const CsvCase& c = GetParam();
    if (!c.errors.empty()) {
        try {
            ReadCsvMenu(c.csv, "menu.csv");
            FAIL() << "read a menu";
        } catch (const ImportErrors& errors) {
            EXPECT_EQ(errors.problems(), c.errors);
            EXPECT_EQ(errors.status(), ExitStatus::kBadInput);
        }
        return;
    }
    const ImportedMenu menu = ReadCsvMenu(c.csv, "menu.csv");
    EXPECT_EQ(menu.items, c.items);
    ASSERT_EQ(menu.warnings.size(), c.warnings.size()) << ::testing::PrintToString(menu.warnings);
    for (std::size_t i = 0; i < c.warnings.size(); ++i) {
        EXPECT_NE(menu.warnings[i].find(c.warnings[i]), std::string::npos) << menu.warnings[i];
    }
}

const std::vector<CsvCase> kCases{
    {"HeaderWithLevel",
     "caption,link,level\r\nHome,/,0\r\nTools,/tools,1\r\n",
     {{"Home", "/", 0}, {"Tools", "/tools", 1}},
     {},
     {}},
    {"NoHeaderTwoColumns",
     "Home,/\nAbout,/about\n",
     {{"Home", "/", 0}, {"About", "/about", 0}},
     {},
     {}},
    {"HeaderInOtherCaseWithoutLevel", "Caption , LINK\nHome,/\n", {{"Home", "/", 0}}, {}, {}},
    {"MixedTwoAndThreeColumns",
     "A,/a\nB,/b,1\nC,/c,\n",
     {{"A", "/a", 0}, {"B", "/b", 1}, {"C", "/c", 0}},
     {},
     {}},
    {"QuotedCommasAndQuotes",
     "\"Fish, Chips\",\"/a?x=\"\"1\"\"\"\n\"\"\"Quoted\"\"\",/q\n",
     {{"Fish, Chips", "/a?x=\"1\"", 0}, {"\"Quoted\"", "/q", 0}},
     {},
     {}},
    {"EmptyQuotedFieldsAndBlanksKept",
     "\"\",\"\"\n  spaced  , /s \n",
     {{"", "", 0}, {"  spaced  ", " /s ", 0}},
     {},
     {}},
    {"ByteOrderMarkAndCrLf",
     "\xEF\xBB\xBF"
     "caption,link\r\nCaf\xC3\xA9,/caf\xC3\xA9\r\n",
     {{"Caf\u00E9", "/caf\u00E9", 0}},
     {},
     {}},
    {"ByteOrderMarkWithoutHeader", "\xEF\xBB\xBFHome,/\r\n", {{"Home", "/", 0}}, {}, {}},
    {"BlankRowsAndNoFinalLineEnd",
     "\nA,/a\r\n\r\n,,\nB,/b",
     {{"A", "/a", 0}, {"B", "/b", 0}},
     {},
     {}},
    {"DeeperLevelFolded",
     "A,/a,0\nB,/b,1\nC,/c,4\n",
     {{"A", "/a", 0}, {"B", "/b", 1}, {"C", "/c", 2}},
     {"item 3 \"C\" is nested at level 4"},
     {}},
    {"LineBreakInQuotedCaption",
     "A,/a\n\"Two\nlines\",/b\nC,/c\n\"x\",\"/d\r\ne\"\n",
     {},
     {},
     {"menu.csv: line 2: the caption holds a line break or NUL character; menu texts are single "
      "lines",
      "menu.csv: line 5: the link holds a line break or NUL character; menu texts are single "
      "lines"}},
    {"LineNumbersCountLineBreaksInsideQuotes",
     "\"a,\nb\",/x,7x\nOK,/ok\nbad,/b,-1\n",
     {},
     {},
     {"menu.csv: line 1: the caption holds a line break or NUL character; menu texts are single "
      "lines",
      "menu.csv: line 4: the level \"-1\" is not a whole number 0 or more"}},
    {"WrongFieldCounts",
     "Home\nA,/a\nB,/b,1,extra\n",
     {},
     {},
     {"menu.csv: line 1: expected caption,link or caption,link,level, found 1 field",
      "menu.csv: line 3: expected caption,link or caption,link,level, found 4 fields"}},
    {"StrayQuotes",
     "ab\"c,/x\n\"ab\"c,/y\nok,/z\n",
     {},
     {},
     {"menu.csv: line 1: a quote inside a field that does not start with one; quote the whole "
      "field and write the quote twice (\"\")",
      "menu.csv: line 2: text after the closing quote of a field; a quote inside a quoted field "
      "is written twice (\"\")"}},
    {"UnclosedQuote",
     "A,/a\n\"B,/b\nC,/c\n",
     {},
     {},
     {"menu.csv: line 2: the quoted field opened on line 2 is never closed"}},
    {"NotUtf8",
     "Caf\xE9,/\n",
     {},
     {},
     {"menu.csv: line 1: the caption is not UTF-8 text; save the file as UTF-8"}},
    {"BadLevel",
     "A,/a,one\n",
     {},
     {},
     {"menu.csv: line 1: the level \"one\" is not a whole number 0 or more"}},
    {"NulInLink",
     std::string("A,/a\0b\n", 7),
     {},
     {},
     {"menu.csv: line 1: the link holds a line break or NUL character; menu texts are single "
      "lines"}},
    {"Empty", "", {}, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Rows, CsvMenuCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CsvMenu, ReportsAtMostFiftyBadRowsAndCountsTheRest) {
    std::string csv;
    for (int i = 0; i < 60; ++i) {
        csv += "only one field\n";
    }
    try {
        ReadCsvMenu(csv, "menu.csv");
        FAIL() << "read a menu";
    } catch (const ImportErrors& errors) {
        ASSERT_EQ(errors.problems().size(), 51u);
        EXPECT_EQ(errors.problems()[49],
                  "menu.csv: line 50: expected caption,link or caption,link,level, found 1 field");
        EXPECT_EQ(errors.problems()[50], "menu.csv: 10 more bad rows");
    }
}

// What the writer quotes, by RFC 4180, and that every row ends in CR LF.
TEST(CsvMenu, WritesAHeaderAndQuotesWhatNeedsIt) {
    const std::vector<MenuItem> items{{"Home", "/", 0},
                                      {"Fish, Chips", "/f", 1},
                                      {"Say \"hi\"", "/q", 0},
                                      {" padded", "/p ", 0},
                                      {"", "", 0}};
    EXPECT_EQ(WriteCsvMenu(items), "caption,link,level\r\n"
                                   "Home,/,0\r\n"
                                   "\"Fish, Chips\",/f,1\r\n"
                                   "\"Say \"\"hi\"\"\",/q,0\r\n"
                                   "\" padded\",\"/p \",0\r\n"
                                   ",,0\r\n");
}

} // namespace
} // namespace larkspan
