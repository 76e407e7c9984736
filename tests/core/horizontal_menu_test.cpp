/*
 * Checks the head and body code that GenerateHorizontalMenu builds from an item list and a
 * settings object, comparing single lines or whole line lists with text written out here. Tests
 * that index into headCode or bodyCode count from 0, while the field table further down counts
 * head lines from 1. The body is two opening lines, one line per item and two closing lines, so
 * the item at position p stands at bodyCode[p + 2].
 */
#include "generator/menu_generators.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace larkspan {
namespace {

using testing::Lettered;
using testing::ListOf;

// A value that needs no escaping but would be spoiled by any: quotes, markup, an ampersand,
// blanks at both ends and UTF-8.
const std::string kMarker = " <b class=\"x\">R&D \xE2\x98\x85</b> ";

// The size is asserted first because the indexed reads after it, up to head[57], need all 58
// entries. The missing tabs and the missing semicolon are part of the expected output, so tidying
// them in the generator fails here.
TEST(HorizontalMenuTest, DefaultHeadCodeParticulars) {
    const Lines head = GenerateHorizontalMenu(MenuItemList(), {}).headCode;
    ASSERT_EQ(head.size(), 58u);
    EXPECT_EQ(head[0], "");
    EXPECT_EQ(head[1], "<style type=\"text/css\">");
    EXPECT_EQ(head[3], ".h_mnu_01{");
    EXPECT_EQ(head[28], "\tborder-bottom-color: #000000;");
    EXPECT_EQ(head[29], "\tborder-left-color: #000000"); // no ";"
    EXPECT_EQ(head[33], "display: inline;");             // no tab
    EXPECT_EQ(head[47], "color: #FFFFFF;");              // no tab
    EXPECT_EQ(head[50], ".h_mnu_01 ul li a:hover, .h_mnu_01 ul li .selected{");
    EXPECT_EQ(head[51], "\tcolor: #FFFF00 !important;");
    EXPECT_EQ(head[57], "</style>");
}

// A default MenuItemList already holds the Home item, which is why one entry line is expected. The
// blanks after the div and ul tags belong to the expected text.
TEST(HorizontalMenuTest, DefaultBodyCodeForTheStartList) {
    const Lines body = GenerateHorizontalMenu(MenuItemList(), {}).bodyCode;
    const Lines expected = {
        "<div class=\"h_mnu_01\"> ", "<ul> ", "<li><a href=\"/\">Home</a></li>", "</ul>", "</div>",
    };
    EXPECT_EQ(body, expected);
}

// The head must not depend on the items, so no items and three items have to give the same
// headCode. The page then has 74 lines: 58 of head, 4 of body and 12 that AssemblePage puts around
// them.
TEST(HorizontalMenuTest, EmptyListGivesMenuWithoutEntriesAndTheSameHead) {
    const GeneratedCode empty = GenerateHorizontalMenu(Lettered(0), {});
    const Lines expected = {"<div class=\"h_mnu_01\"> ", "<ul> ", "</ul>", "</div>"};
    EXPECT_EQ(empty.bodyCode, expected);
    EXPECT_EQ(empty.headCode, GenerateHorizontalMenu(Lettered(3), {}).headCode);
    EXPECT_EQ(empty.page.size(), 74u);
}

TEST(HorizontalMenuTest, OneLinePerItemInListOrderAndPageOf74PlusN) {
    const GeneratedCode code = GenerateHorizontalMenu(Lettered(3), {});
    ASSERT_EQ(code.bodyCode.size(), 7u);
    EXPECT_EQ(code.bodyCode[2], "<li><a href=\"/a\">A</a></li>");
    EXPECT_EQ(code.bodyCode[3], "<li><a href=\"/b\">B</a></li>");
    EXPECT_EQ(code.bodyCode[4], "<li><a href=\"/c\">C</a></li>");
    EXPECT_EQ(code.headCode.size(), 58u);
    EXPECT_EQ(code.page, AssemblePage(code.headCode, code.bodyCode));
    // Three items give 7 body lines, so the page has 58 + 7 + 12 = 77.
    EXPECT_EQ(code.page.size(), 77u);
}

// An item with an empty caption and an empty link is not skipped: it still takes its own line, so
// later items keep their places.
TEST(HorizontalMenuTest, ItemTextIsInsertedVerbatim) {
    const MenuItemList list =
        ListOf({{kMarker, "/search?q=a&b=\"c\" "}, {"", ""}, {"Caf\xC3\xA9", "caf\xC3\xA9.html"}});
    const Lines body = GenerateHorizontalMenu(list, {}).bodyCode;
    EXPECT_EQ(body[2], "<li><a href=\"/search?q=a&b=\"c\" \">" + kMarker + "</a></li>");
    EXPECT_EQ(body[3], "<li><a href=\"\"></a></li>");
    EXPECT_EQ(body[4], "<li><a href=\"caf\xC3\xA9.html\">Caf\xC3\xA9</a></li>");
}

// selectedItem counts from 1 but markedPosition from 0, and nullopt means that no line may carry
// the class.
struct SelectedCase {
    SelectedItemIndex selectedItem;
    std::optional<int> markedPosition;
};

class HorizontalSelectedItemTest : public ::testing::TestWithParam<SelectedCase> {};

TEST_P(HorizontalSelectedItemTest, MarksOnlyTheNamedItem) {
    HorizontalMenuSettings settings;
    settings.selectedItem = GetParam().selectedItem;
    const Lines body = GenerateHorizontalMenu(Lettered(3), settings).bodyCode;
    ASSERT_EQ(body.size(), 7u);
    for (int p = 0; p < 3; ++p) {
        const std::string caption(1, static_cast<char>('A' + p));
        const std::string link = "/" + std::string(1, static_cast<char>('a' + p));
        // An empty markedPosition compares unequal to every p, so in those cases all three lines
        // are expected without the class. For p = 1 the caption is "B" and the link "/b".
        const std::string expected =
            GetParam().markedPosition == p
                ? "<li><a href=\"" + link + "\" class=\"selected\">" + caption + "</a></li>"
                : "<li><a href=\"" + link + "\">" + caption + "</a></li>";
        EXPECT_EQ(body[static_cast<std::size_t>(p) + 2], expected);
    }
}

// With three items, 1 to 3 mark positions 0 to 2, while 0, the first value past the end and a
// negative value mark nothing.
INSTANTIATE_TEST_SUITE_P(Indices, HorizontalSelectedItemTest,
                         ::testing::Values(SelectedCase{0, std::nullopt}, SelectedCase{1, 0},
                                           SelectedCase{2, 1}, SelectedCase{3, 2},
                                           SelectedCase{4, std::nullopt},
                                           SelectedCase{-2, std::nullopt}));

using FieldCase = larkspan::testing::FieldCase<HorizontalMenuSettings>;

class HorizontalFieldTest : public ::testing::TestWithParam<FieldCase> {};

// Each field reaches exactly its own head lines, verbatim, and no other line changes.
TEST_P(HorizontalFieldTest, ValueLandsVerbatimOnItsLinesOnly) {
    ExpectValueOnItsLinesOnly(GetParam(), kMarker, GenerateHorizontalMenu);
}

using S = HorizontalMenuSettings;
INSTANTIATE_TEST_SUITE_P(
    Fields, HorizontalFieldTest,
    ::testing::Values(
        FieldCase{"className",
                  &S::className,
                  {{4, ".@{"},
                   {13, ".@ ul{"},
                   {33, ".@ ul li{"},
                   {37, ".@ ul li a{"},
                   {47, ".@ ul li a:visited{"},
                   {51, ".@ ul li a:hover, .@ ul li .selected{"}}},
        FieldCase{"fontFamily", &S::fontFamily, {{6, "\tfont-family: @;"}}},
        FieldCase{"fontSize", &S::fontSize, {{7, "\tfont-size: @;"}}},
        FieldCase{"fontWeight", &S::fontWeight, {{8, "\tfont-weight: @;"}}},
        FieldCase{"fontStyle", &S::fontStyle, {{9, "\tfont-style: @;"}}},
        FieldCase{"backgroundColor", &S::backgroundColor, {{18, "\tbackground: @;"}}},
        FieldCase{"borderTopWidth", &S::borderTopWidth, {{19, "\tborder-top-width: @;"}}},
        FieldCase{"borderRightWidth", &S::borderRightWidth, {{20, "\tborder-right-width: @;"}}},
        FieldCase{"borderBottomWidth", &S::borderBottomWidth, {{21, "\tborder-bottom-width: @;"}}},
        FieldCase{"borderLeftWidth", &S::borderLeftWidth, {{22, "\tborder-left-width: @;"}}},
        FieldCase{"borderColor",
                  &S::borderColor,
                  {{27, "\tborder-top-color: @;"},
                   {28, "\tborder-right-color: @;"},
                   {29, "\tborder-bottom-color: @;"},
                   {30, "\tborder-left-color: @"}}},
        FieldCase{"textColor", &S::textColor, {{39, "\tcolor: @;"}, {48, "color: @;"}}},
        FieldCase{"separatorColor", &S::separatorColor, {{44, "\tborder-right-color: @;"}}},
        FieldCase{"activeTextColor", &S::activeTextColor, {{52, "\tcolor: @ !important;"}}},
        FieldCase{"activeBackgroundColor", &S::activeBackgroundColor, {{55, "\tbackground: @;"}}}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

// The field table lists head lines only; className is also written into the first body line, which
// is checked here.
TEST(HorizontalMenuTest, ClassNameReachesTheDivLineVerbatim) {
    HorizontalMenuSettings settings;
    settings.className = "my menu \"x\"";
    EXPECT_EQ(GenerateHorizontalMenu(MenuItemList(), settings).bodyCode[0],
              "<div class=\"my menu \"x\"\"> ");
}

// An empty setting is taken as it is and does not fall back to the default. Its lines stay in the
// output, so the indices 3, 17 and 50 still hold.
TEST(HorizontalMenuTest, EmptyFieldsLeaveOnlyTheFixedText) {
    HorizontalMenuSettings settings;
    settings.className = "";
    settings.backgroundColor = "";
    const GeneratedCode code = GenerateHorizontalMenu(MenuItemList(), settings);
    EXPECT_EQ(code.headCode[3], ".{");
    EXPECT_EQ(code.headCode[50], ". ul li a:hover, . ul li .selected{");
    EXPECT_EQ(code.headCode[17], "\tbackground: ;");
    EXPECT_EQ(code.bodyCode[0], "<div class=\"\"> ");
}

} // namespace
} // namespace larkspan
