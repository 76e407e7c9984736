// The templates that escape their texts, picked from the registry by that capability: the HTML5
// page, escaping, neutralised links, nesting, the selected item, refused values and the empty
// list; then each newer template's own markup.
// How the pages behave in a browser is tested in tests/web.

#include "generator/dropdown_menu.h"
#include "generator/html5_page.h"
#include "generator/jump_menu.h"
#include "generator/mega_menu.h"
#include "generator/navbar_menu.h"
#include "generator/template_registry.h"
#include "model/error.h"
#include "test_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkspan {
namespace {

using testing::ListOf;

std::vector<std::string> EscapingTemplateIds();

// The text ends each line with \r\n, the last one included, as the expected body of the empty menu
// shows. An expected string that spans lines therefore has to spell out \r\n between them.
std::string Text(const Lines& lines) {
    return LinesToText(lines);
}

std::size_t CountOf(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    // The search resumes one character after the last hit, not after its end, so overlapping hits
    // count too: "aa" is found twice in "aaa". An empty what would be found at each position, so
    // callers pass a real text.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// Whether lines holds these lines one after the other.
bool HoldsRun(const Lines& lines, const std::vector<std::string>& run) {
    // std::search works on whole lines here, so each expected line must match from its first
    // character to its last, indentation included. What stands before or after the run is ignored;
    // a test that cares about the end of the output includes the closing line in its run.
    const std::vector<std::string> all(lines.begin(), lines.end());
    return std::search(all.begin(), all.end(), run.begin(), run.end()) != all.end();
}

// The third value is the level. Selected items are counted from 1 in this order, so "2" is
// Products, a top entry with children, "3" is Laptops, nested below it, and "5" is Support, the
// last one.
const MenuItemList kTwoLevels = ListOf({{"Home", "/", 0},
                                        {"Products", "/products/", 0},
                                        {"Laptops", "/products/laptops/", 1},
                                        {"Phones", "/products/phones/", 1},
                                        {"Support", "/support/", 0}});

// Each test of this fixture runs once per template id, so an expectation has to hold for link
// lists and for the select alike. Where the two differ, the test looks for "<option" in the
// generated body and branches on that, not on the id.
class ModernMenuTest : public ::testing::TestWithParam<std::string> {
protected:
    // The lookup is dereferenced without a check, which holds because the ids this suite is
    // instantiated with are read from the same registry.
    const MenuTemplate& Template() const { return *FindTemplate(GetParam()); }
    // The template's code with the given fields changed from their defaults.
    GeneratedCode
    Generate(const MenuItemList& items,
             std::initializer_list<std::pair<const char*, const char*>> fields = {}) const {
        // Values are matched to fields by position, so the list starts as a full copy of the
        // defaults and single places are overwritten. Passing no fields gives the template's
        // default output, which several tests use as the page to compare with.
        FieldValues values = Template().defaults();
        for (const auto& [name, value] : fields) {
            // The name has to be a field of each template in the suite, since the index is
            // dereferenced at once. A field that just one template has belongs in that template's
            // own tests.
            values.at(*Template().fieldIndex(name)) = value;
        }
        return Template().generate(items, values);
    }
    // The attribute that marks the current item: selected on options, aria-current on links.
    std::string CurrentMark() const {
        // The mark begins with the quote that closes the link's attribute, so link, mark and
        // caption can be joined into one search text: "/products/laptops/" selected>Laptops. The
        // jump menu writes options as well as plain links; finding "<option" first makes the
        // option's mark the one that is counted.
        const std::string body = Text(Generate(kTwoLevels).bodyCode);
        return body.find("<option") != std::string::npos ? "\" selected>"
                                                         : "\" aria-current=\"page\">";
    }
};

TEST_P(ModernMenuTest, PageIsHtml5WithTheLanguageAndTitleAroundHeadAndBody) {
    // Both values differ from what a default page would show, and the ampersand in the title
    // proves that it is escaped in the head as well.
    const GeneratedCode code = Generate(kTwoLevels, {{"language", "pt-BR"}, {"title", "A & B"}});
    std::vector<std::string> page(code.page.begin(), code.page.end());
    const std::vector<std::string> start{
        "<!DOCTYPE html>",
        "<html lang=\"pt-BR\" dir=\"ltr\">",
        "<head>",
        "<meta charset=\"utf-8\">",
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
        "<title>A &amp; B</title>"};
    // The iterator arithmetic below steps over six opening lines and four more tags, so a page of
    // ten lines or fewer has to stop the test here instead of running past the end.
    ASSERT_GT(page.size(), start.size() + 4);
    EXPECT_EQ(std::vector<std::string>(page.begin(), page.begin() + 6), start);
    // The page's own colours come next in a style element of their own, then the head code
    // whole, and the body code whole, between their tags.
    const auto pageStyleEnd = std::find(page.begin() + 6, page.end(), "</style>");
    // Fatal, because the length of the style element is worked out from this position and all
    // later positions build on it.
    ASSERT_NE(pageStyleEnd, page.end());
    // The number of lines in the page's style element, both tags counted. It starts at index 6, so
    // a closing tag at index 16 gives 16 - 6 + 1 = 11 lines, and the head code then begins at
    // index 6 + 11 = 17.
    const auto style = static_cast<std::size_t>(pageStyleEnd - page.begin()) - 6 + 1;
    EXPECT_EQ(page[6], "<style>");
    EXPECT_EQ(page[7], ":root {");
    const auto lines = [](const Lines& part) {
        return std::vector<std::string>(part.begin(), part.end());
    };
    const auto head = page.begin() + 6 + static_cast<std::ptrdiff_t>(style);
    EXPECT_EQ(
        std::vector<std::string>(head, head + static_cast<std::ptrdiff_t>(code.headCode.size())),
        lines(code.headCode));
    // The two lines left off at the end are the closing body and html tags.
    EXPECT_EQ(std::vector<std::string>(page.end() - 2 - code.bodyCode.size(), page.end() - 2),
              lines(code.bodyCode));
    // The 10 is the six opening lines plus the four tags </head>, <body>, </body> and </html>.
    // With the slices above this leaves no room for a line that belongs to none of the parts.
    EXPECT_EQ(page.size(), 10 + style + code.headCode.size() + code.bodyCode.size());
    EXPECT_EQ(code.headCode.front(), "<style>");
    EXPECT_EQ(code.headCode.back(), "</style>");
    EXPECT_EQ(code.bodyCode.back(), "</script>");
    EXPECT_EQ(page[6 + style + code.headCode.size()], "</head>");
    EXPECT_EQ(page[7 + style + code.headCode.size()], "<body>");
    EXPECT_EQ(page.back(), "</html>");
    EXPECT_EQ(page[page.size() - 2], "</body>");
    // The head code, which goes into other sites' pages too, leaves their root alone.
    EXPECT_EQ(Text(code.headCode).find(":root"), std::string::npos);
}

// The page follows colorScheme on its root and paints it in the menu's text colour and
// background of each scheme, the background laid over white (dark: black) and written opaque.
TEST_P(ModernMenuTest, PageRootFollowsTheSchemeInOpaqueColours) {
    // One set of changed fields and the complete style element expected for it, tags included.
    // Fields a row doesn't name keep their defaults, which is where the text colour #1e293b in the
    // later rows comes from.
    struct Row {
        std::vector<std::pair<std::string, std::string>> values;
        std::vector<std::string> style;
    };
    // Backgrounds are computed and come out as six hex digits: 128 is 80, 51 is 33, navy becomes
    // #000080 and a transparent one leaves plain white. Text colours are copied as they were
    // given, so "white" and the rgba() value reappear unchanged. With the scheme "light" the whole
    // dark media block is absent.
    const Row rows[] = {
        // The bar spans the page from edge to edge: the body has no margin.
        // Half black over white is 127.5, written 128; a fifth of white over black is 51.
        {{{"backgroundColor", "rgba(0, 0, 0, 0.5)"},
          {"textColor", "#111111"},
          {"darkBackgroundColor", "rgb(255 255 255 / 0.2)"},
          {"darkTextColor", "rgba(238, 238, 238, 0.9)"}},
         {"<style>", ":root {", "  color-scheme: light dark;", "  background: #808080;",
          "  color: #111111;", "}", "body {", "  margin: 0;", "}",
          "@media (prefers-color-scheme: dark) {", "  :root {", "    background: #333333;",
          "    color: rgba(238, 238, 238, 0.9);", "  }", "}", "</style>"}},
        {{{"backgroundColor", "hsl(0 100% 50%)"},
          {"darkBackgroundColor", "navy"},
          {"darkTextColor", "white"}},
         {"<style>", ":root {", "  color-scheme: light dark;", "  background: #ff0000;",
          "  color: #1e293b;", "}", "body {", "  margin: 0;", "}",
          "@media (prefers-color-scheme: dark) {", "  :root {", "    background: #000080;",
          "    color: white;", "  }", "}", "</style>"}},
        // The light colours only: the root keeps them in a dark browser too.
        {{{"colorScheme", "light"}, {"backgroundColor", "transparent"}},
         {"<style>", ":root {", "  color-scheme: light;", "  background: #ffffff;",
          "  color: #1e293b;", "}", "body {", "  margin: 0;", "}", "</style>"}},
    };
    // The fixture's Generate takes an initializer list, which can't be made from a row's vector,
    // so the values are filled in here in the same way.
    for (const Row& row : rows) {
        FieldValues values = Template().defaults();
        for (const auto& [name, value] : row.values) {
            values.at(*Template().fieldIndex(name)) = value;
        }
        const GeneratedCode code = Template().generate(kTwoLevels, values);
        const std::vector<std::string> page(code.page.begin(), code.page.end());
        // Guards the slice below, which starts after the six opening lines and is as long as the
        // expected style.
        ASSERT_GT(page.size(), 6 + row.style.size());
        EXPECT_EQ(std::vector<std::string>(page.begin() + 6,
                                           page.begin() + 6 +
                                               static_cast<std::ptrdiff_t>(row.style.size())),
                  row.style);
    }
}

TEST_P(ModernMenuTest, CaptionsLinksAndLabelsAreEscaped) {
    // The first item puts all five special characters into the caption and the link. The second
    // tries to leave its surroundings: the caption by closing the link element, the link by
    // closing its attribute and adding a handler.
    const GeneratedCode code =
        Generate(ListOf({{R"(Tom & Jerry's <"best">)", R"(/q?a=1&b='x'"<y>)", 0},
                         {"</a><script>alert(1)</script>", "/x\"onclick=\"alert(1)", 0}}),
                 {{"label", R"(Main "nav" & <more>)"}});
    const std::string body = Text(code.bodyCode);
    EXPECT_NE(body.find("Tom &amp; Jerry&#39;s &lt;&quot;best&quot;&gt;"), std::string::npos);
    // The outer quotes are part of the search, so the escaped link has to be the complete
    // attribute value.
    EXPECT_NE(body.find("\"/q?a=1&amp;b=&#39;x&#39;&quot;&lt;y&gt;\""), std::string::npos);
    EXPECT_NE(body.find("&lt;/a&gt;&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(body.find("\"/x&quot;onclick=&quot;alert(1)\""), std::string::npos);
    EXPECT_NE(body.find("Main &quot;nav&quot; &amp; &lt;more&gt;"), std::string::npos);
    EXPECT_EQ(body.find("<script>alert"), std::string::npos);
    // The word onclick stays in the page as part of the link. What must not appear is onclick=
    // followed by a real quote, which would make it an attribute; inside the link that quote is
    // written &quot;.
    EXPECT_EQ(body.find("onclick=\""), std::string::npos);
    // The one script element left is the template's own.
    EXPECT_EQ(CountOf(body, "<script>"), 1u);
}

TEST_P(ModernMenuTest, ScriptingLinksAreWrittenAsHash) {
    // The first three links need more than a plain prefix comparison: a leading space with mixed
    // case, a data: address, and a tab inside the scheme name. Browsers drop such spaces and tabs
    // when they read an address, so the check has to see through them too. The fourth link is an
    // ordinary one to measure by.
    const std::string body = Text(Generate(ListOf({{"A", " JavaScript:alert(1)", 0},
                                                   {"B", "data:text/html,x", 0},
                                                   {"C", "vb\tscript:x", 0},
                                                   {"D", "/ok", 0}}))
                                      .bodyCode);
    // Each place that writes an item's link (a link, an option) writes the three as "#".
    const std::size_t places = CountOf(body, "=\"/ok\"");
    EXPECT_GE(places, 1u);
    // The harmless link tells how often a template writes each link. A plain list writes it once
    // and so needs 3 hashes; the jump menu writes it as an option and again in its noscript list,
    // so it needs 6.
    EXPECT_EQ(CountOf(body, "=\"#\""), 3 * places);
    EXPECT_EQ(body.find("alert"), std::string::npos);
    EXPECT_EQ(body.find("data:"), std::string::npos);
}

TEST_P(ModernMenuTest, SelectedItemIsTheOnlyOneMarkedAndOutOfRangeMarksNone) {
    // The first item, a nested one and the last one, so that both ends of the range are covered.
    for (const char* selected : {"1", "3", "5"}) {
        const std::string body = Text(Generate(kTwoLevels, {{"selectedItem", selected}}).bodyCode);
        // The field counts from 1 and ItemAt from 0: "3" reads ItemAt(2), which is Laptops.
        const MenuItem& item = kTwoLevels.ItemAt(std::stoi(selected) - 1);
        EXPECT_EQ(CountOf(body, CurrentMark()), 1u) << selected;
        // The count above shows that one mark exists; this shows that it stands on the right item,
        // by searching link, mark and caption as one piece.
        EXPECT_NE(body.find("\"" + item.link + CurrentMark() + item.caption + "<"),
                  std::string::npos)
            << selected;
    }
    // One below the range, one past its five items, and a negative number. The menu is still
    // written in full, just without a mark.
    for (const char* none : {"0", "6", "-1"}) {
        const std::string body = Text(Generate(kTwoLevels, {{"selectedItem", none}}).bodyCode);
        EXPECT_EQ(CountOf(body, CurrentMark()), 0u) << none;
    }
}

TEST_P(ModernMenuTest, RefusedClassNameIsWrittenAsTheDefault) {
    const std::string defaultClass = Template().defaults()[*Template().fieldIndex("className")];
    const GeneratedCode refused = Generate(kTwoLevels, {{"className", "x\"><script>"}});
    // Comparing whole pages covers each place the class name is used, so a refused value can't
    // survive in the style sheet, an id or the script.
    EXPECT_EQ(refused.page, Generate(kTwoLevels).page);
    EXPECT_NE(Text(refused.bodyCode).find("class=\"" + defaultClass + "\""), std::string::npos);
    const GeneratedCode custom = Generate(kTwoLevels, {{"className", "site-menu"}});
    EXPECT_NE(Text(custom.bodyCode).find("class=\"site-menu\""), std::string::npos);
    EXPECT_NE(Text(custom.headCode).find(".site-menu {"), std::string::npos);
    // This rests on no part of a page spelling the default class out. Text in the script or the
    // style sheet that contains the default name would fail it, even if it has nothing to do with
    // the class.
    EXPECT_EQ(Text(custom.page).find(defaultClass), std::string::npos);
}

TEST_P(ModernMenuTest, RefusedCssValueIsWrittenAsTheDefault) {
    // The value starts as a valid colour and then tries to close the rule and the style element.
    // It has to be refused as a whole: keeping the leading "red" would make the page differ from
    // the default one.
    EXPECT_EQ(Generate(kTwoLevels, {{"backgroundColor", "red}</style><script>x()</script>"}}).page,
              Generate(kTwoLevels).page);
    // The counterpart: an accepted value reaches the style sheet as it was typed, through the
    // custom property.
    EXPECT_NE(Text(Generate(kTwoLevels, {{"backgroundColor", "rebeccapurple"}}).headCode)
                  .find("--menu-background: rebeccapurple;"),
              std::string::npos);
}

TEST_P(ModernMenuTest, EveryCheckedFieldRefusesAMarkupBreakingValueWithAReason) {
    for (const Field& field : Template().fields()) {
        // The selected item is a number, and its out-of-range values are covered by the test of
        // the marks above.
        if (field.kind == FieldKind::kSelectedItem) {
            continue;
        }
        // Fatal for the whole test: the first field without a check ends the loop, and the fields
        // after it are not looked at.
        ASSERT_NE(field.check, nullptr) << field.name;
        EXPECT_EQ(ValidateFieldValue(field, field.defaultValue), "") << field.name;
        // The missing first letters let one search match both "label" and "navigationLabel", or
        // "caption" and "toggleCaption". These texts are escaped when written, so markup in them
        // is no reason to refuse them, but a blank one is. A new field with shown text needs a
        // name that fits here, or it is held to the stricter rule below.
        if (field.name == "title" || field.name.find("abel") != std::string::npos ||
            field.name.find("aption") != std::string::npos) {
            EXPECT_NE(ValidateFieldValue(field, " "), "") << field.name; // shown text
        } else {
            EXPECT_NE(ValidateFieldValue(field, "x;}</style>"), "") << field.name;
        }
    }
}

// No empty landmark, form or script: one comment says why nothing shows.
TEST_P(ModernMenuTest, EmptyListWritesOnlyACommentSayingTheMenuIsEmpty) {
    // The list is built from an explicitly empty vector. A default-constructed MenuItemList is not
    // a substitute: ModernScriptTest relies on that one producing a script, which an empty menu
    // doesn't have.
    const GeneratedCode code = Generate(MenuItemList(std::vector<MenuItem>{}));
    // An exact comparison, so it also rules out a script or a second line.
    EXPECT_EQ(Text(code.bodyCode), "<!-- This menu is empty: it has no items to show. -->\r\n");
    EXPECT_NE(Text(code.page).find("<body>\r\n<!-- This menu is empty"), std::string::npos);
}

// A selected nested item marks its parent as the current section; a selected top entry marks
// no section.
TEST_P(ModernMenuTest, TheParentOfASelectedNestedItemIsTheCurrentSection) {
    // A template that draws one level has no parent to mark, so the test is reported as skipped
    // for it, not as passed.
    if (Template().capabilities().maxDepth == 0) {
        GTEST_SKIP() << "writes no nested items";
    }
    // Item 3 is Laptops, whose parent is Products.
    const std::string nested = Text(Generate(kTwoLevels, {{"selectedItem", "3"}}).bodyCode);
    if (nested.find("<option") != std::string::npos) {
        // A select shows its chosen option inside its group.
        EXPECT_NE(
            nested.find(
                "<optgroup label=\"Products\">\r\n<option value=\"/products/laptops/\" selected>"),
            std::string::npos);
        return;
    }
    // The nested item itself carries aria-current="page", so counting the value "true" finds
    // section marks alone.
    EXPECT_EQ(CountOf(nested, "aria-current=\"true\""), 1u);
    EXPECT_NE(nested.find("<a href=\"/products/\" aria-current=\"true\">Products</a>"),
              std::string::npos);
    // Item 2 has children, but it is the selected page itself and so gets "page" and no section
    // mark. Item 5 has no children at all.
    EXPECT_EQ(CountOf(Text(Generate(kTwoLevels, {{"selectedItem", "2"}}).bodyCode),
                      "aria-current=\"true\""),
              0u);
    EXPECT_EQ(CountOf(Text(Generate(kTwoLevels, {{"selectedItem", "5"}}).bodyCode),
                      "aria-current=\"true\""),
              0u);
}

std::vector<std::string> EscapingTemplateIds() {
    std::vector<std::string> ids;
    for (const MenuTemplate& menuTemplate : Templates()) {
        if (menuTemplate.capabilities().texts == TextHandling::kEscaped) {
            ids.push_back(menuTemplate.id());
        }
    }
    return ids;
}

// The template's id becomes the last part of the test name. GoogleTest accepts letters, digits and
// underscores there and wants each name to be unique, so the id of an escaping template has to
// keep to that.
INSTANTIATE_TEST_SUITE_P(Templates, ModernMenuTest, ::testing::ValuesIn(EscapingTemplateIds()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// written is the expected dir value. It is never "auto", because the direction is resolved before
// the page is written.
struct DirectionCase {
    const char* language;
    const char* direction;
    const char* written;
};

class DirectionTest : public ::testing::TestWithParam<DirectionCase> {};

// The page and the menu's root element carry the direction: the field's, or for "auto" the one
// of the language's script.
TEST_P(DirectionTest, PageAndMenuCarryTheDirection) {
    const DirectionCase& row = GetParam();
    // The rows are the test parameters here and the templates are looped over inside, so each
    // failure message has to name the template itself.
    for (const std::string& id : EscapingTemplateIds()) {
        const MenuTemplate& menuTemplate = *FindTemplate(id);
        FieldValues values = menuTemplate.defaults();
        values[*menuTemplate.fieldIndex("language")] = row.language;
        values[*menuTemplate.fieldIndex("direction")] = row.direction;
        const GeneratedCode code = menuTemplate.generate(kTwoLevels, values);
        const std::string dir = std::string("dir=\"") + row.written + "\"";
        // Index 1 is the html tag, right after the doctype. The language is expected exactly as
        // given, so "FA" stays in capitals even though it is recognised as right-to-left.
        EXPECT_EQ(code.page[1], "<html lang=\"" + std::string(row.language) + "\" " + dir + ">")
            << id;
        EXPECT_NE(code.bodyCode[0].find(dir), std::string::npos) << id << " " << code.bodyCode[0];
    }
}

// Beyond plain codes, he-IL shows that a region doesn't matter and FA that case doesn't. The rows
// ar with ltr and en with rtl show that an explicit direction wins over the language. The code arc
// begins with ar but is expected as ltr, so the whole language code has to be compared and not its
// first two letters.
INSTANTIATE_TEST_SUITE_P(
    Languages, DirectionTest,
    ::testing::Values(DirectionCase{"en", "auto", "ltr"}, DirectionCase{"ar", "auto", "rtl"},
                      DirectionCase{"he-IL", "auto", "rtl"}, DirectionCase{"FA", "auto", "rtl"},
                      DirectionCase{"ur", "auto", "rtl"}, DirectionCase{"ps", "auto", "rtl"},
                      DirectionCase{"sd", "auto", "rtl"}, DirectionCase{"ug", "auto", "rtl"},
                      DirectionCase{"yi", "auto", "rtl"}, DirectionCase{"dv", "auto", "rtl"},
                      DirectionCase{"ckb", "auto", "rtl"}, DirectionCase{"ar", "ltr", "ltr"},
                      DirectionCase{"en", "rtl", "rtl"}, DirectionCase{"arc", "auto", "ltr"}));

// The newer templates' style sheets place by logical properties only, so that a right-to-left
// menu mirrors.
TEST(LogicalPropertiesTest, NoStyleSheetNamesALeftOrRightSideForLayout) {
    for (const std::string& id : EscapingTemplateIds()) {
        const std::string head =
            Text(FindTemplate(id)->generate(kTwoLevels, FindTemplate(id)->defaults()).headCode);
        // The space before "left:" and "right:" limits the match to the offset properties
        // themselves, as in "  left: 0". The longer names are listed separately because that
        // search would miss them.
        for (const char* physical : {"padding-left", "padding-right", "margin-left", "margin-right",
                                     " left:", " right:", "border-left", "text-align: left"}) {
            EXPECT_EQ(head.find(physical), std::string::npos) << id << ": " << physical;
        }
    }
}

TEST(NavbarTest, LevelOneItemsAreANestedListInTheirParentsEntry) {
    const Lines body = GenerateNavbar(kTwoLevels, NavbarSettings{}).bodyCode;
    // An entry without children opens and closes on one line. An entry with children stays open,
    // holds the nested list and is closed by a "</li>" on a line of its own. The run ends with
    // "</nav>", so nothing can stand between the list and the end of the landmark.
    EXPECT_TRUE(
        HoldsRun(body,
                 {
                     "<button type=\"button\" class=\"navbar-toggle\" "
                     "aria-expanded=\"false\" aria-controls=\"navbar-list\">"
                     "<svg class=\"navbar-icon\" viewBox=\"0 0 20 20\" aria-hidden=\"true\"><path "
                     "class=\"navbar-open\" d=\"M3 5h14M3 10h14M3 15h14\"/><path "
                     "class=\"navbar-close\" d=\"M5 5l10 10M15 5L5 15\"/></svg>"
                     "Menu"
                     "</button>",
                     "<ul class=\"navbar-list\" id=\"navbar-list\">",
                     "<li><a href=\"/\">Home</a></li>",
                     "<li><a href=\"/products/\">Products</a>",
                     "<ul>",
                     "<li><a href=\"/products/laptops/\">Laptops</a></li>",
                     "<li><a href=\"/products/phones/\">Phones</a></li>",
                     "</ul>",
                     "</li>",
                     "<li><a href=\"/support/\">Support</a></li>",
                     "</ul>",
                     "</nav>",
                 }))
        << body;
}

TEST(NavbarTest, LevelOneItemWithoutAParentAboveIsATopEntry) {
    // The first item has level 1 but nothing above it, so it moves up to the top. Child has the
    // same level and does have Top above it, so it is nested.
    const Lines body =
        GenerateNavbar(ListOf({{"Orphan", "/o", 1}, {"Top", "/t", 0}, {"Child", "/c", 1}}),
                       NavbarSettings{})
            .bodyCode;
    EXPECT_TRUE(HoldsRun(body, {"<li><a href=\"/o\">Orphan</a></li>", "<li><a href=\"/t\">Top</a>",
                                "<ul>", "<li><a href=\"/c\">Child</a></li>", "</ul>", "</li>"}))
        << body;
}

TEST(NavbarTest, EmptyListWritesNoNavNorToggle) {
    NavbarSettings s;
    // A label that was set is no reason to write a landmark when there is nothing to put in it.
    s.label = "Site";
    const std::string body =
        Text(GenerateNavbar(MenuItemList(std::vector<MenuItem>{}), s).bodyCode);
    EXPECT_EQ(body.find("<nav"), std::string::npos);
    EXPECT_EQ(body.find("<button"), std::string::npos);
}

TEST(NavbarTest, CollapseWidthIsTheMediaQueryThatHidesTheListBehindTheToggle) {
    NavbarSettings s;
    s.collapseWidth = "30rem";
    const Lines head = GenerateNavbar(kTwoLevels, s).headCode;
    EXPECT_TRUE(HoldsRun(
        head, {"@media (max-width: 30rem) {", "  .navbar {", "    padding-inline: 0;", "  }"}))
        << head;
    // These rules ask for the data-enhanced attribute, so without it the list stays visible on a
    // narrow screen and can be reached without the toggle. The "+" selector also needs the list to
    // be the element directly after the toggle, so putting something between them in the markup
    // would stop the hiding.
    EXPECT_TRUE(
        HoldsRun(head, {"  .navbar[data-enhanced] .navbar-toggle {", "    display: flex;", "  }",
                        "  .navbar[data-enhanced] .navbar-toggle[aria-expanded=\"false\"]"
                        " + .navbar-list {",
                        "    display: none;", "  }", "}"}))
        << head;
}

TEST(DropdownTest, ParentsWithChildrenGetAButtonControllingTheirSubmenu) {
    DropdownSettings s;
    // The caption is added after the entry's own to make the button's hidden text, "Products
    // pages", so that several submenu buttons can be told apart by a screen reader.
    s.submenuCaption = "pages";
    const Lines body = GenerateDropdown(kTwoLevels, s).bodyCode;
    // The button follows the parent's link inside the same entry, so the link still leads to its
    // page while the button opens the submenu. Each aria-controls value has to equal the id of the
    // list it opens: dropdown-list for the toggle, dropdown-sub-2 for Products, the second entry.
    EXPECT_TRUE(
        HoldsRun(body,
                 {
                     "<button type=\"button\" class=\"dropdown-button dropdown-toggle\" "
                     "aria-expanded=\"false\" aria-controls=\"dropdown-list\">"
                     "<svg class=\"dropdown-icon\" viewBox=\"0 0 20 20\" "
                     "aria-hidden=\"true\"><path class=\"dropdown-open\" d=\"M3 5h14M3 10h14M3 "
                     "15h14\"/><path class=\"dropdown-close\" d=\"M5 5l10 10M15 5L5 15\"/></svg>"
                     "Menu"
                     "</button>",
                     "<ul class=\"dropdown-list\" id=\"dropdown-list\">",
                     "<li><a href=\"/\">Home</a></li>",
                     "<li><a href=\"/products/\">Products</a><button type=\"button\" "
                     "class=\"dropdown-button\" aria-expanded=\"false\" "
                     "aria-controls=\"dropdown-sub-2\"><span "
                     "class=\"dropdown-hidden\">Products pages</span></button>",
                     "<ul class=\"dropdown-sub\" id=\"dropdown-sub-2\">",
                     "<li><a href=\"/products/laptops/\">Laptops</a></li>",
                     "<li><a href=\"/products/phones/\">Phones</a></li>",
                     "</ul>",
                     "</li>",
                     "<li><a href=\"/support/\">Support</a></li>",
                     "</ul>",
                     "</nav>",
                 }))
        << body;
    EXPECT_EQ(Text(body).find("role="), std::string::npos); // a disclosure, not an ARIA menu
}

TEST(DropdownTest, TopEntriesWithoutChildrenGetNoButton) {
    // B is a child of A, so A is the one entry with a submenu, and C stands alone.
    const std::string body =
        Text(GenerateDropdown(ListOf({{"A", "/a", 0}, {"B", "/b", 1}, {"C", "/c", 0}}),
                              DropdownSettings{})
                 .bodyCode);
    // The toggle and one submenu button.
    EXPECT_EQ(CountOf(body, "<button"), 2u);
    EXPECT_EQ(CountOf(body, "aria-controls=\"dropdown-sub-"), 1u);
    EXPECT_NE(body.find("aria-controls=\"dropdown-sub-1\""), std::string::npos);
}

// Counted from 1, Light is item 4 and Heavy item 5, the numbers later tests select by. The level-1
// items vary on purpose: Laptops has two children, Offers has one and Phones has none.
const MenuItemList kThreeLevels = ListOf({{"Home", "/", 0},
                                          {"Products", "/products/", 0},
                                          {"Laptops", "/products/laptops/", 1},
                                          {"Light", "/products/laptops/light/", 2},
                                          {"Heavy", "/products/laptops/heavy/", 2},
                                          {"Offers", "", 1},
                                          {"Sale", "/sale/", 2},
                                          {"Phones", "/products/phones/", 1},
                                          {"Support", "/support/", 0}});

TEST(MegaMenuTest, EachLevelOneItemHeadsAGroupOfItsLevelTwoItemsInItsEntrysPanel) {
    MegaMenuSettings s;
    s.submenuCaption = "pages";
    const Lines body = GenerateMegaMenu(kThreeLevels, s).bodyCode;
    // Level 0 gives the entries of the bar, level 1 the groups in an entry's panel and level 2 the
    // list within a group. Buttons go to top entries with a panel; a group has none, as its list
    // is part of the open panel. Phones has nothing below it and so is a plain link without an
    // inner list.
    EXPECT_TRUE(
        HoldsRun(body,
                 {
                     "<nav class=\"megamenu\" dir=\"ltr\" aria-label=\"Main\">",
                     "<button type=\"button\" class=\"megamenu-button megamenu-toggle\" "
                     "aria-expanded=\"false\" aria-controls=\"megamenu-list\">"
                     "<svg class=\"megamenu-icon\" viewBox=\"0 0 20 20\" "
                     "aria-hidden=\"true\"><path class=\"megamenu-open\" d=\"M3 5h14M3 10h14M3 "
                     "15h14\"/><path class=\"megamenu-close\" d=\"M5 5l10 10M15 5L5 15\"/></svg>"
                     "Menu"
                     "</button>",
                     "<ul class=\"megamenu-list\" id=\"megamenu-list\">",
                     "<li><a href=\"/\">Home</a></li>",
                     "<li><a href=\"/products/\">Products</a><button type=\"button\" "
                     "class=\"megamenu-button\" aria-expanded=\"false\" "
                     "aria-controls=\"megamenu-panel-2\"><span "
                     "class=\"megamenu-hidden\">Products pages</span></button>",
                     "<ul class=\"megamenu-panel\" id=\"megamenu-panel-2\">",
                     "<li><a href=\"/products/laptops/\">Laptops</a>",
                     "<ul>",
                     "<li><a href=\"/products/laptops/light/\">Light</a></li>",
                     "<li><a href=\"/products/laptops/heavy/\">Heavy</a></li>",
                     "</ul>",
                     "</li>",
                     // A group without a link is headed by its caption.
                     "<li><span class=\"megamenu-heading\">Offers</span>",
                     "<ul>",
                     "<li><a href=\"/sale/\">Sale</a></li>",
                     "</ul>",
                     "</li>",
                     "<li><a href=\"/products/phones/\">Phones</a></li>",
                     "</ul>",
                     "</li>",
                     "<li><a href=\"/support/\">Support</a></li>",
                     "</ul>",
                     "</nav>",
                 }))
        << Text(body);
    EXPECT_EQ(Text(body).find("role="), std::string::npos); // a disclosure, not an ARIA menu
}

// A level-2 item with no level-1 item above it in its entry heads a group of its own, as one of
// a level deeper than 2 does; one with no top entry above is a top entry.
TEST(MegaMenuTest, ItemsStandAtMostOneLevelBelowTheItemAbove) {
    // Alone has nothing above it and becomes a top entry, which makes Top the second one. Lifted
    // and Deep follow Top with no group between, so levels 2 and 5 both end up as groups. Group is
    // a group by its own level, and Deeper, level 5 again, now has it above and goes into its
    // list.
    const std::string body = Text(GenerateMegaMenu(ListOf({{"Alone", "/alone", 2},
                                                           {"Top", "/top", 0},
                                                           {"Lifted", "/lifted", 2},
                                                           {"Deep", "/deep", 5},
                                                           {"Group", "/group", 1},
                                                           {"Deeper", "/deeper", 5}}),
                                                   MegaMenuSettings{})
                                      .bodyCode);
    EXPECT_NE(body.find("<li><a href=\"/alone\">Alone</a></li>\r\n<li><a href=\"/top\">Top</a>"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("id=\"megamenu-panel-2\">\r\n"
                        "<li><a href=\"/lifted\">Lifted</a></li>\r\n"
                        "<li><a href=\"/deep\">Deep</a></li>\r\n"
                        "<li><a href=\"/group\">Group</a>\r\n<ul>\r\n"
                        "<li><a href=\"/deeper\">Deeper</a></li>\r\n</ul>\r\n</li>\r\n</ul>"),
              std::string::npos)
        << body;
}

// The current page, its group and its top entry: the page marked as the page, the others as
// the section it is in.
TEST(MegaMenuTest, ASelectedLevelTwoItemMarksItsGroupAndTopEntryAsItsSection) {
    MegaMenuSettings s;
    s.selectedItem = 5; // Heavy
    const std::string body = Text(GenerateMegaMenu(kThreeLevels, s).bodyCode);
    EXPECT_NE(body.find("<a href=\"/products/\" aria-current=\"true\">Products</a>"),
              std::string::npos);
    EXPECT_NE(body.find("<a href=\"/products/laptops/\" aria-current=\"true\">Laptops</a>"),
              std::string::npos);
    EXPECT_NE(body.find("<a href=\"/products/laptops/heavy/\" aria-current=\"page\">Heavy</a>"),
              std::string::npos);
    // Two section marks and one page mark, so no other entry carries any.
    EXPECT_EQ(CountOf(body, "aria-current="), 3u);
}

TEST(OpenOnTest, HoverIsAnAttributeOfTheMenuForTheSameScript) {
    for (const char* id : {"dropdown", "megamenu"}) {
        const MenuTemplate& menuTemplate = *FindTemplate(id);
        FieldValues values = menuTemplate.defaults();
        // The position is kept because it serves three times: to read the default, to set the
        // other value and to fetch the field for its check.
        const std::size_t openOn = *menuTemplate.fieldIndex("openOn");
        EXPECT_EQ(values[openOn], "click") << id;
        const std::string click = Text(menuTemplate.generate(kThreeLevels, values).bodyCode);
        values[openOn] = "hover";
        const std::string hover = Text(menuTemplate.generate(kThreeLevels, values).bodyCode);
        // Only the markup before the script is searched, since the script may well mention the
        // attribute's name in both cases.
        EXPECT_EQ(click.substr(0, click.find("<script>")).find("data-open-on"), std::string::npos)
            << id;
        EXPECT_NE(hover.find("aria-label=\"Main\" data-open-on=\"hover\">"), std::string::npos)
            << id;
        // The mode must not change the script text: the attribute is the only thing that tells the
        // two menus apart.
        EXPECT_EQ(click.substr(click.find("<script>")), hover.substr(hover.find("<script>"))) << id;
        EXPECT_NE(ValidateFieldValue(menuTemplate.fields()[openOn], "mouseover"), "") << id;
    }
}

// Each template shows items deeper than it draws at its deepest level: the page of a
// three-level list is the page of the same list with every level cut to maxDepth.
TEST(DeepestLevelTest, DeeperItemsShowAtTheDeepestLevelATemplateDraws) {
    // This runs over the whole registry, so it also covers templates that don't escape their texts
    // and ones that have no selected item.
    for (const MenuTemplate& menuTemplate : Templates()) {
        const int maxDepth = menuTemplate.capabilities().maxDepth;
        std::vector<MenuItem> cut = kThreeLevels.items();
        for (MenuItem& item : cut) {
            // With a maxDepth of 1, Light, Heavy and Sale go from level 2 to 1; with 0 the whole
            // list becomes flat. Items are changed and not removed, so their numbers stay the same
            // in both lists.
            item.level = std::min(item.level, maxDepth);
        }
        FieldValues values = menuTemplate.defaults();
        // Item 4 is Light, at level 2, so the comparison also covers how a selected item is marked
        // after it was moved up.
        if (const auto selected = menuTemplate.fieldIndex("selectedItem")) {
            values[*selected] = "4";
        }
        EXPECT_EQ(Text(menuTemplate.generate(kThreeLevels, values).page),
                  Text(menuTemplate.generate(MenuItemList(cut), values).page))
            << menuTemplate.id();
    }
}

TEST(JumpMenuTest, LabelledSelectWithChildrenGroupedUnderTheirParentAndAGoButton) {
    JumpMenuSettings s;
    s.label = "Jump to";
    s.buttonCaption = "Open";
    s.navigationLabel = "Site pages";
    const Lines body = GenerateJumpMenu(kTwoLevels, s).bodyCode;
    // Two labels with different jobs: navigationLabel names the landmark, and label belongs to the
    // select, tied to it by matching for and id values. Products appears twice because the label
    // of an optgroup can't be chosen; the option before the group keeps its page reachable.
    EXPECT_TRUE(HoldsRun(body,
                         {
                             "<nav class=\"jumpmenu\" dir=\"ltr\" aria-label=\"Site pages\">",
                             "<form class=\"jumpmenu-form\">",
                             "<label for=\"jumpmenu-select\">Jump to</label>",
                             "<select id=\"jumpmenu-select\" name=\"go\">",
                             "<option value=\"/\">Home</option>",
                             "<option value=\"/products/\">Products</option>",
                             "<optgroup label=\"Products\">",
                             "<option value=\"/products/laptops/\">Laptops</option>",
                             "<option value=\"/products/phones/\">Phones</option>",
                             "</optgroup>",
                             "<option value=\"/support/\">Support</option>",
                             "</select>",
                             "<button type=\"submit\">Open</button>",
                             "</form>",
                         }))
        << body;
}

// Without script every item is one link away, nested as the select groups them.
TEST(JumpMenuTest, NoscriptListLinksEveryItemInsideTheLandmark) {
    const Lines body = GenerateJumpMenu(kTwoLevels, JumpMenuSettings{}).bodyCode;
    // The run goes from the end of the form to the start of the script, so it also fixes the
    // order: the fallback list follows the form, is still inside the landmark, and the script
    // comes after it.
    EXPECT_TRUE(HoldsRun(body, {"</form>", "<noscript>", "<ul class=\"jumpmenu-links\">",
                                "<li><a href=\"/\">Home</a></li>",
                                "<li><a href=\"/products/\">Products</a>", "<ul>",
                                "<li><a href=\"/products/laptops/\">Laptops</a></li>",
                                "<li><a href=\"/products/phones/\">Phones</a></li>", "</ul>",
                                "</li>", "<li><a href=\"/support/\">Support</a></li>", "</ul>",
                                "</noscript>", "</nav>", "<script>"}))
        << body;
}

TEST(JumpMenuTest, ScriptNavigatesOnSubmitOnlyAndHoldsNoEvalNorHandlerAttributes) {
    const GeneratedCode code =
        GenerateJumpMenu(ListOf({{"It's", "/a'b\"c&d", 0}}), JumpMenuSettings{});
    const std::string page = Text(code.page);
    EXPECT_EQ(page.find("eval"), std::string::npos);
    // This covers the complete page, so any word that starts with "on" after a space, even in a
    // script comment or the style sheet, would fail it too.
    EXPECT_EQ(page.find(" on"), std::string::npos); // no onchange=, onclick=, onsubmit=
    EXPECT_NE(page.find("addEventListener(\"submit\""), std::string::npos);
    // Moving through the options with the keyboard must not leave the page, so the script may not
    // name these two events.
    EXPECT_EQ(page.find("\"change\""), std::string::npos);
    EXPECT_EQ(page.find("\"keydown\""), std::string::npos);
    // The link is only in the option's value and the noscript link, escaped: never in script
    // text.
    EXPECT_EQ(CountOf(page, "/a&#39;b&quot;c&amp;d"), 2u);
    EXPECT_NE(page.find("<option value=\"/a&#39;b&quot;c&amp;d\">"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"/a&#39;b&quot;c&amp;d\">"), std::string::npos);
}

TEST(ModernScriptTest, ScriptTextIsTheSameForEveryMenuOfATemplate) {
    const auto script = [](const Lines& body) {
        const std::string text = Text(body);
        // The menu has to contain a script: without one, find gives npos and substr throws
        // std::out_of_range. An empty list would do that.
        return text.substr(text.find("<script>"));
    };
    NavbarSettings navbar;
    navbar.className = "other";
    navbar.toggleCaption = "Open";
    // Class, caption and items all differ between the two menus, so whatever depends on a single
    // menu has to be in the markup before the script and not in its text.
    EXPECT_EQ(script(GenerateNavbar(kTwoLevels, navbar).bodyCode),
              script(GenerateNavbar(MenuItemList(), NavbarSettings{}).bodyCode));
    DropdownSettings dropdown;
    dropdown.className = "other";
    EXPECT_EQ(script(GenerateDropdown(kTwoLevels, dropdown).bodyCode),
              script(GenerateDropdown(MenuItemList(), DropdownSettings{}).bodyCode));
    JumpMenuSettings jump;
    jump.className = "other";
    EXPECT_EQ(script(GenerateJumpMenu(kTwoLevels, jump).bodyCode),
              script(GenerateJumpMenu(MenuItemList(), JumpMenuSettings{}).bodyCode));
    MegaMenuSettings mega;
    mega.className = "other";
    // The opening mode is changed as well, as it too belongs in the markup.
    mega.openOn = "hover";
    EXPECT_EQ(script(GenerateMegaMenu(kThreeLevels, mega).bodyCode),
              script(GenerateMegaMenu(MenuItemList(), MegaMenuSettings{}).bodyCode));
}

TEST(FieldCheckHookTest, RequireValidFieldValueNamesContextFieldAndReason) {
    const MenuTemplate& navbar = *FindTemplate("navbar");
    const Field& className = navbar.fields()[*navbar.fieldIndex("className")];
    EXPECT_NO_THROW(RequireValidFieldValue(className, "ok", "ctx"));
    try {
        // A space would make this two classes, so it is refused as a class name. The context
        // already contains quotes and a colon and has to come through unchanged at the start of
        // the message.
        RequireValidFieldValue(className, "top nav", "menu.json: \"navbar\"");
        FAIL() << "no Error thrown";
    } catch (const Error& error) {
        EXPECT_EQ(error.status(), ExitStatus::kBadInput);
        EXPECT_EQ(
            std::string(error.what())
                .rfind("menu.json: \"navbar\": field \"className\": \"top nav\" is not a class "
                       "name",
                       0),
            0u)
            << error.what();
    }
    // Fields of the original templates take any single-line text.
    const MenuTemplate& horizontal = *FindTemplate("horizontal");
    // An empty reason means the value is accepted: the same text that the navbar's field refuses
    // above.
    EXPECT_EQ(
        ValidateFieldValue(horizontal.fields()[*horizontal.fieldIndex("className")], "top nav"),
        "");
}

} // namespace
} // namespace larkspan
