// CheckMenu: which values it warns about, which it leaves alone, and what a warning names.

#include "generator/page_checks.h"
#include "generator/template_registry.h"
#include "model/error.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkspan {
namespace {

struct CheckCase {
    std::string name;
    std::string templateId;
    std::vector<MenuItem> items;
    // Field name -> value; the other fields keep their defaults.
    std::vector<std::pair<std::string, std::string>> fields;
    // The warnings' item numbers and field names, in order, each with a text its message holds;
    // empty when nothing is risky.
    struct Expected {
        int item;
        std::string field;
        std::string says;
    };
    std::vector<Expected> expected;
};

void PrintTo(const CheckCase& row, std::ostream* os) {
    *os << row.name;
}

class CheckMenuTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckMenuTest, WarnsOncePerRiskyValue) {
    const CheckCase& row = GetParam();
    const MenuTemplate& menuTemplate = *FindTemplate(row.templateId);
    FieldValues values = menuTemplate.defaults();
    for (const auto& [name, value] : row.fields) {
        values[*menuTemplate.fieldIndex(name)] = value;
    }
    const auto warnings = CheckMenu(menuTemplate, MenuItemList(row.items), values);
    ASSERT_EQ(warnings.size(), row.expected.size()) << [&] {
        std::string all;
        for (const auto& warning : warnings) {
            all += warning.message + "\n";
        }
        return all;
    }();
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        EXPECT_EQ(warnings[i].item, row.expected[i].item) << warnings[i].message;
        EXPECT_EQ(warnings[i].field, row.expected[i].field) << warnings[i].message;
        EXPECT_NE(warnings[i].message.find(row.expected[i].says), std::string::npos)
            << warnings[i].message << "\nwanted: " << row.expected[i].says;
    }
}

std::vector<MenuItem> Home(std::string caption, std::string link) {
    return {{"Home", "/"}, {std::move(caption), std::move(link)}};
}

CheckCase LinkCase(std::string name, std::string link, std::string says) {
    const bool warns = !says.empty();
    return {std::move(name),
            "combobox",
            Home("About", std::move(link)),
            {},
            warns ? std::vector<CheckCase::Expected>{{2, "", std::move(says)}}
                  : std::vector<CheckCase::Expected>{}};
}

CheckCase CaptionCase(std::string name, std::string caption, std::string says) {
    const bool warns = !says.empty();
    return {std::move(name),
            "horizontal",
            Home(std::move(caption), "/about"),
            {},
            warns ? std::vector<CheckCase::Expected>{{2, "", std::move(says)}}
                  : std::vector<CheckCase::Expected>{}};
}

CheckCase FieldCase(std::string name, std::string field, std::string value, std::string says) {
    const bool warns = !says.empty();
    std::string fieldName = field;
    return {std::move(name),
            "vertical",
            Home("About", "/about"),
            {{std::move(field), std::move(value)}},
            warns ? std::vector<CheckCase::Expected>{{0, std::move(fieldName), std::move(says)}}
                  : std::vector<CheckCase::Expected>{}};
}

