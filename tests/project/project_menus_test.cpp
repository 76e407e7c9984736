// The named menus of a project: how "menus" is written and read back, what is refused, the
// project each menu generates from, and menus whose ids and class names would meet on a page.

#include "generator/project_menus.h"
#include "generator/template_registry.h"
#include "project/project_file.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace larkspan {
namespace {

// Builds the project the tests below write, read back and take apart. The main menu is a navbar
// with three items, the last one level deep; footer has items of its own, and side-2 borrows the
// main ones through itemsFrom. A change here has to be matched in kMenusText and in the expected
// names and messages further down.
Project TwoMenuProject() {
    Project project = DefaultProject();
    project.templateId = "navbar";
    project.items = MenuItemList({{"Home", "/"}, {"Guide", "/guide/"}, {"Install", "/guide/i", 1}});
    NamedMenu footer;
    footer.name = "footer";
    footer.templateId = "combobox";
    footer.items = MenuItemList(std::vector<MenuItem>{{"Imprint", "/imprint/", 0}});
    footer.settings["combobox"] = FindTemplate("combobox")->defaults();
    // Field values are kept by position, so the name is turned into an index first, which needs a
    // field of that name in the template. This value differs from the default, so the text
    // comparison can tell a stored setting from a default: 10em here, 200px in side-2.
    footer.settings["combobox"][*FindTemplate("combobox")->fieldIndex("width")] = "10em";
    NamedMenu crumbs;
    crumbs.name = "side-2";
    crumbs.templateId = "combobox";
    crumbs.itemsFrom = "main";
    crumbs.settings["combobox"] = FindTemplate("combobox")->defaults();
    project.menus = {footer, crumbs};
    return project;
}

// The lines of "menus" as the file keeps them: after "site" (none here), before the main
// menu's sections; each menu indented by four, its keys by six and its items and fields by
// eight; only the sections of its own template.
constexpr const char* kMenusText = R"(  "menus": [
    {
      "name": "footer",
      "template": "combobox",
      "items": [
        {"caption": "Imprint", "link": "/imprint/"}
      ],
      "combobox": {
        "backgroundColor": "#000000",
        "textColor": "#FFFFFF",
        "width": "10em",
        "fontFamily": "Arial, Helvetica, sans-serif",
        "fontStyle": "normal",
        "fontSize": "12px",
        "fontWeight": "bold",
        "className": "cb_mnu_01",
        "selectedItem": 0
      }
    },
    {
      "name": "side-2",
      "template": "combobox",
      "itemsFrom": "main",
      "combobox": {
        "backgroundColor": "#000000",
        "textColor": "#FFFFFF",
        "width": "200px",
        "fontFamily": "Arial, Helvetica, sans-serif",
        "fontStyle": "normal",
        "fontSize": "12px",
        "fontWeight": "bold",
        "className": "cb_mnu_01",
        "selectedItem": 0
      }
    }
  ],
  "horizontal": {
)";

// Checks the head of the text, compares the part straight after the main items with kMenusText,
// then reads the whole text back. Because kMenusText ends with the opening of "horizontal", the
// comparison also fails when something slips in between the menus and the first section of the
// main menu.
TEST(ProjectMenusTest, AreWrittenAsFormatThreeAfterTheItemsAndReadBackEqual) {
    const Project project = TwoMenuProject();
    const std::string json = ProjectToJson(project);
    EXPECT_TRUE(json.starts_with("{\n  \"format\": 3,\n  \"template\": \"navbar\",\n")) << json;
    // The last main item and the end of its list serve as the landmark. Its level is written
    // because it is 1; the footer item in kMenusText has level 0 and shows no "level" key.
    const std::string afterItems = "    {\"caption\": \"Install\", \"link\": \"/guide/i\", "
                                   "\"level\": 1}\n  ],\n";
    const auto menus = json.find(afterItems);
    // The test has to stop here when the landmark is missing: npos plus the length of afterItems
    // wraps round to that length minus one, and substr would cut out an unrelated piece.
    ASSERT_NE(menus, std::string::npos) << json;
    EXPECT_EQ(json.substr(menus + afterItems.size(), std::string(kMenusText).size()), kMenusText);
    EXPECT_EQ(ParseProject(json, "p.json"), project);
    // Just the menus are compared for this reader: it leaves project.items empty and keeps the
    // main items apart, so whole projects would differ.
    EXPECT_EQ(ParseProjectForGenerating(json, "p.json").project.menus, project.menus);
    EXPECT_EQ(ProjectToJson(ParseProject(json, "p.json")), json);
}

