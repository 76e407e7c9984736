// Menus read from small pages of the shapes real sites have, by an HTML5 parser.

#include "exchange/html_menu_reader.h"
#include "exchange/imported_menu.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace larkspan {
namespace {

// Table-driven checks of ReadHtmlMenu: pages go in as text, and the items, warnings or error that
// come out are compared with a row of expected values. Four parametrised suites share one pattern:
// a case struct, an empty fixture, a test body and a table whose row names become test names. Two
// suites cover pages that yield a menu, one with inline HTML and an element id, one with files
// read by PageFile and an options object. The other two cover calls that must throw Error, and
// compare its status and whole message. Items must match exactly, while a warning need only
// contain the expected text at the same position. Two plain tests at the end cover the base
// element and very deep nesting.
struct PageCase {
    const char* name;
    std::string html;
    // Empty leaves the choice of menu to the reader. Otherwise it names the element to read, which
    // can be a bare list outside any nav, as in IdOfAListWithoutNav.
    std::string elementId;
    // Caption, link and level of each item, flattened in page order. Level 0 is the top, and a
    // submenu's items follow their parent one level higher: Laptops at 1 comes right after
    // Products at 0. A heading without a link keeps its place with an empty link.
    std::vector<MenuItem> items;
    // Each warning must hold its text, in order; there are no others.
    std::vector<std::string> warnings;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of PageCase. Without it a failing case would be printed as the raw bytes of the struct instead
// of its name. Each case struct needs its own overload for the same reason.
void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}

// Holds no state; it only ties the suite to its parameter type, so the cases cannot affect each
// other through it.
class HtmlMenuShapes : public ::testing::TestWithParam<PageCase> {};

TEST_P(HtmlMenuShapes, ReadsTheItemsABrowserShows) {
    const PageCase& page = GetParam();
    const ImportedMenu menu = ReadHtmlMenu(page.html, page.elementId, "page.html");
    EXPECT_EQ(menu.items, page.items);
    // The loop below indexes menu.warnings by the length of the expected list, so a difference in
    // count has to end the test here. An EXPECT would carry on and could read past the end of a
    // shorter list. The actual warnings are printed because the two counts alone would not tell
    // which one is extra or absent.
    ASSERT_EQ(menu.warnings.size(), page.warnings.size())
        << ::testing::PrintToString(menu.warnings);
    for (std::size_t i = 0; i < page.warnings.size(); ++i) {
        // Matching a part keeps the rows short and lets the rest of the wording change. Because
        // both sides use the same index, the right warnings in the wrong order still fail.
        EXPECT_NE(menu.warnings[i].find(page.warnings[i]), std::string::npos) << menu.warnings[i];
    }
}

// Several rows differ in one decision. With two navs the first one holding a list is read and a
// warning given, but choosing by id gives no warning. The breadcrumb nav holds a link but no list,
// so the later nav wins. In the folding row D sits inside four lists, which is level 3 counted
// from 0; it is kept at level 2 beside C, and its warning calls it item 4, counted from 1. Line
// breaks inside a caption become one space, while those around a link are dropped.
const std::vector<PageCase> kPages{
    {"NavWithNestedLists",
     R"(<!DOCTYPE html><html><head><title>Shop</title></head><body>
<header><nav class="main"><ul class="menu">
  <li class="menu-item"><a href="/">Home</a></li>
  <li class="menu-item has-children"><a href="/products/">Products</a>
    <ul class="sub-menu">
      <li><a href="/products/laptops/">Laptops</a></li>
      <li><a href="/products/phones/">Phones</a></li>
    </ul>
  </li>
  <li><a href="/contact/">Contact</a></li>
</ul></nav></header><main><ul><li><a href="/not-menu">Not menu</a></li></ul></main></body></html>)",
     "",
     {{"Home", "/", 0},
      {"Products", "/products/", 0},
      {"Laptops", "/products/laptops/", 1},
      {"Phones", "/products/phones/", 1},
      {"Contact", "/contact/", 0}},
     {}},
    {"UnclosedListItems",
     "<nav><ul><li><a href=/a>A</a><li><a href=/b>B</a><ol><li><a href=/b1>B1</a><li><a "
     "href=/b2>B2</a></ol><li><a href=/c>C</a></ul></nav>",
     "",
     {{"A", "/a", 0}, {"B", "/b", 0}, {"B1", "/b1", 1}, {"B2", "/b2", 1}, {"C", "/c", 0}},
     {}},
    {"EntitiesInCaptionsAndLinks",
     // In an attribute "&copy=" stays as it is (a reference followed by "=" is not one there),
     // while "&amp;" and "&lt;" are decoded; in text every reference is decoded.
     R"(<nav><ul>
<li><a href="/search?q=fish&amp;chips&lt;">Fish &amp; Chips&nbsp;&copy; &#x263A;&#9731;</a>
<li><a href="/legal?a=1&copy=2">Caf&eacute; &lt;Bar&gt; &quot;x&quot; &apos;y&apos;</a>
</ul></nav>)",
     "",
     {{"Fish & Chips\u00A0\u00A9 \u263A\u2603", "/search?q=fish&chips<", 0},
      {"Caf\u00E9 <Bar> \"x\" 'y'", "/legal?a=1&copy=2", 0}},
     {}},
    {"IconsInsideLinks",
     R"(<nav><ul>
<li><a href="/"><svg aria-hidden="true" viewBox="0 0 10 10"><title>house</title><path d="M0 0"/></svg> Home</a></li>
<li><a href="/search"><i class="fa fa-search" aria-hidden="true"></i><span class="sr-only">Search</span></a></li>
<li><a href="/cart"><img src="cart.png" alt="Cart"></a></li>
<li><a href="/account" aria-label="Your account"><span class="icon icon-user"></span></a></li>
<li><a href="/blog"><span class="icon"></span> <strong>The</strong>
    <em>Blog</em>  </a></li>
</ul></nav>)",
     "",
     {{"Home", "/", 0},
      {"Search", "/search", 0},
      {"Cart", "/cart", 0},
      {"Your account", "/account", 0},
      {"The Blog", "/blog", 0}},
     {}},
    {"SecondNavIsNotRead",
     R"(<nav><ul><li><a href="/">Home</a><li><a href="/about">About</a></ul></nav>
<footer><nav><ul><li><a href="/privacy">Privacy</a></ul></nav></footer>)",
     "",
     {{"Home", "/", 0}, {"About", "/about", 0}},
     {"the page has 2 nav elements"}},
    {"IdPicksTheSecondNav",
     R"(<nav><ul><li><a href="/">Home</a></ul></nav>
<nav id="legal"><ul><li><a href="/privacy">Privacy</a><li><a href="/terms">Terms</a></ul></nav>)",
     "legal",
     {{"Privacy", "/privacy", 0}, {"Terms", "/terms", 0}},
     {}},
    {"IdOfAListWithoutNav",
     R"(<div class="sidebar"><ul id="side"><li><a href="/x">X</a><li><a href="/y">Y</a></ul></div>)",
     "side",
     {{"X", "/x", 0}, {"Y", "/y", 0}},
     {}},
    {"BreadcrumbNavWithoutListComesFirst",
     R"(<nav aria-label="Breadcrumb"><a href="/">Home</a> &rsaquo; <span>Shop</span></nav>
<nav aria-label="Main"><ul><li><a href="/shop">Shop</a></ul></nav>)",
     "",
     {{"Shop", "/shop", 0}},
     {"the page has 2 nav elements"}},
    {"CrLfWithByteOrderMark",
     "\xEF\xBB\xBF<!DOCTYPE html>\r\n<html>\r\n<body>\r\n<nav>\r\n<ul>\r\n"
     "<li><a href=\"/a\">Line\r\nbroken</a></li>\r\n"
     "<li><a href=\"\r\n  /b\r\n\">B</a></li>\r\n</ul>\r\n</nav>\r\n</body>\r\n</html>\r\n",
     "",
     {{"Line broken", "/a", 0}, {"B", "/b", 0}},
     {}},
    {"CommentsAndScriptsInTheList",
     R"(<nav><ul>
<!-- <li><a href="/old">Old</a></li> -->
<li><a href="/new">New</a></li>
<script>document.write('<li><a href="/js">JS</a></li>');</script>
<template><li><a href="/tpl">Template</a></li></template>
</ul></nav>)",
     "",
     {{"New", "/new", 0}},
     {}},
    {"DeeperListsFoldIntoTheDeepestLevel",
     R"(<nav><ul><li><a href="/a">A</a><ul><li><a href="/b">B</a><ul>
<li><a href="/c">C</a><ul><li><a href="/d">D</a></ul></ul></ul><li><a href="/e">E</a></ul></nav>)",
     "",
     {{"A", "/a", 0}, {"B", "/b", 1}, {"C", "/c", 2}, {"D", "/d", 2}, {"E", "/e", 0}},
     {"item 4 \"D\" is nested at level 3"}},
    {"HeadingWithoutLinkOverASubmenu",
     R"(<nav><ul><li><a href="/">Home</a><li><button type="button">Products</button>
<ul><li><a href="/p/1">One</a></ul></ul></nav>)",
     "",
     {{"Home", "/", 0}, {"Products", "", 0}, {"One", "/p/1", 1}},
     {"item 2 \"Products\" has no link"}},
    {"ListPlacedStraightInAList",
     R"(<nav><ul><li><a href="/a">A</a></li><ul><li><a href="/a1">A1</a></li></ul></ul></nav>)",
     "",
     {{"A", "/a", 0}, {"A1", "/a1", 1}},
     {}},
    {"LinkWithoutHref",
     R"(<nav><ul><li><a>Soon</a><li><a href="">Here</a></ul></nav>)",
     "",
     {{"Soon", "", 0}, {"Here", "", 0}},
     {"item 1 \"Soon\" links nowhere"}},
};