INSTANTIATE_TEST_SUITE_P(
    Links, CheckMenuTest,
    ::testing::Values(
        LinkCase("Plain", "/about/index.html?a=1#top", ""),
        LinkCase("SingleQuote", "/o'neil", "holds ', which ends the address in the drop-down"),
        LinkCase("DoubleQuote", "/a\"b", "holds \", which ends the link's attribute"),
        LinkCase("Backslash", "\\\\server\\share", "holds \\, which the drop-down menu's script"),
        LinkCase("LessThan", "/a<b", "holds <"),
        LinkCase("BareAmpersand", "/a?x=1&y=2", "holds & that starts no character reference"),
        LinkCase("AmpersandAtTheEnd", "/a&", "holds & that starts no character reference"),
        LinkCase("UnfinishedReference", "/a?x=1&amp", "holds & that starts no character"),
        LinkCase("EmptyNumericReference", "/a&#;", "holds & that starts no character"),
        LinkCase("EscapedAmpersand", "/a?x=1&amp;y=2", ""),
        LinkCase("DecimalReference", "/a&#123;b", ""),
        LinkCase("HexReference", "/a&#x1F;b&#X1f;", ""),
        LinkCase("JavaScript", "javascript:alert(1)", "starts with \"javascript:\""),
        LinkCase("JavaScriptAnyCase", "JaVaScRiPt:void(0)", "starts with \"javascript:\""),
        LinkCase("JavaScriptAfterBlanks", " \x01\x1F javascript:go()",
                 "starts with \"javascript:\""),
        LinkCase("JavaScriptWithTabsAndBreaks", "jav\ta\nscr\ript:go()",
                 "starts with \"javascript:\""),
        LinkCase("VbScript", "vbscript:msgbox", "starts with \"vbscript:\""),
        LinkCase("Data", "DATA:text/html;base64,PHNjcmlwdD4=", "starts with \"data:\""),
        LinkCase("SchemeWordInAPath", "/javascript:go", ""),
        LinkCase("SchemeWordWithoutColon", "javascript", ""),
        LinkCase("SchemeWordLater", "https://example.org/?u=javascript:x", ""),
        LinkCase("MailTo", "mailto:someone@example.org", ""),
        CheckCase{"SeveralProblemsMakeOneWarning",
                  "combobox",
                  Home("About", "javascript:alert('x')"),
                  {},
                  {{2, "",
                    "starts with \"javascript:\", so following it runs the code it holds "
                    "instead of opening a page; holds ', which ends"}}}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Captions, CheckMenuTest,
    ::testing::Values(
        CaptionCase("Plain", "About us", ""), CaptionCase("Apostrophe", "Rock 'n' roll", ""),
        CaptionCase("Quotes", "The \"best\" menu", ""), CaptionCase("Backslash", "a\\b", ""),
        CaptionCase("Entity", "Fish &amp; Chips &#169; &#xA9;", ""),
        CaptionCase("Tag", "<b>About</b>", "the caption holds <, which starts a tag"),
        CaptionCase("ClosingScript", "x</script>", "the caption holds <"),
        CaptionCase("BareAmpersand", "Fish & Chips", "the caption holds & that starts no"),
        CheckCase{"CaptionAndLinkMakeOneWarning",
                  "vertical",
                  Home("<i>", "/a\"b"),
                  {},
                  {{2, "",
                    "item 2 (\"<i>\"): the caption holds <, which starts a tag, so the "
                    "browser reads what follows as markup rather than showing it (write "
                    "&lt; instead); the link \"/a\"b\" holds \", which ends the link's "
                    "attribute"}}}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Fields, CheckMenuTest,
    ::testing::Values(
        FieldCase("QuotedFontNames", "fontFamily", "\"Times New Roman\", 'Georgia', serif", ""),
        FieldCase("ClosingStyle", "fontFamily", "Arial</style><script>alert(1)</script>",
                  "field \"fontFamily\" (\"Arial</style><script>alert(1)</script>\") holds "
                  "</style, which ends the page's style block there"),
        FieldCase("ClosingStyleAnyCase", "width", "1px</STYLE >", "holds </STYLE, which ends"),
        FieldCase("ClosingScript", "padding", "0</sCrIpT>", "holds </sCrIpT, which ends"),
        FieldCase("LessThan", "width", "1px<2px", "holds <, which an XHTML page may not hold"),
        FieldCase("UnmatchedDoubleQuote", "fontFamily", "\"Times New Roman, serif",
                  "holds an unmatched \", which starts a CSS string"),
        FieldCase("UnmatchedSingleQuote", "fontFamily", "Times'", "holds an unmatched '"),
        FieldCase("Backslash", "backgroundColor", "\\23 fff",
                  "holds \\, which CSS reads as an escape"),
        FieldCase("BareAmpersand", "fontFamily", "A&B",
                  "holds & that starts no character reference"),
        FieldCase("ClassName", "className", "v_mnu-01", ""),
        FieldCase("ClassNameWithLeadingHyphen", "className", "-menu", ""),
        FieldCase("ClassNameCustomProperty", "className", "--menu", ""),
        FieldCase("ClassNameUnderscore", "className", "_1", ""),
        FieldCase("ClassNameNonAscii", "className", "men\xC3\xBC", ""),
        FieldCase("ClassNameWithBlank", "className", "top nav",
                  "field \"className\" (\"top nav\") is not one CSS class name"),
        FieldCase("ClassNameEmpty", "className", "", "is not one CSS class name"),
        FieldCase("ClassNameStartingWithADigit", "className", "1menu", "is not one CSS class name"),
        FieldCase("ClassNameHyphenDigit", "className", "-1menu", "is not one CSS class name"),
        FieldCase("ClassNameWithQuote", "className", "a\"b", "is not one CSS class name"),
        FieldCase("ClassNameWithDot", "className", "a.b", "is not one CSS class name"),
        FieldCase("ClassNameClosingStyle", "className", "x{}</style>",
                  "is not one CSS class name")),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Menus, CheckMenuTest,
    ::testing::Values(
        CheckCase{"StartListHorizontal", "horizontal", {{"Home", "/"}}, {}, {}},
        CheckCase{"StartListVertical", "vertical", {{"Home", "/"}}, {}, {}},
        CheckCase{"StartListComboBox", "combobox", {{"Home", "/"}}, {}, {}},
        CheckCase{"EmptyList",
                  "combobox",
                  {},
                  {},
                  {{0, "", "the item list is empty, so the browser shows a menu without entries"}}},
        CheckCase{"ItemsInListOrderThenFieldsInFieldOrder",
                  "horizontal",
                  {{"A", "/a"}, {"B", "/b'"}, {"C", "/c"}, {"D&", "/d"}},
                  {{"className", "a b"}, {"fontFamily", "</style>"}},
                  {{2, "", "item 2 (\"B\"): the link \"/b'\" holds '"},
                   {4, "", "item 4 (\"D&\"): the caption holds &"},
                   {0, "fontFamily", "field \"fontFamily\""},
                   {0, "className", "field \"className\""}}},
        CheckCase{"LongValuesAreQuotedShort",
                  "vertical",
                  {{std::string(5000, 'c'), std::string(5000, '"')}},
                  {},
                  {{1, "", std::string(kQuotedBytes, 'c') + "\xE2\x80\xA6\")"}}}),
    [](const auto& info) { return info.param.name; });

TEST(CheckMenuTest, SelectedItemFieldsAreNotChecked) {
    const MenuTemplate& menuTemplate = *FindTemplate("combobox");
    FieldValues values = menuTemplate.defaults();
    values[*menuTemplate.fieldIndex("selectedItem")] = "-5";
    EXPECT_TRUE(CheckMenu(menuTemplate, MenuItemList(), values).empty());
}

TEST(CheckMenuTest, FieldsMissingFromTheValuesAreCheckedAtTheirDefaults) {
    EXPECT_TRUE(CheckMenu(*FindTemplate("vertical"), MenuItemList(), {}).empty());
}

} // namespace
} // namespace larkspan
