// CSV menus: RFC 4180 quoting, headers, byte order marks, separators, levels from 1, the
// formula guard, and one error per bad row naming its line and column.

#include "exchange/csv_menu.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace larkspan {
namespace {

// One CSV text with what reading it must give. A case with errors expects an exception; the others
// expect items, with as many warnings as listed.
struct CsvCase {
    const char* name;
    std::string csv;
    std::vector<MenuItem> items;
    std::vector<std::string> warnings; // each must hold its text
    std::vector<std::string> errors;   // whole messages; items and warnings are then unused
    // Separator first, then whether the formula guard is handled. With {0, false} the separator is
    // found in the text and guard quotes stay; {';', true} fixes the separator.
    CsvOptions options = {};
};

// Shows the case by name when a test fails, rather than as raw bytes.
void PrintTo(const CsvCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvMenuCases : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvMenuCases, ReadsRowsOrReportsEveryBadOne) {
    const CsvCase& c = GetParam();
    if (!c.errors.empty()) {
        try {
            // The call must throw. If it returns, FAIL reports that and ends the test, and an
            // exception of another type is not caught here and fails it too.
            ReadCsvMenu(c.csv, "menu.csv", c.options);
            FAIL() << "read a menu";
        } catch (const ImportErrors& errors) {
            // Compares the whole list, so one message too many, one missing or a different order
            // fails.
            EXPECT_EQ(errors.problems(), c.errors);
            EXPECT_EQ(errors.status(), ExitStatus::kBadInput);
        }
        return;
    }
    const ImportedMenu menu = ReadCsvMenu(c.csv, "menu.csv", c.options);
    EXPECT_EQ(menu.items, c.items);
    // Asserted, because the loop below uses the same index for both lists.
    ASSERT_EQ(menu.warnings.size(), c.warnings.size()) << ::testing::PrintToString(menu.warnings);
    for (std::size_t i = 0; i < c.warnings.size(); ++i) {
        // Only a part of each warning is compared, so the rest of its wording is free to change.
        EXPECT_NE(menu.warnings[i].find(c.warnings[i]), std::string::npos) << menu.warnings[i];
    }
}

// Some rows rest on fine points. A row's line number is the line it starts on, and a bad row gives
// one message even if a later column is bad too. Levels 1, 2, 5 are first shifted to 0, 1, 4, then
// 4 is folded to 2, one below its parent. The first byte order mark is a separate literal because
// the c of caption would be read as a hex digit, and the NUL case gives its length, 7, because the
// text would otherwise end at the NUL.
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
     {"menu.csv: line 2, column 1 (caption): expected one line of text, found a line break or "
      "NUL character",
      "menu.csv: line 5, column 2 (link): expected one line of text, found a line break or NUL "
      "character"}},
    {"LineNumbersCountLineBreaksInsideQuotes",
     "\"a,\nb\",/x,7x\nOK,/ok\nbad,/b,-1\n",
     {},
     {},
     {"menu.csv: line 1, column 1 (caption): expected one line of text, found a line break or "
      "NUL character",
      "menu.csv: line 4, column 3 (level): expected a level, a whole number 0 or more, found "
      "\"-1\""}},
    {"WrongFieldCounts",
     "Home\nA,/a\nB,/b,1,extra\n",
     {},
     {},
     {"menu.csv: line 1, column 2 (link): expected a link after the caption, separated by \",\" "
      "(found in the first rows), found the end of the row",
      "menu.csv: line 3, column 4: expected at most three columns (caption, link, level) "
      "separated by \",\" (found in the first rows), found 4 columns with text"}},
    {"StrayQuotes",
     "ab\"c,/x\n\"ab\"c,/y\nok,/z\n",
     {},
     {},
     {"menu.csv: line 1, column 1 (caption): a quote inside a field that does not start with "
      "one; quote the whole field and write the quote twice (\"\")",
      "menu.csv: line 2, column 1 (caption): text after the closing quote of a field; a quote "
      "inside a quoted field is written twice (\"\")"}},
    {"UnclosedQuote",
     "A,/a\n\"B,/b\nC,/c\n",
     {},
     {},
     {"menu.csv: line 2, column 1 (caption): the quoted field opened on line 2 is never "
      "closed"}},
    {"NotUtf8",
     "Caf\xE9,/\n",
     {},
     {},
     {"menu.csv: line 1, column 1 (caption): expected UTF-8 text, found other bytes; save the "
      "file as UTF-8"}},
    {"BadLevel",
     "A,/a,one\n",
     {},
     {},
     {"menu.csv: line 1, column 3 (level): expected a level, a whole number 0 or more, found "
      "\"one\""}},
    {"NulInLink",
     std::string("A,/a\0b\n", 7),
     {},
     {},
     {"menu.csv: line 1, column 2 (link): expected one line of text, found a line break or NUL "
      "character"}},
    {"Empty", "", {}, {}, {}},
    // Separators: found in the first rows, quotes respected, or given.
    {"SemicolonsWithHeader",
     "caption;link;level\r\nFish, Chips;/f;0\r\nSub;/s;1\r\n",
     {{"Fish, Chips", "/f", 0}, {"Sub", "/s", 1}},
     {},
     {}},
    {"SemicolonsWithoutHeaderBesideCommasInCaptions",
     "Fish, Chips;/f\nA;/a\n\"B;C\";/b\n",
     {{"Fish, Chips", "/f", 0}, {"A", "/a", 0}, {"B;C", "/b", 0}},
     {},
     {}},
    {"CommasBesideSemicolonsInCaptions",
     "\"A; B\",/a,0\nC;D,/c,1\n",
     {{"A; B", "/a", 0}, {"C;D", "/c", 1}},
     {},
     {}},
    {"Tabs", "Home\t/\t0\nDocs\t/docs/\t1\n", {{"Home", "/", 0}, {"Docs", "/docs/", 1}}, {}, {}},
    {"GivenSemicolonOverADetectedComma", "A,B;/x\n", {{"A,B", "/x", 0}}, {}, {}, {';', true}},
    {"GivenSeparatorNamedInTheRefusal",
     "Home,/\n",
     {},
     {},
     {"menu.csv: line 1, column 2 (link): expected a link after the caption, separated by \";\" "
      "(as given), found the end of the row"},
     {';', true}},
    {"TrailingEmptyColumns",
     "caption,link,level,\r\nHome,/,0,\r\nDocs,/docs/,1,,\r\n",
     {{"Home", "/", 0}, {"Docs", "/docs/", 1}},
     {},
     {}},
    {"TextAfterEmptyColumnsIsRefused",
     "Home;/;0;;note\n",
     {},
     {},
     {"menu.csv: line 1, column 4: expected at most three columns (caption, link, level) "
      "separated by \";\" (found in the first rows), found 5 columns with text"}},
    // Levels counted from 1, as people number them.
    {"LevelsFromOneShiftedOnce",
     "Home,/,1\nDocs,/docs/,1\nInstall,/docs/install/,2\n",
     {{"Home", "/", 0}, {"Docs", "/docs/", 0}, {"Install", "/docs/install/", 1}},
     {"menu.csv: the levels count from 1"},
     {}},
    {"LevelsFromOneThenFolded",
     "A,/a,1\nB,/b,2\nC,/c,5\n",
     {{"A", "/a", 0}, {"B", "/b", 1}, {"C", "/c", 2}},
     {"the levels count from 1", "item 3 \"C\" is nested at level 4"},
     {}},
    {"AnEmptyLevelIsLevelZeroSoNothingShifts",
     "Home,/\nDocs,/docs/,1\n",
     {{"Home", "/", 0}, {"Docs", "/docs/", 1}},
     {},
     {}},
    // The formula guard spreadsheets use: one leading ' taken away before = + - @ tab CR (and
    // before a ' that stands before one), none elsewhere.
    {"FormulaGuardTakenAway",
     "'=SUM(A1),'+x\n'-1,'@a\n\"'\tTab\",''=y\n'Tis,/t\n",
     {{"=SUM(A1)", "+x", 0}, {"-1", "@a", 0}, {"\tTab", "'=y", 0}, {"'Tis", "/t", 0}},
     {},
     {}},
    {"FormulaGuardKeptWhenRaw", "'=SUM(A1),'+x\n", {{"'=SUM(A1)", "'+x", 0}}, {}, {}, {0, false}},
};