// The last argument turns a row's name into the end of the test name, as in
// Pages/HtmlMenuShapes.ReadsTheItemsABrowserShows/UnclosedListItems. GoogleTest accepts only
// letters, digits and underscores there and requires the names to be unique within the suite, so a
// new row must follow both rules.
INSTANTIATE_TEST_SUITE_P(Pages, HtmlMenuShapes, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return std::string(info.param.name); });

// A page and id for which no menu can be read, so the expected result is one thrown message rather
// than items and warnings.
struct MissingMenuCase {
    const char* name;
    std::string html;
    std::string elementId;
    std::string message; // the whole message
};

void PrintTo(const MissingMenuCase& c, std::ostream* os) {
    *os << c.name;
}

class HtmlMenuMissing : public ::testing::TestWithParam<MissingMenuCase> {};

TEST_P(HtmlMenuMissing, SaysWhatWasLookedFor) {
    const MissingMenuCase& page = GetParam();
    try {
        // The returned menu is dropped on purpose: the call has to throw, and reaching the next
        // statement is the failure.
        ReadHtmlMenu(page.html, page.elementId, "page.html");
        // FAIL records the failure and returns from the test body. An exception of another type is
        // not caught below and is reported by GoogleTest as a failure too.
        FAIL() << "read a menu";
    } catch (const Error& error) {
        EXPECT_EQ(error.status(), ExitStatus::kBadInput);
        // Compared as a whole, unlike the warnings, so any change in the wording of an error has
        // to be made in the table as well.
        EXPECT_EQ(std::string(error.what()), page.message);
    }
}