// The format number follows from the contents: 1 for a plain project, 2 once a site folder is set,
// 3 with menus.
TEST(ProjectMenusTest, AProjectWithoutMenusKeepsItsFormatAndText) {
    Project project = TwoMenuProject();
    project.menus.clear();
    const std::string json = ProjectToJson(project);
    EXPECT_TRUE(json.starts_with("{\n  \"format\": 1,\n")) << json;
    EXPECT_EQ(json.find("menus"), std::string::npos);
    project.site.folder = "www";
    EXPECT_TRUE(ProjectToJson(project).starts_with("{\n  \"format\": 2,\n"));
    // An empty list is no menus at all.
    const Project read = ParseProject(R"({"format": 3, "menus": []})", "p.json");
    EXPECT_TRUE(read.menus.empty());
    // The text declared format 3, yet nothing in it needs more than 1, so the declared number is
    // not carried over when the project is written.
    EXPECT_TRUE(ProjectToJson(read).starts_with("{\n  \"format\": 1,\n"));
}

// The generating reader reaches the main items through items(), while a named menu stores its
// items in its own list. Both lists hold one item with different texts, so an item landing in the
// wrong list would show up.
TEST(ProjectMenusTest, ItemsOfANamedMenuAreItsOwnWhenTheMainItemsAreViewed) {
    const ProjectForGenerating read = ParseProjectForGenerating(
        R"({"items": [{"caption": "A", "link": "/a"}], "menus": [{"name": "f", "template":)"
        R"( "vertical", "items": [{"caption": "B", "link": "/b", "level": 1}]}]})",
        "p.json");
    ASSERT_EQ(read.items().Count(), 1);
    EXPECT_EQ(read.items().ItemAt(0).caption, "A");
    ASSERT_EQ(read.project.menus.size(), 1u);
    EXPECT_EQ(read.project.menus[0].items.ItemAt(0), (MenuItem{"B", "/b", 1}));
}

// One value for "menus" and the message it must bring, empty when it is to be read. The name also
// ends up in the test's name, so it has to be unique within the instantiation.
struct MenusReadCase {
    std::string name;
    std::string menus; // the value of "menus"
    std::string refusal;
};

void PrintTo(const MenusReadCase& row, std::ostream* os) {
    *os << row.name;
}

class MenusReadTest : public ::testing::TestWithParam<MenusReadCase> {};

// Both readers have to refuse the same texts in the same words. The wrapper in front of the value
// is ten characters long, so the value starts at column 11 and the opening brace of a first menu
// stands at column 12; the expected places count from there.
TEST_P(MenusReadTest, RefusesWithTheExactMessage) {
    const std::string json = R"({"menus": )" + GetParam().menus + "}";
    for (const bool viewed : {false, true}) {
        // Starts empty for each reader and stays so when nothing is thrown, which lets one
        // comparison serve accepted and refused texts alike.
        std::string refusal;
        try {
            if (viewed) {
                ParseProjectForGenerating(json, "p.json");
            } else {
                ParseProject(json, "p.json");
            }
        } catch (const Error& error) {
            EXPECT_EQ(error.status(), ExitStatus::kBadInput);
            refusal = error.what();
        }
        EXPECT_EQ(refusal, GetParam().refusal) << (viewed ? "viewed" : "copied");
    }
}

