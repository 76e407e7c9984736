/*
 * Checks the vertical menu generator on exact text at fixed positions, so a lost blank or an extra
 * line above a checked one makes a test fail. The tests hand GenerateVerticalMenu an item list and
 * settings, then read the head lines, the body lines or the whole page from its result. The plain
 * tests pin the default output and a few special inputs, while two parameterized suites vary one
 * thing at a time: the length of the list or a single settings field. Indexes into the line
 * vectors count from 0, but the line numbers in the field table count from 1.
 */
#include "generator/menu_generators.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace larkspan {
namespace {

using testing::Lettered;
using testing::ListOf;

// Holds what escaping or trimming would alter: blanks at both ends, quotes, angle brackets, an
// ampersand and a two-byte UTF-8 character.
const std::string kMarker = " <i title=\"q\">A&B \xC3\xBC</i> ";

TEST(VerticalMenuTest, DefaultHeadCodeParticulars) {
    const Lines head = GenerateVerticalMenu(MenuItemList(), {}).headCode;
    // Asserted rather than expected, because the checks below index up to head[70], the last of
    // the 71 lines.
    ASSERT_EQ(head.size(), 71u);
    EXPECT_EQ(head[3], "#v_mnu_01 ul {");
    EXPECT_EQ(head[12], "\t}");
    EXPECT_EQ(head[14], "#v_mnu_01 {");
    EXPECT_EQ(head[42], "\t}");
    EXPECT_EQ(head[43], "#v_mnu_01 .notopbrdr0xNone {"); // no empty line before it
    EXPECT_EQ(head[62], "\tbackground:  #008000;");      // two blanks
    EXPECT_EQ(head[67], "\t}");
    EXPECT_EQ(head[68], "");
    EXPECT_EQ(head[69], "");
    EXPECT_EQ(head[70], "</style>");
}

TEST(VerticalMenuTest, DefaultBodyCodeForTheStartList) {
    const Lines body = GenerateVerticalMenu(MenuItemList(), {}).bodyCode;
    const Lines expected = {
        "<div id=\"v_mnu_01\"> ",
        "<ul> ",
        "<li><a href=\"/\" class=\"notopbrdr0xNone\">Home</a></li>",
        "</ul>",
        "</div>",
    };
    EXPECT_EQ(body, expected);
}

TEST(VerticalMenuTest, EmptyListGivesMenuWithoutEntriesAndTheSameHead) {
    const GeneratedCode empty = GenerateVerticalMenu(Lettered(0), {});
    const Lines expected = {"<div id=\"v_mnu_01\"> ", "<ul> ", "</ul>", "</div>"};
    EXPECT_EQ(empty.bodyCode, expected);
    // The styles must not depend on the entries, so no entry and three entries give the same head.
    EXPECT_EQ(empty.headCode, GenerateVerticalMenu(Lettered(3), {}).headCode);
    // The page has 12 lines besides the 71 of the head and the 4 of the body: 71 + 4 + 12 = 87.
    EXPECT_EQ(empty.page.size(), 87u);
}

// The parameter is the number of entries in the list.
class VerticalLastItemTest : public ::testing::TestWithParam<int> {};

// Only the last entry loses its separator, whatever the length of the list.
TEST_P(VerticalLastItemTest, OnlyTheLastItemCarriesTheNoSeparatorClass) {
    const int n = GetParam();
    const GeneratedCode code = GenerateVerticalMenu(Lettered(n), {});
    // Two opening lines, one line per entry and two closing lines: 7 entries give 11 body lines
    // and a page of 94.
    ASSERT_EQ(code.bodyCode.size(), static_cast<std::size_t>(n) + 4);
    EXPECT_EQ(code.page.size(), static_cast<std::size_t>(87 + n));
    for (int p = 0; p < n; ++p) {
        // Entry p is named by its letter, so p = 2 is caption C with link /c. This has to agree
        // with what Lettered builds.
        const std::string caption(1, static_cast<char>('A' + p));
        const std::string link = "/" + std::string(1, static_cast<char>('a' + p));
        const std::string expected =
            p == n - 1
                ? "<li><a href=\"" + link + "\" class=\"notopbrdr0xNone\">" + caption + "</a></li>"
                : "<li><a href=\"" + link + "\">" + caption + "</a></li>";
        // The + 2 skips the div and ul lines that stand before the first entry.
        EXPECT_EQ(code.bodyCode[static_cast<std::size_t>(p) + 2], expected);
    }
    EXPECT_EQ(code.bodyCode[static_cast<std::size_t>(n) + 2], "</ul>");
}

// With length 1 the first entry is also the last one; the other lengths have entries that keep
// their separator.
INSTANTIATE_TEST_SUITE_P(Lengths, VerticalLastItemTest, ::testing::Values(1, 2, 3, 7));

// The quotes and the ampersand of the link come out unchanged inside the attribute. The second
// entry has neither caption nor link and still gets its line, with the class of the last entry.
TEST(VerticalMenuTest, ItemTextIsInsertedVerbatim) {
    const MenuItemList list = ListOf({{kMarker, "a b&c=\"d\""}, {"", ""}});
    const Lines body = GenerateVerticalMenu(list, {}).bodyCode;
    EXPECT_EQ(body[2], "<li><a href=\"a b&c=\"d\"\">" + kMarker + "</a></li>");
    EXPECT_EQ(body[3], "<li><a href=\"\" class=\"notopbrdr0xNone\"></a></li>");
}

using FieldCase = larkspan::testing::FieldCase<VerticalMenuSettings>;

class VerticalFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(VerticalFieldTest, ValueLandsVerbatimOnItsLinesOnly) {
    ExpectValueOnItsLinesOnly(GetParam(), kMarker, GenerateVerticalMenu);
}

using S = VerticalMenuSettings;
// Each row gives a field's name, its member and the head lines its value must reach, with @
// standing for the value. Lines count from 1, so {4, ...} is head[3]. One field can fill several
// lines, as borderColor does for the four sides. A line added to the styles shifts the numbers of
// the rows after it and the indexes used in the other tests.
INSTANTIATE_TEST_SUITE_P(
    Fields, VerticalFieldTest,
    ::testing::Values(
        FieldCase{"className",
                  &S::className,
                  {{4, "#@ ul {"},
                   {15, "#@ {"},
                   {32, "#@ li a {"},
                   {44, "#@ .notopbrdr0xNone {"},
                   {51, "#@ li a:link, #@ li a:visited {"},
                   {61, "#@ li a:hover {"}}},
        FieldCase{"fontFamily", &S::fontFamily, {{8, "\tfont-family: @;"}}},
        FieldCase{"fontSize", &S::fontSize, {{9, "\tfont-size: @;"}}},
        FieldCase{"fontStyle", &S::fontStyle, {{10, "\tfont-style: @;"}}},
        FieldCase{"fontWeight", &S::fontWeight, {{11, "\tfont-weight: @;"}}},
        FieldCase{"width", &S::width, {{16, "\twidth: @;"}}},
        FieldCase{"borderTopWidth", &S::borderTopWidth, {{18, "\tborder-top-width: @;"}}},
        FieldCase{"borderRightWidth", &S::borderRightWidth, {{19, "\tborder-right-width: @;"}}},
        FieldCase{"borderBottomWidth", &S::borderBottomWidth, {{20, "\tborder-bottom-width: @;"}}},
        FieldCase{"borderLeftWidth", &S::borderLeftWidth, {{21, "\tborder-left-width: @;"}}},
        FieldCase{"borderColor",
                  &S::borderColor,
                  {{26, "\tborder-top-color: @;"},
                   {27, "\tborder-right-color: @;"},
                   {28, "\tborder-bottom-color: @;"},
                   {29, "\tborder-left-color: @;"}}},
        FieldCase{"separatorColor", &S::separatorColor, {{42, "\tborder-bottom-color: @;"}}},
        FieldCase{"textColor", &S::textColor, {{52, "\tcolor: @;"}}},
        FieldCase{"backgroundColor", &S::backgroundColor, {{54, "\tbackground-color: @;"}}},
        FieldCase{"padding",
                  &S::padding,
                  {{55, "\tpadding-top: @;"},
                   {57, "\tpadding-bottom: @;"},
                   {64, "\tpadding-top: @;"},
                   {66, "\tpadding-bottom: @;"}}},
        FieldCase{"activeTextColor", &S::activeTextColor, {{62, "\tcolor: @;"}}},
        FieldCase{"activeBackgroundColor", &S::activeBackgroundColor, {{63, "\tbackground:  @;"}}}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

// The blank in the name stays, since the id is the setting's text as given.
TEST(VerticalMenuTest, ClassNameIsUsedAsTheDivId) {
    VerticalMenuSettings settings;
    settings.className = "side nav";
    EXPECT_EQ(GenerateVerticalMenu(MenuItemList(), settings).bodyCode[0], "<div id=\"side nav\"> ");
}

TEST(VerticalMenuTest, EmptyPaddingLeavesBothLinkRulesWithoutValue) {
    VerticalMenuSettings settings;
    settings.padding = "";
    const Lines head = GenerateVerticalMenu(MenuItemList(), settings).headCode;
    EXPECT_EQ(head[54], "\tpadding-top: ;");
    EXPECT_EQ(head[56], "\tpadding-bottom: ;");
    EXPECT_EQ(head[63], "\tpadding-top: ;");
    EXPECT_EQ(head[65], "\tpadding-bottom: ;");
}

} // namespace
} // namespace larkspan