INSTANTIATE_TEST_SUITE_P(Rows, CsvMenuCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A wrong file can make each row bad, so the list of messages is cut off and ends in a count.
TEST(CsvMenu, ReportsAtMostFiftyBadRowsAndCountsTheRest) {
    std::string csv;
    // No row has a link, so 60 rows give 60 problems: 50 are written out and the other 10 are
    // summed up.
    for (int i = 0; i < 60; ++i) {
        csv += "only one field\n";
    }
    try {
        ReadCsvMenu(csv, "menu.csv");
        FAIL() << "read a menu";
    } catch (const ImportErrors& errors) {
        // 50 messages and the closing line make 51; asserted because the checks below index up to
        // 50.
        ASSERT_EQ(errors.problems().size(), 51u);
        EXPECT_EQ(errors.problems()[49],
                  "menu.csv: line 50, column 2 (link): expected a link after the caption, "
                  "separated by \",\" (found in the first rows), found the end of the row");
        EXPECT_EQ(errors.problems()[50], "menu.csv: 10 more bad rows");
    }
}

// What the writer quotes, by RFC 4180, and that every row ends in CR LF.
TEST(CsvMenu, WritesAHeaderAndQuotesWhatNeedsIt) {
    // One item for each rule: nothing to quote, a separator, quotes, blanks at an edge, and empty
    // fields.
    const std::vector<MenuItem> items{{"Home", "/", 0},
                                      {"Fish, Chips", "/f", 1},
                                      {"Say \"hi\"", "/q", 0},
                                      {" padded", "/p ", 0},
                                      {"", "", 0}};
    // Blanks at the start or end of a field cause quoting, as in "/p ", but blanks inside do not
    // by themselves. Empty fields are written bare, so the last row begins with two commas.
    EXPECT_EQ(WriteCsvMenu(items), "caption,link,level\r\n"
                                   "Home,/,0\r\n"
                                   "\"Fish, Chips\",/f,1\r\n"
                                   "\"Say \"\"hi\"\"\",/q,0\r\n"
                                   "\" padded\",\"/p \",0\r\n"
                                   ",,0\r\n");
}

// Cells a spreadsheet would run as formulas get a leading ' unless the writer is told not to;
// a ' before such a cell gets one more, so that reading takes exactly one away.
TEST(CsvMenu, GuardsFormulaCellsUnlessRaw) {
    // The last item must stay as it is: its caption starts with a ' before a plain letter, and the
    // - in its link is not at the start.
    const std::vector<MenuItem> items{{"=HYPERLINK(\"http://x\")", "+1", 0},
                                      {"-2", "@SUM(1)", 1},
                                      {"\tTab", "'=y", 0},
                                      {"'Tis", "a-b", 0}};
    // The guard is put in before quoting is decided. The tab cell therefore starts with a ' and
    // needs no quotes, while the first cell is quoted for the quotes within it.
    EXPECT_EQ(WriteCsvMenu(items), "caption,link,level\r\n"
                                   "\"'=HYPERLINK(\"\"http://x\"\")\",'+1,0\r\n"
                                   "'-2,'@SUM(1),1\r\n"
                                   "'\tTab,''=y,0\r\n"
                                   "'Tis,a-b,0\r\n");
    // Without the guard the tab stands at the edge of its field, so this time that cell is quoted.
    EXPECT_EQ(WriteCsvMenu(items, {0, false}), "caption,link,level\r\n"
                                               "\"=HYPERLINK(\"\"http://x\"\")\",+1,0\r\n"
                                               "-2,@SUM(1),1\r\n"
                                               "\"\tTab\",'=y,0\r\n"
                                               "'Tis,a-b,0\r\n");
    // The guarded '=y was written as ''=y; reading takes one ' away and leaves the original.
    EXPECT_EQ(ReadCsvMenu(WriteCsvMenu(items), "menu.csv").items, items);
    // Both directions need the same setting: text written raw but read with the guard would lose
    // the ' of '=y.
    EXPECT_EQ(ReadCsvMenu(WriteCsvMenu(items, {0, false}), "menu.csv", {0, false}).items, items);
}

// What needs quotes depends on the separator: with semicolons the comma in "Fish, Chips" is plain
// text, while "A;B" has to be quoted.
TEST(CsvMenu, WritesTheSeparatorItIsGiven) {
    const std::vector<MenuItem> items{{"Fish, Chips", "/f", 0}, {"A;B", "/a", 1}};
    EXPECT_EQ(WriteCsvMenu(items, {';', true}), "caption;link;level\r\n"
                                                "Fish, Chips;/f;0\r\n"
                                                "\"A;B\";/a;1\r\n");
    // Read without naming the separator, so the semicolon also has to be found from the written
    // text.
    EXPECT_EQ(ReadCsvMenu(WriteCsvMenu(items, {';', true}), "menu.csv").items, items);
}

// Files as spreadsheet programs save them, byte for byte: byte order marks, CR LF, quoted
// fields, semicolons, tabs, trailing empty columns, levels from 1, a guarded formula.
struct SpreadsheetCase {
    const char* file;
    std::vector<MenuItem> items;
    // How many warnings are expected; their text is not compared.
    std::size_t warnings;
};

// Names the file in a failure message.
void PrintTo(const SpreadsheetCase& c, std::ostream* os) {
    *os << c.file;
}

// Reads real files from disk, where CsvMenuCases takes its text from literals.
class SpreadsheetCsv : public ::testing::TestWithParam<SpreadsheetCase> {};

TEST_P(SpreadsheetCsv, ReadsTheSheetsRows) {
    const std::filesystem::path path =
        std::filesystem::path(LARKSPAN_SPREADSHEET_CSV_DIR) / GetParam().file;
    // Binary mode keeps the bytes as they are, so that CR LF reaches the reader on platforms whose
    // text mode would turn it into LF.
    std::ifstream in(path, std::ios::binary);
    // Stops with the path if the file cannot be opened; otherwise an empty text would be read and
    // the items would seem to be wrong.
    ASSERT_TRUE(in) << path;
    // The empty braces make a default iterator, which stands for the end of the stream, so the
    // whole file is read.
    const std::string csv{std::istreambuf_iterator<char>(in), {}};
    // No options are given, so the separator of each file, comma, semicolon or tab, has to be
    // found from its rows.
    const ImportedMenu menu = ReadCsvMenu(csv, GetParam().file);
    EXPECT_EQ(menu.items, GetParam().items);
    EXPECT_EQ(menu.warnings.size(), GetParam().warnings) << ::testing::PrintToString(menu.warnings);
}

// Only the semicolon file expects a warning. The expected items are what remains after unquoting,
// removing the guard and settling the levels, so "=1+1" stands here without a leading '.
INSTANTIATE_TEST_SUITE_P(
    Files, SpreadsheetCsv,
    ::testing::Values(
        SpreadsheetCase{"utf8-bom-comma-crlf.csv",
                        {{"Home", "/", 0},
                         {"Fish, Chips", "/menu/?a=1&b=2", 0},
                         {"Say \"hi\"", "/hi/", 1},
                         {"Caf\u00E9", "/caf\u00E9/", 1},
                         {"=1+1", "/sum/", 0}},
                        0},
        SpreadsheetCase{"utf8-bom-semicolon-crlf.csv",
                        {{"Home", "/", 0},
                         {"Docs, guides", "/docs/", 0},
                         {"Install; upgrade", "/docs/install/", 1},
                         {"Say \"hi\"", "/hi/", 1}},
                        1},
        SpreadsheetCase{"quoted-text-lf.csv",
                        {{"Home", "/", 0},
                         {"Products", "/products/", 0},
                         {"Laptops", "/products/laptops/", 1},
                         {"Contact, team", "/contact/", 0}},
                        0},
        SpreadsheetCase{"crlf-no-final-line-end.csv",
                        {{"Home", "/", 0}, {"About", "/about/", 0}, {"Team", "/about/team/", 1}},
                        0},
        SpreadsheetCase{
            "tab-separated-lf.tsv", {{"Home", "/", 0}, {"Fish, Chips; Peas", "/menu/", 1}}, 0}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in a test name, so dots and
        // hyphens are left out: quoted-text-lf.csv becomes quotedtextlfcsv. Two files that differ
        // only in such characters would get the same name, which is not allowed.
        std::string name;
        for (const char c : std::string(info.param.file)) {
            // The cast is needed because isalnum is undefined for negative values, which a plain
            // char can have.
            if (std::isalnum(static_cast<unsigned char>(c))) {
                name += c;
            }
        }
        return name;
    });

} // namespace
} // namespace larkspan