// The same "found no menu" text covers a page without lists, a nav whose items have no links, and
// an empty page, while an id that fails gets a message of its own. The byte in the NotUtf8 row is
// counted from 1: the tags before the caption take 5 + 4 + 4 + 10 = 23 bytes, "Caf" takes bytes 24
// to 26, and the lone \xE9 is byte 27. Editing the markup before it changes that number.
const std::vector<MissingMenuCase> kMissing{
    {"NoNavNorList", "<html><body><p><a href=/>Home</a></p></body></html>", "",
     "page.html: found no menu: no nav element or list (ul, ol) holds links (a); "
     "--import-selector CSS or --import-id ID picks the element that holds the menu"},
    {"NavWithoutLinks", "<nav><ul><li>Home<li>About</ul></nav>", "",
     "page.html: found no menu: no nav element or list (ul, ol) holds links (a); "
     "--import-selector CSS or --import-id ID picks the element that holds the menu"},
    {"UnknownId", "<nav id=main><ul><li><a href=/>Home</a></ul></nav>", "menu",
     "page.html: no element has the id \"menu\""},
    {"IdWithoutLinks", "<nav id=main><ul><li><a href=/>Home</a></ul></nav><p id=x>text</p>", "x",
     "page.html: the element with the id \"x\" holds no links (a)"},
    {"NotUtf8", "<nav><ul><li><a href=/>Caf\xE9</a></ul></nav>", "",
     "page.html: the page is not UTF-8 text (byte 27); save it as UTF-8 and import it again"},
    {"Empty", "", "",
     "page.html: found no menu: no nav element or list (ul, ol) holds links (a); "
     "--import-selector CSS or --import-id ID picks the element that holds the menu"},
};