// A bad value is reported where it starts: the name in [{"name": "Footer" begins at column 21. A
// missing key, a repeated name or "items" beside "itemsFrom" points at the opening brace of the
// menu. An "itemsFrom" that leads nowhere, to itself or to a borrowing menu points at column 11,
// the start of the list: a menu may name a later one, so this can be judged only once the whole
// list is read.
INSTANTIATE_TEST_SUITE_P(
    Menus, MenusReadTest,
    ::testing::Values(
        MenusReadCase{"Good",
                      R"([{"name": "f-1", "template": "navbar", "items": []},)"
                      R"( {"name": "c", "template": "vertical", "itemsFrom": "f-1"}])",
                      ""},
        MenusReadCase{"ItemsFromALaterMenu",
                      R"([{"name": "c", "template": "vertical", "itemsFrom": "f"},)"
                      R"( {"name": "f", "template": "navbar"}])",
                      ""},
        MenusReadCase{
            "NotAnArray", R"({})",
            R"(p.json: "menus" must be an array of menus, not object (line 1, column 11))"},
        MenusReadCase{"MenuNotAnObject", R"(["footer"])",
                      R"(p.json: a menu must be an object with "name" and "template", not string)"
                      R"( (line 1, column 12))"},
        MenusReadCase{"UpperCaseName", R"([{"name": "Footer", "template": "navbar"}])",
                      R"(p.json: menu 1: "name": name "Footer" may hold lower-case letters a-z,)"
                      R"( digits and "-" only (line 1, column 21))"},
        MenusReadCase{"Underscore", R"([{"name": "a_b", "template": "navbar"}])",
                      R"(p.json: menu 1: "name": name "a_b" may hold lower-case letters a-z,)"
                      R"( digits and "-" only (line 1, column 21))"},
        MenusReadCase{"Main", R"([{"name": "main", "template": "navbar"}])",
                      R"(p.json: menu 1: "name": "main" is the project's own menu; give this one)"
                      R"( another name (line 1, column 21))"},
        MenusReadCase{"EmptyName", R"([{"name": "", "template": "navbar"}])",
                      R"(p.json: menu 1: "name": a menu needs a "name" (line 1, column 21))"},
        MenusReadCase{"Repeated",
                      R"([{"name": "f", "template": "navbar"}, {"name": "f", "template": )"
                      R"("vertical"}])",
                      R"(p.json: menu 2: menu 1 is named "f" already; names are unique)"
                      R"( (line 1, column 49))"},
        MenusReadCase{"NoName", R"([{"template": "navbar"}])",
                      R"(p.json: menu 1: a menu needs a "name" (line 1, column 12))"},
        MenusReadCase{"NoTemplate", R"([{"name": "f"}])",
                      R"(p.json: menu 1: a menu needs a "template" (line 1, column 12))"},
        MenusReadCase{
            "UnknownTemplate", R"([{"name": "f", "template": "round"}])",
            R"(p.json: menu 1: "template": unknown template "round": choose )" +
                [] {
                    // Joins the ids as the message does: a, b and c give "a, b or c". Taking them
                    // from the registry keeps the row right when a template is added.
                    std::string ids;
                    const auto& all = Templates();
                    for (std::size_t i = 0; i < all.size(); ++i) {
                        ids += (i == 0 ? "" : i + 1 == all.size() ? " or " : ", ") + all[i].id();
                    }
                    return ids;
                }() +
                " (line 1, column 38)"},
        MenusReadCase{"ItemsAndItemsFrom",
                      R"([{"name": "f", "template": "navbar", "items": [], "itemsFrom": "main"}])",
                      R"(p.json: menu 1: a menu has "items" of its own or "itemsFrom" another)"
                      R"( menu, not both (line 1, column 12))"},
        MenusReadCase{"ItemsFromNoMenu",
                      R"([{"name": "f", "template": "navbar", "itemsFrom": "header"}])",
                      R"(p.json: "menus": menu "f": "itemsFrom" "header" names no menu (the)"
                      R"( menus are main, f) (line 1, column 11))"},
        MenusReadCase{"ItemsFromItself",
                      R"([{"name": "f", "template": "navbar", "itemsFrom": "f"}])",
                      R"(p.json: "menus": menu "f": "itemsFrom" names the menu itself)"
                      R"( (line 1, column 11))"},
        MenusReadCase{"ItemsFromAMenuThatTakesItsItems",
                      R"([{"name": "a", "template": "navbar", "itemsFrom": "main"},)"
                      R"( {"name": "b", "template": "navbar", "itemsFrom": "a"}])",
                      R"(p.json: "menus": menu "b": "itemsFrom" "a" takes its items from "main";)"
                      R"( name that menu instead (line 1, column 11))"},
        MenusReadCase{"UnknownKey", R"([{"name": "f", "template": "navbar", "site": {}}])",
                      R"(p.json: menu 1: unknown key "site" (a menu holds "name", "template",)"
                      R"( "itemsFrom", "items", )" +
                          [] {
                              // Here the ids are quoted and joined by commas alone, since each is
                              // a key a menu may hold. They follow the four fixed keys in the
                              // message.
                              std::string ids;
                              for (const MenuTemplate& t : Templates()) {
                                  ids += (ids.empty() ? "\"" : ", \"") + t.id() + "\"";
                              }
                              return ids;
                          }() +
                          ") (line 1, column 48)"},
        MenusReadCase{"DuplicateSection",
                      R"([{"name": "f", "template": "navbar", "navbar": {}, "navbar": {}}])",
                      R"(p.json: menu 1: duplicate key "navbar" (line 1, column 62))"},
        MenusReadCase{"BadItem",
                      R"([{"name": "f", "template": "navbar", "items": [{"caption": "A"}]}])",
                      R"(p.json: menu 1: item 1 has no "link" (line 1, column 73))"},
        MenusReadCase{"BadField",
                      R"([{"name": "f", "template": "navbar", "navbar": {"width": "1"}}])",
                      R"(p.json: menu 1: "navbar": unknown field "width" for template navbar)"
                      R"( (--list-fields lists them) (line 1, column 59))"}),
    [](const auto& info) { return info.param.name; });

