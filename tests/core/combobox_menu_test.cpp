/*
 * Checks the code generated for a combo box menu line by line: the style and script in the head,
 * the select element in the body, and the size of the whole page. Fixed cases pin the default
 * output, and two parameterized suites vary the selected item and one settings field at a time.
 * Item text and field values are expected to reach the output unchanged.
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

// Markup, an entity, single quotes, multi-byte UTF-8 and outer spaces in one string: escaping,
// trimming or re-encoding would alter it and fail the comparison.
const std::string kMarker = " <u data-x='1'>Q&amp;A \xE6\x97\xA5</u> ";
const char* const kSelectLine =
    R"x(<select name="DropMenu1" onChange="HDD_Menu('parent',this)" class="cb_mnu_01"> )x";

TEST(ComboBoxMenuTest, DefaultHeadCodeHoldsStyleThenScript) {
    const Lines head = GenerateComboBoxMenu(MenuItemList(), {}).headCode;
    ASSERT_EQ(head.size(), 23u);
    EXPECT_EQ(head[3], ".cb_mnu_01{");
    EXPECT_EQ(head[4], "\twidth: 200px;");
    EXPECT_EQ(head[12], "}");
    EXPECT_EQ(head[14], "</style>");
    EXPECT_EQ(head[15], "");
    EXPECT_EQ(head[16], R"(<script language="JavaScript" type="text/JavaScript">)");
    // The adjacent literals join into one expected line, so the whole statement must stay on a
    // single output line.
    EXPECT_EQ(head[18], "function HDD_Menu(targetpage,selected){");
    EXPECT_EQ(head[19], R"(if (selected.options[selected.selectedIndex].value!=""){  )"
                        R"(eval(targetpage+".location='"+selected.options[selected.)"
                        R"(selectedIndex].value+"'");)");
    EXPECT_EQ(head[20], "}}");
    EXPECT_EQ(head[22], "</script>");
}

TEST(ComboBoxMenuTest, DefaultBodyCodeForTheStartList) {
    const Lines body = GenerateComboBoxMenu(MenuItemList(), {}).bodyCode;
    const Lines expected = {kSelectLine, R"(<option value="/" >Home</option>)", "</select>"};
    EXPECT_EQ(body, expected);
}

TEST(ComboBoxMenuTest, FirstItemSelectedGivesTheSelectedOption) {
    ComboBoxMenuSettings settings;
    // Selection counts from 1, so 1 marks the first option. That option is body[1], because
    // body[0] is the select line.
    settings.selectedItem = 1;
    EXPECT_EQ(GenerateComboBoxMenu(MenuItemList(), settings).bodyCode[1],
              R"(<option value="/" selected >Home</option>)");
}

TEST(ComboBoxMenuTest, EmptyListGivesSelectWithoutOptionsAndTheSameHead) {
    const GeneratedCode empty = GenerateComboBoxMenu(Lettered(0), {});
    EXPECT_EQ(empty.bodyCode, (Lines{kSelectLine, "</select>"}));
    // The head does not depend on the items: an empty list and three items give identical lines.
    EXPECT_EQ(empty.headCode, GenerateComboBoxMenu(Lettered(3), {}).headCode);
    EXPECT_EQ(empty.page.size(), 37u);
    // Each item adds exactly one line to the page: 37 without items, plus 5, is 42.
    EXPECT_EQ(GenerateComboBoxMenu(Lettered(5), {}).page.size(), 42u);
}

TEST(ComboBoxMenuTest, ItemTextIsInsertedVerbatim) {
    const MenuItemList list = ListOf({{kMarker, "x.html?a=1&b=\"2\""}, {"", ""}});
    const Lines body = GenerateComboBoxMenu(list, {}).bodyCode;
    // The quotes inside the link are expected unescaped, even within the attribute.
    EXPECT_EQ(body[1], "<option value=\"x.html?a=1&b=\"2\"\" >" + kMarker + "</option>");
    EXPECT_EQ(body[2], "<option value=\"\" ></option>");
}

struct SelectedCase {
    SelectedItemIndex selectedItem;
    // Zero-based position of the marked option, or empty when no option is marked.
    std::optional<int> markedPosition;
};

class ComboBoxSelectedItemTest : public ::testing::TestWithParam<SelectedCase> {};

TEST_P(ComboBoxSelectedItemTest, MarksOnlyTheNamedOption) {
    ComboBoxMenuSettings settings;
    settings.selectedItem = GetParam().selectedItem;
    const Lines body = GenerateComboBoxMenu(Lettered(3), settings).bodyCode;
    // Three options plus the opening and closing select lines.
    ASSERT_EQ(body.size(), 5u);
    for (int p = 0; p < 3; ++p) {
        const std::string caption(1, static_cast<char>('A' + p));
        const std::string link = "/" + std::string(1, static_cast<char>('a' + p));
        // An empty optional never equals p, so those cases expect all three options unmarked.
        const std::string marker = GetParam().markedPosition == p ? "\" selected >" : "\" >";
        EXPECT_EQ(body[static_cast<std::size_t>(p) + 1],
                  "<option value=\"" + link + marker + caption + "</option>");
    }
}

// With three items, 1 and 3 mark the first and last positions, 0 and 2. The values 0, 4 and -1
// name no item, so nothing is marked and nothing fails.
INSTANTIATE_TEST_SUITE_P(Indices, ComboBoxSelectedItemTest,
                         ::testing::Values(SelectedCase{0, std::nullopt}, SelectedCase{1, 0},
                                           SelectedCase{3, 2}, SelectedCase{4, std::nullopt},
                                           SelectedCase{-1, std::nullopt}));

using FieldCase = larkspan::testing::FieldCase<ComboBoxMenuSettings>;

class ComboBoxFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ComboBoxFieldTest, ValueLandsVerbatimOnItsLinesOnly) {
    ExpectValueOnItsLinesOnly(GetParam(), kMarker, GenerateComboBoxMenu);
}

using S = ComboBoxMenuSettings;
INSTANTIATE_TEST_SUITE_P(
    Fields, ComboBoxFieldTest,
    ::testing::Values(FieldCase{"className", &S::className, {{4, ".@{"}}},
                      FieldCase{"width", &S::width, {{5, "\twidth: @;"}}},
                      FieldCase{"fontFamily", &S::fontFamily, {{6, "\tfont-family: @;"}}},
                      FieldCase{"fontSize", &S::fontSize, {{7, "\tfont-size: @;"}}},
                      FieldCase{"fontWeight", &S::fontWeight, {{8, "\tfont-weight: @;"}}},
                      FieldCase{"fontStyle", &S::fontStyle, {{9, "\tfont-style: @;"}}},
                      FieldCase{"backgroundColor", &S::backgroundColor, {{11, "\tbackground: @;"}}},
                      FieldCase{"textColor", &S::textColor, {{12, "\tcolor: @;"}}}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

// The class name is used twice, in the style rule and on the select element. An empty name must
// stay empty in both places and not fall back to the default.
TEST(ComboBoxMenuTest, ClassNameReachesTheSelectLineVerbatim) {
    ComboBoxMenuSettings settings;
    settings.className = "";
    const GeneratedCode code = GenerateComboBoxMenu(MenuItemList(), settings);
    EXPECT_EQ(code.headCode[3], ".{");
    EXPECT_EQ(code.bodyCode[0],
              R"x(<select name="DropMenu1" onChange="HDD_Menu('parent',this)" class=""> )x");
}

} // namespace
} // namespace larkspan