INSTANTIATE_TEST_SUITE_P(Pages, HtmlMenuMissing, ::testing::ValuesIn(kMissing),
                         [](const auto& info) { return std::string(info.param.name); });

// Pages in the shapes real sites have, read from tests/exchange/html_pages.
std::string PageFile(const std::string& name) {
    // LARKSPAN_HTML_PAGES must expand to a string naming the folder; the name may include a
    // subfolder, as in "services/index.html". Binary mode keeps line ends as they are in the file
    // on every platform.
    std::ifstream in(std::string(LARKSPAN_HTML_PAGES) + "/" + name, std::ios::binary);
    // An ASSERT cannot be used here, since it returns without a value and this function returns a
    // string. If the file does not open, the test is marked as failed and goes on with an empty
    // page, so later mismatches in the same test follow from this one.
    EXPECT_TRUE(in.good()) << name;
    // Stream buffer iterators copy every byte, white space included, where formatted reading would
    // skip it. The empty braces are the end iterator.
    return {std::istreambuf_iterator<char>(in), {}};
}

// Like PageCase, but the page is a file, and the menu is chosen by a selector and its links
// resolved against an address.
struct SitePageCase {
    const char* name;
    // Path below the pages folder. The same text is also handed to the reader as the name of the
    // page.
    std::string file;
    // Empty lets the reader look for the menu itself. A given selector settles the choice, so the
    // rows that have one expect no warning about how the menu was found.
    std::string selector;
    std::string base; // as --import-base gives it; empty: the site root
    std::vector<MenuItem> items;
    // Each warning must hold its text, in order; there are no others.
    std::vector<std::string> warnings;
};

void PrintTo(const SitePageCase& c, std::ostream* os) {
    *os << c.name;
}

class HtmlSitePages : public ::testing::TestWithParam<SitePageCase> {};

TEST_P(HtmlSitePages, EveryLinkIsAnItemOrAWarning) {
    const SitePageCase& page = GetParam();
    HtmlImportOptions options;
    options.selector = page.selector;
    // An empty base is never parsed; options.page then keeps its default, which the expected
    // warnings show as "/".
    if (!page.base.empty()) {
        options.page = ParsePageAddress(page.base);
    }
    const ImportedMenu menu = ReadHtmlMenu(PageFile(page.file), options, page.file);
    EXPECT_EQ(menu.items, page.items);
    // Must stop the test on a mismatch, as the loop below relies on equal lengths. It also catches
    // a link that was left out with a warning the row does not expect.
    ASSERT_EQ(menu.warnings.size(), page.warnings.size())
        << ::testing::PrintToString(menu.warnings);
    for (std::size_t i = 0; i < page.warnings.size(); ++i) {
        EXPECT_NE(menu.warnings[i].find(page.warnings[i]), std::string::npos) << menu.warnings[i];
    }
}