// MenuProject turns one named menu into a project that can be generated by itself: template, items
// and sections come from the menu, the site from the project, and the list of menus is left empty.
TEST(MenuProjectTest, IsTheNamedMenusTemplateItemsAndSectionsWithTheProjectsSite) {
    Project project = TwoMenuProject();
    project.site = {"www", "https://example.org/docs/"};
    const Project footer = MenuProject(project, "footer");
    EXPECT_EQ(footer.templateId, "combobox");
    EXPECT_EQ(footer.items, project.menus[0].items);
    EXPECT_EQ(footer.settings, project.menus[0].settings);
    EXPECT_EQ(footer.site, project.site);
    EXPECT_TRUE(footer.menus.empty());
    const Project side = MenuProject(project, "side-2");
    EXPECT_EQ(side.items, project.items); // itemsFrom "main"
    // Asking for main gives the project back whole, its named menus included, unlike the results
    // above.
    EXPECT_EQ(MenuProject(project, "main"), project);
    try {
        MenuProject(project, "header");
        // Reached when nothing was thrown; without it the test would pass although the unknown
        // name was accepted.
        ADD_FAILURE() << "no refusal";
    } catch (const Error& error) {
        EXPECT_EQ(error.status(), ExitStatus::kBadInput);
        EXPECT_STREQ(error.what(),
                     R"(no menu is named "header" (the project's menus are main, footer, side-2))");
    }
    // main comes first although no entry of project.menus has that name; the others follow in list
    // order, as in the message above.
    EXPECT_EQ(MenuNames(project), (std::vector<std::string>{"main", "footer", "side-2"}));
}

struct ApartCase {
    std::string name;
    std::string first;  // "template:className"
    std::string second; // "template:className"
    bool apart;
};

void PrintTo(const ApartCase& row, std::ostream* os) {
    *os << row.name;
}

// Makes a menu with the template's defaults and replaces className alone. "navbar:site-nav" splits
// at index 6 into "navbar" and "site-nav". The spec needs a colon and the id of a registered
// template, because the pointer from FindTemplate is dereferenced straight away.
MenuOnPage OnPage(const std::string& name, const std::string& spec) {
    const auto colon = spec.find(':');
    const MenuTemplate* menuTemplate = FindTemplate(spec.substr(0, colon));
    MenuOnPage menu{name, menuTemplate, menuTemplate->defaults()};
    menu.values[*menuTemplate->fieldIndex("className")] = spec.substr(colon + 1);
    return menu;
}

class MenusApartTest : public ::testing::TestWithParam<ApartCase> {};

// Every id and class a template writes is its className or className-something: two menus
// meet when one name equals the other or starts the other followed by "-".
TEST_P(MenusApartTest, RefusesMenusWhoseNamesWouldMeet) {
    const std::vector<MenuOnPage> menus = {OnPage("main", GetParam().first),
                                           OnPage("footer", GetParam().second)};
    if (GetParam().apart) {
        EXPECT_NO_THROW(CheckMenusApart(menus));
    } else {
        EXPECT_THROW(CheckMenusApart(menus), Error);
    }
}

// nav and nav-list meet because the second begins with "nav-", and the longer name may come first
// or second. nav and navbar stay apart, as a "b" and not a dash follows the shared letters; so do
// nav-a and nav-b, since neither begins the other. Different templates still clash on the same
// class name.
INSTANTIATE_TEST_SUITE_P(
    Names, MenusApartTest,
    ::testing::Values(ApartCase{"Different", "navbar:site-nav", "dropdown:foot", true},
                      ApartCase{"Same", "navbar:nav", "dropdown:nav", false},
                      ApartCase{"SameInOriginalTemplates", "horizontal:h_mnu_01",
                                "horizontal:h_mnu_01", false},
                      ApartCase{"OneStartsTheOthersIds", "navbar:nav", "megamenu:nav-list", false},
                      ApartCase{"OtherWayRound", "dropdown:nav-sub", "navbar:nav", false},
                      ApartCase{"SharedStartWithoutDash", "navbar:nav", "navbar:navbar", true},
                      ApartCase{"SameStartDifferentEnds", "navbar:nav-a", "navbar:nav-b", true}),
    [](const auto& info) { return info.param.name; });

// The menus appear in the order they were passed in, each with its class name, even where the two
// class names are equal.
TEST(MenusApartTest, TheMessageNamesBothMenusAndTheirClassNames) {
    try {
        CheckMenusApart({OnPage("main", "navbar:nav"), OnPage("footer", "dropdown:nav")});
        ADD_FAILURE() << "no refusal";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(),
                     R"(menus "main" and "footer" would write the same ids and class names into)"
                     R"( a page (class names "nav" and "nav"); give one of them another)"
                     R"( className)");
    }
}

} // namespace
} // namespace larkspan