// Shared by two rows to show that a page's folder and the page's own file, given as the base,
// resolve links alike. Six of the ten links are relative to the page and get rewritten: Home,
// Services, Web design, SEO, About and Up. The fragment, the mailto link, the full address and the
// root-relative "/jobs/" stay as written.
const std::vector<MenuItem> kServicesFromTheirFolder{{"Home", "/index.html", 0},
                                                     {"Services", "/services/index.html", 0},
                                                     {"Web design", "/services/web.html", 1},
                                                     {"SEO", "/services/seo.html#pricing", 1},
                                                     {"About", "/about.html", 0},
                                                     {"Contact", "#contact", 0},
                                                     {"Mail us", "mailto:hello@acme.example", 0},
                                                     {"Blog", "https://blog.acme.example/", 0},
                                                     {"Jobs", "/jobs/", 0},
                                                     {"Up", "/up.html", 0}};

const std::vector<SitePageCase> kSitePages{
    {"DropdownPanelsAndFrameworkMenus",
     "dropdown_panel.html",
     "",
     "",
     {{"Home", "/", 0},
      {"Services", "/services/", 0},
      {"Web design", "/services/web.html", 1},
      {"SEO", "/services/seo.html", 1},
      {"Hosting", "/services/hosting.html", 1},
      {"Company", "#", 0},
      {"About", "/about.html", 1},
      {"Jobs", "/jobs.html", 1},
      {"Blog", "#", 0},
      {"News", "/blog/news.html", 1},
      {"Archive", "/blog/archive.html", 1}},
     {}},
    {"SidebarWithCollapsedDivGroups",
     "sidebar_groups.html",
     "",
     "",
     {{"Dashboard", "/index.html", 0},
      {"Components", "#", 0},
      {"Buttons", "/buttons.html", 1},
      {"Cards", "/cards.html", 1},
      {"Pages", "#", 0},
      {"Login Screens:", "", 1},
      {"Login", "/login.html", 2},
      {"Register", "/register.html", 2}},
     {"the page has no nav element holding links; the menu is the first list of links, <ul "
      "class=\"navbar-nav sidebar accordion\">",
      "item 6 \"Login Screens:\" has no link (a); its link is left empty",
      "5 links relative to the page were resolved against its address / (\"index.html\" is now "
      "\"/index.html\")"}},
    {"SidebarOfDivGroupsBySelector",
     "sidebar_div_groups.html",
     "aside.docs-sidebar",
     "",
     {{"Getting started", "", 0},
      {"Install", "/docs/install/", 1},
      {"First steps", "/docs/first-steps/", 1},
      {"Guides", "", 0},
      {"Menus", "/docs/menus/", 1},
      {"Themes", "/docs/themes/", 1},
      {"Deploy", "/docs/deploy/", 1},
      {"Changelog", "/changelog/", 0}},
     {"item 1 \"Getting started\" has no link", "item 4 \"Guides\" has no link"}},
    {"SelectorWithDescendant",
     "sidebar_div_groups.html",
     "body  .sidebar-group   div",
     "",
     {{"Menus", "/docs/menus/", 0}, {"Themes", "/docs/themes/", 0}, {"Deploy", "/docs/deploy/", 0}},
     {}},
    {"HiddenAndScreenReaderTextLeftOut",
     "hidden_text.html",
     "",
     "",
     {{"Home", "/", 0},
      {"Features", "/features/", 0},
      {"Pricing", "/pricing/", 0},
      {"FAQ", "/faq/", 0},
      {"Blog", "/blog/", 0},
      {"Shop", "/shop/", 0},
      {"Help", "/help/", 0}},
     {"1 link beside the menu's lists, not in them, left out: \"Brand\" (/)"}},
    {"NoBreakSpacesTrimmed",
     "nbsp_captions.html",
     "",
     "",
     {{"Home", "/", 0},
      {"About us", "/about/", 0},
      {"Our\u00A0work", "/work/", 0},
      {"Contact", "/contact/", 0}},
     {}},
    {"IconOnlyLinksTakeTheirNameOrWarn",
     "icon_links.html",
     "",
     "",
     {{"Search", "/search/", 0},
      {"Alerts", "/alerts/", 0},
      {"7", "/messages/", 0},
      {"", "/settings/", 0},
      {"2024", "/2024/", 0}},
     {"item 3 \"7\" is an icon with \"7\" beside it and no aria-label or title to name it",
      "item 4 \"\" has no text in its link"}},
    {"JekyllDefaultThemeHeader",
     "jekyll_default_header.html",
     "",
     "",
     {{"About", "/about/", 0}, {"Projects", "/projects/", 0}, {"Contact", "/contact/", 0}},
     {}},
    {"BareListWithoutNav",
     "bare_list.html",
     "",
     "",
     {{"Home", "/index.html", 0},
      {"Photos", "/photos.html", 0},
      {"2025", "/photos/2025.html", 1},
      {"Links", "/links.html", 0}},
     {"the page has no nav element holding links; the menu is the first list of links, <ul>",
      "4 links relative to the page were resolved against its address /"}},
    {"PageInAFolder",
     "services/index.html",
     "",
     "services/",
     kServicesFromTheirFolder,
     {"6 links relative to the page were resolved against its address /services/ "
      "(\"../index.html\" is now \"/index.html\")"}},
    {"PageInAFolderNamedByItsFile",
     "services/index.html",
     "#menu",
     "/services/index.html",
     kServicesFromTheirFolder,
     {"resolved against its address /services/index.html"}},
    {"PageAtAFullAddress",
     "services/index.html",
     "",
     "https://acme.example/services",
     {{"Home", "https://acme.example/index.html", 0},
      {"Services", "https://acme.example/services/index.html", 0},
      {"Web design", "https://acme.example/services/web.html", 1},
      {"SEO", "https://acme.example/services/seo.html#pricing", 1},
      {"About", "https://acme.example/about.html", 0},
      {"Contact", "#contact", 0},
      {"Mail us", "mailto:hello@acme.example", 0},
      {"Blog", "https://blog.acme.example/", 0},
      {"Jobs", "/jobs/", 0},
      {"Up", "https://acme.example/up.html", 0}},
     {"6 links relative to the page were resolved against its address "
      "https://acme.example/services/"}},
};

INSTANTIATE_TEST_SUITE_P(Pages, HtmlSitePages, ::testing::ValuesIn(kSitePages),
                         [](const auto& info) { return std::string(info.param.name); });

// A base element in the page moves the address its links are resolved against.
TEST(HtmlMenuReader, ResolvesAgainstTheBaseElement) {
    // No address is passed in, so the base element alone decides: "intro.html" lands in /docs/v2/,
    // and "../v1/" climbs one folder to /docs/v1/. The nav has no list, and its links are read as
    // items at level 0.
    const ImportedMenu menu = ReadHtmlMenu(
        R"(<head><base href="/docs/v2/"></head><nav><a href="intro.html">Intro</a><a href="../v1/">Old</a></nav>)",
        "", "page.html");
    // The parentheses around the vector are needed because the preprocessor would otherwise split
    // the macro's arguments at the commas inside the braces.
    EXPECT_EQ(menu.items, (std::vector<MenuItem>{{"Intro", "/docs/v2/intro.html", 0},
                                                 {"Old", "/docs/v1/", 0}}));
}

// A page file and a selector that must end in an error, either because nothing usable matches or
// because the selector cannot be parsed.
struct OptionErrorCase {
    const char* name;
    std::string file;
    std::string selector;
    std::string message; // the whole message
};

void PrintTo(const OptionErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class HtmlMenuChoiceErrors : public ::testing::TestWithParam<OptionErrorCase> {};

TEST_P(HtmlMenuChoiceErrors, SaysWhatWasLookedFor) {
    // Only the selector is set; the page address keeps its default, as no message here depends on
    // it.
    HtmlImportOptions options;
    options.selector = GetParam().selector;
    try {
        // A fixed page name is passed instead of the file's own, so the expected messages do not
        // change with the file.
        ReadHtmlMenu(PageFile(GetParam().file), options, "page.html");
        FAIL() << "read a menu";
    } catch (const Error& error) {
        EXPECT_EQ(error.status(), ExitStatus::kBadInput);
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

// Errors about the page start with its name, while errors in the selector itself start with the
// option, since they hold for any page. The first row reads the same file as
// SidebarOfDivGroupsBySelector: without a selector its groups of divs are not taken for a menu.
// For syntax errors the message quotes the offending character, such as ">" in "body > ul".
INSTANTIATE_TEST_SUITE_P(
    Pages, HtmlMenuChoiceErrors,
    ::testing::Values(
        OptionErrorCase{"SidebarOfDivsNeedsASelector", "sidebar_div_groups.html", "",
                        "page.html: found no menu: no nav element or list (ul, ol) holds links "
                        "(a); --import-selector CSS or --import-id ID picks the element that "
                        "holds the menu"},
        OptionErrorCase{"NothingMatches", "bare_list.html", "nav.main",
                        "page.html: no element matches --import-selector \"nav.main\""},
        OptionErrorCase{"MatchesWithoutLinks", "bare_list.html", "h1",
                        "page.html: 1 element matches --import-selector \"h1\", and none holds "
                        "links (a)"},
        OptionErrorCase{"ChildCombinator", "bare_list.html", "body > ul",
                        "--import-selector \"body > ul\": \">\" is not supported; it takes tag "
                        "names, #id and .class, joined by spaces (descendant)"},
        OptionErrorCase{"AttributeSelector", "bare_list.html", "a[href]",
                        "--import-selector \"a[href]\": \"[\" is not supported; it takes tag "
                        "names, #id and .class, joined by spaces (descendant)"},
        OptionErrorCase{"EmptyClass", "bare_list.html", "ul.",
                        "--import-selector \"ul.\": \".\" is not followed by a name; it takes "
                        "tag names, #id and .class, joined by spaces (descendant)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every item below the deepest level is folded into it, each with its warning.
TEST(HtmlMenuReader, FoldsEveryDeeperItem) {
    constexpr int kDepth = 200; // 400 elements deep, within the parser's limit
    std::string html = "<nav><ul>";
    // Each turn leaves its li and ul open, so the next item starts inside them, one level deeper:
    // the item of turn i is nested at level i. The innermost ul stays empty and adds no item.
    for (int i = 0; i < kDepth; ++i) {
        html += "<li><a href=/x>x</a><ul>";
    }
    // The end of the nav also closes the lists and items still open inside it, so they need no end
    // tags of their own.
    html += "</nav>";
    const ImportedMenu menu = ReadHtmlMenu(html, "", "deep.html");
    // Has to stop the test on a mismatch, because front() and back() below are undefined on an
    // empty vector.
    ASSERT_EQ(menu.items.size(), static_cast<std::size_t>(kDepth));
    EXPECT_EQ(menu.items.front().level, 0);
    EXPECT_EQ(menu.items.back().level, kDeepestItemLevel);
    // Levels 0, 1 and 2 are kept as they are, and the items at levels 3 to 199 are folded with one
    // warning each: 200 - 3 = 197. The 3 is one more than kDeepestItemLevel and has to change
    // along with it.
    EXPECT_EQ(menu.warnings.size(), static_cast<std::size_t>(kDepth - 3));
}

} // namespace
} // namespace larkspan
