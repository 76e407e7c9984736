// Runs the built larkspan-gen on a copy of a small site (nested folders, index.html and plain
// pages, LF and CR LF, with and without a byte-order mark) and checks the pages it leaves.

#include "../cli/run_command.h"
#include "../cli/test_files.h"

#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace larkspan {
namespace {

namespace fs = std::filesystem;
using test::CommandResult;
using test::ReadFile;
using test::WriteFile;

// The build passes in the path of the program under test as a macro; without that definition the
// file does not compile.
const std::string kGen = LARKSPAN_GEN_PATH;
// The tests write to copies of this folder, not to the folder itself. It also holds two-folders,
// sub-path and several-menus, which the later fixtures copy one at a time.
const fs::path kFixture = LARKSPAN_SITE_FIXTURE_DIR;

// The pages of the fixture, below its "site" folder.
const std::vector<std::string> kPages = {"index.html",           "about.html",
                                         "products/index.html",  "products/laptops/index.html",
                                         "products/phones.html", "search.html"};

// A whole number of seconds, so the exact comparison in IsAged also holds on a file system that
// stores no finer fraction.
constexpr std::int64_t kAgedSeconds = 946684800; // 2000-01-01

// The modification time in nanoseconds.
std::int64_t ModificationTime(const fs::path& path) {
    // The keyword struct is needed because a function of the same name hides the type. The braces
    // zero it, so after a failed stat the result is 0, which IsAged does not mistake for an aged
    // page.
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    // Widening to 64 bits comes before the multiplication: the aged time is 946684800 *
    // 1000000000, about 9.5e17, which overflows 32 bits but fits here.
    return std::int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
}

// Means "not written since Age ran on it", so it proves something only for pages aged earlier in
// the test or in SetUp.
bool IsAged(const fs::path& path) {
    return ModificationTime(path) == kAgedSeconds * 1000000000;
}

// Sets a page's modification time far into the past, so that any write shows.
void Age(const fs::path& path) {
    // utimensat takes the access time first and the modification time second; both are set here,
    // though the tests read back just the second.
    const timespec times[2] = {{kAgedSeconds, 0}, {kAgedSeconds, 0}};
    // A failed ASSERT leaves this helper alone, not the calling test, which runs on with a failure
    // recorded.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Gives each test its own temporary copy of the fixture with all of kPages aged, plus helpers that
// run the program on that copy. The parameterised marker and special-page tests and
// GeneratedSiteTest build on it, so a change to SetUp reaches them too.
class SiteInjectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place and needs a writable buffer, hence a
        // named string and pattern.data() instead of a temporary.
        std::string pattern = (fs::temp_directory_path() / "larkspan-site-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // Set only once the directory exists, so after a failed mkdtemp TearDown is left with an
        // empty path and removes nothing.
        dir_ = pattern;
        // The target already exists, so the contents of the fixture land directly in it:
        // menu.larkspan.json at the top and the pages below "site".
        fs::copy(kFixture, dir_, fs::copy_options::recursive);
        // Aging has to follow the copying, because the copied files carry fresh modification
        // times.
        for (const std::string& page : kPages) {
            Age(site(page));
        }
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path site(const std::string& page) const { return dir_ / "site" / page; }
    std::string project() const { return (dir_ / "menu.larkspan.json").string(); }

    // The page paths come last, behind --inject, so a caller can add another page by appending it,
    // as SpecialPageTest does.
    std::vector<std::string> pageArguments(const std::vector<std::string>& pages) const {
        std::vector<std::string> args{"--project", project(), "--inject"};
        for (const std::string& page : pages) {
            args.push_back(site(page).string());
        }
        return args;
    }

    // Runs the program on the given pages, by default the whole of kPages. Tests that add a faulty
    // or special page pass their own list, since kPages does not know it.
    CommandResult inject(std::vector<std::string> extra = {},
                         const std::vector<std::string>& pages = kPages) const {
        std::vector<std::string> args = pageArguments(pages);
        // Extra arguments go to the front, away from the page list behind --inject.
        // inject({"vertical"}) thus runs with "vertical" as the first argument.
        args.insert(args.begin(), extra.begin(), extra.end());
        return test::RunCommand(kGen, args);
    }

    // Covers the pages of kPages alone: a file that a test adds itself does not show up here and
    // needs its own comparison.
    std::map<std::string, std::string> contents() const {
        std::map<std::string, std::string> all;
        for (const std::string& page : kPages) {
            all[page] = ReadFile(site(page));
        }
        return all;
    }

    fs::path dir_;
};

// The page with the text between each pair of markers taken out.
std::string WithoutMarkedText(std::string page) {
    // Handles the first unnamed pair of each part; markers that carry a menu name do not match the
    // text searched for.
    for (const std::string part : {"head", "body"}) {
        const auto open = page.find("<!-- larkspan:" + part + " -->");
        if (open != std::string::npos) {
            // The 18 is what surrounds the part's name in the opening marker: 14 characters of
            // "<!-- larkspan:" and 4 of " -->". For "body" that makes 22, so begin is the first
            // character after the marker, and the marker itself stays.
            const auto begin = open + part.size() + 18;
            // The length runs to the closing marker, which is expected after the opening one. Both
            // markers survive, so a change to either would show in a comparison.
            page.erase(begin, page.find("<!-- /larkspan:" + part + " -->") - begin);
        }
    }
    return page;
}

// What stands before each closing marker on its line.
std::vector<std::string> ClosingMarkerIndents(const std::string& page) {
    std::vector<std::string> indents;
    for (const std::string part : {"head", "body"}) {
        const auto close = page.find("<!-- /larkspan:" + part + " -->");
        if (close != std::string::npos) {
            // On the first line rfind returns npos, and adding 1 wraps it to 0, the start of the
            // page, so no special case is needed.
            const auto lineStart = page.rfind('\n', close) + 1;
            // Holds whatever precedes the marker, text as well as blanks. If the menu's code ended
            // on the marker's own line, the result would differ from that of the old page.
            indents.push_back(page.substr(lineStart, close - lineStart));
        }
    }
    return indents;
}

// The caption of the item the page's menu marks as current, "" for none.
std::string CurrentCaption(const std::string& page) {
    // The mark ends with the tag's ">", so it matches only where aria-current is the last
    // attribute, and the caption starts right behind it.
    const std::string mark = "aria-current=\"page\">";
    const auto at = page.find(mark);
    if (at == std::string::npos) {
        return {};
    }
    const auto start = at + mark.size();
    // Reads up to the next tag: aria-current="page">Home</a> gives "Home". Entities are not
    // decoded, and if several items were marked the first would be returned.
    return page.substr(start, page.find('<', start) - start);
}

TEST_F(SiteInjectionTest, MarksTheItemLinkingToEachPage) {
    const CommandResult result = inject();
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // From the fixture's links: "https://EXAMPLE.org:443/products/#top" is /products/ on the
    // site https://example.org, "/products/./laptops/index.html" the laptops folder, the
    // relative "products/phones.html" is taken from the site root on every page,
    // "/%61bout.html" is /about.html, and "/search.html?q=menu" is not /search.html.
    const std::map<std::string, std::string> expected = {
        {"index.html", "Home"},
        {"about.html", "About"},
        {"products/index.html", "Products"},
        {"products/laptops/index.html", "Laptops"},
        {"products/phones.html", "Phones"},
        {"search.html", ""},
    };
    for (const auto& [page, caption] : expected) {
        EXPECT_EQ(CurrentCaption(ReadFile(site(page))), caption) << page;
    }
    // Standard output must be exactly the written pages, one path to a line in the order of the
    // arguments. search.html is among them, since its body changes even without a current item.
    EXPECT_EQ(result.out, [&] {
        std::string listing;
        for (const std::string& page : kPages) {
            listing += site(page).string() + "\n";
        }
        return listing;
    }());
}

// --current writes the code for one page to standard output, and --inject works out the page from
// its file path. Both must choose the same item, whichever way the page is spelled.
TEST_F(SiteInjectionTest, CurrentOptionMarksTheSameItemsAsInjection) {
    const std::map<std::string, std::string> expected = {
        {"/", "Home"},
        {"/index.htm", "Home"},
        {"/products/phones.html", "Phones"},
        {"products/laptops/", "Laptops"},
        {"https://example.org/%61bout.html#x", "About"},
    };
    for (const auto& [path, caption] : expected) {
        // --check is on so that the empty error output means something: with a match there must be
        // no warning.
        const CommandResult result = test::RunCommand(
            kGen, {"--project", project(), "--current", path, "--part", "body", "--check"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(CurrentCaption(result.out), caption) << path;
        EXPECT_EQ(result.err, "") << path;
    }
}

TEST_F(SiteInjectionTest, CurrentWithoutAMatchMarksNothingAndCheckSaysSo) {
    const CommandResult result = test::RunCommand(
        kGen, {"--project", project(), "--current", "/search.html", "--part", "body", "--check"});
    // Under --check the missing match is a warning and leaves the exit code at 0; under --strict
    // below, the same run fails with 3.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(CurrentCaption(result.out), "");
    EXPECT_EQ(result.err, "larkspan-gen: warning: --current: no item links to \"/search.html\"; "
                          "no item is marked current\n");
    const CommandResult strict =
        test::RunCommand(kGen, {"--project", project(), "--current", "/search.html", "--strict"});
    EXPECT_EQ(strict.exitCode, 3);
    // No code may reach standard output when --strict fails, so a script that redirects it does
    // not pick up a menu.
    EXPECT_EQ(strict.out, "");
}

// By its address "/" would mark Home. The setting names item 6, "Search", and takes precedence.
TEST_F(SiteInjectionTest, SelectedItemWinsOverTheAddress) {
    const CommandResult result =
        test::RunCommand(kGen, {"--project", project(), "--set", "selectedItem=6", "--current", "/",
                                "--part", "body"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(CurrentCaption(result.out), "Search");
}

TEST_F(SiteInjectionTest, KeepsEverythingOutsideTheMarkersAndThePagesOwnForm) {
    // Must be read before the run, as the pages are changed in place.
    const auto before = contents();
    ASSERT_EQ(inject().exitCode, 0);
    for (const auto& [page, old] : before) {
        const std::string now = ReadFile(site(page));
        // One CR LF is enough to class the page as a CR LF page; the counts below then demand that
        // kind throughout.
        const bool crLf = old.find("\r\n") != std::string::npos;
        const bool bom = old.starts_with("\xEF\xBB\xBF");
        EXPECT_EQ(now.starts_with("\xEF\xBB\xBF"), bom) << page;
        // Every line break of the new page is the page's own kind.
        std::size_t lineFeeds = 0;
        std::size_t crLfs = 0;
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (now[i] == '\n') {
                ++lineFeeds;
                // Adds 1 when the line feed has a carriage return in front. The check i > 0 keeps
                // the look-back from reaching before the start of the page.
                crLfs += i > 0 && now[i - 1] == '\r';
            }
        }
        // All or none: in a CR LF page the two counts are equal, in an LF page no pair may occur.
        // A menu inserted with the wrong line ends would land in between.
        EXPECT_EQ(crLfs, crLf ? lineFeeds : 0) << page;
        // Everything outside the markers, the markers included, is the same byte for byte.
        EXPECT_EQ(WithoutMarkedText(now), WithoutMarkedText(old)) << page;
        // A closing marker keeps its indentation on a line of its own.
        EXPECT_EQ(ClosingMarkerIndents(now), ClosingMarkerIndents(old)) << page;
        // Without this the comparisons above would also pass for a run that wrote nothing.
        EXPECT_NE(now.find("<nav class=\"navbar\""), std::string::npos) << page;
    }
}

// Injection must be repeatable: the code between the markers is compared with what would be
// written, and pages in step are left alone, so their times stay put.
TEST_F(SiteInjectionTest, SecondRunWritesNothing) {
    ASSERT_EQ(inject().exitCode, 0);
    std::map<std::string, std::int64_t> written;
    for (const std::string& page : kPages) {
        // The first run has just written the pages, so they need aging again; otherwise a second
        // write moments later might be hard to tell apart.
        Age(site(page));
        written[page] = ModificationTime(site(page));
    }
    const auto after = contents();
    const CommandResult again = inject();
    EXPECT_EQ(again.exitCode, 0) << again.err;
    // Standard output lists the pages written, so an empty one says that no page was.
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(contents(), after);
    for (const std::string& page : kPages) {
        // Equal contents are not enough, since rewriting the same bytes would also pass that
        // check; the unchanged time rules it out.
        EXPECT_EQ(ModificationTime(site(page)), written[page]) << page;
    }
}

TEST_F(SiteInjectionTest, DryRunListsThePagesThatWouldChangeAndWritesNothing) {
    const auto before = contents();
    const CommandResult drift = inject({"--dry-run"});
    // Exit code 4 stands apart from 0 for pages in step and from 2 for faults, so a build script
    // can tell drift from an error.
    EXPECT_EQ(drift.exitCode, 4) << drift.err;
    // One line to a page: with all of kPages out of date, the number of line breaks equals the
    // number of pages.
    EXPECT_EQ(std::count(drift.out.begin(), drift.out.end(), '\n'),
              static_cast<long>(kPages.size()));
    EXPECT_EQ(contents(), before);
    for (const std::string& page : kPages) {
        EXPECT_TRUE(IsAged(site(page))) << page;
    }

    // A real run brings the pages into step; the same dry run then has to report nothing and exit
    // with 0.
    ASSERT_EQ(inject().exitCode, 0);
    const CommandResult inStep = inject({"--dry-run"});
    EXPECT_EQ(inStep.exitCode, 0) << inStep.err;
    EXPECT_EQ(inStep.out, "");

    // A changed menu shows as drift on exactly the pages it changes: every page holds the
    // body code, so all of them.
    WriteFile(project(), [&] {
        // The lambda has read the whole file before WriteFile is entered, so the project is not
        // truncated while it is still needed.
        std::string json = ReadFile(project());
        // The 8 counts the six letters of Search and both quotes. Matching the quotes keeps the
        // replacement to a complete JSON string.
        json.replace(json.find("\"Search\""), 8, "\"Find\"");
        return json;
    }());
    const CommandResult changed = inject({"--dry-run"});
    EXPECT_EQ(changed.exitCode, 4);
    EXPECT_EQ(std::count(changed.out.begin(), changed.out.end(), '\n'),
              static_cast<long>(kPages.size()));
}

// With the "vertical" template no item is marked, so the bodies of two pages may differ in just
// two ways: their line ends and the form of a relative link. The test evens out both and then
// demands equality.
TEST_F(SiteInjectionTest, TemplateWithoutCurrentItemInjectsTheSameMenuEverywhere) {
    ASSERT_EQ(inject({"vertical"}).exitCode, 0);
    const std::string index = ReadFile(site("index.html"));
    const std::string products = ReadFile(site("products/index.html"));
    // Takes the text from the opening marker, which is included, up to the closing one.
    const auto body = [](const std::string& page) {
        const auto start = page.find("<!-- larkspan:body -->");
        return page.substr(start, page.find("<!-- /larkspan:body -->") - start);
    };
    std::string productsBody = body(products);
    // products/index.html ends its lines with CR LF, index.html with LF.
    for (auto at = productsBody.find("\r\n"); at != std::string::npos;
         at = productsBody.find("\r\n", at)) {
        // Removes the carriage return and leaves the line feed at the same position, from where
        // the search continues.
        productsBody.erase(at, 1);
    }
    // The one relative link leads to the same file from either folder; nothing else differs.
    std::string indexBody = body(index);
    const std::string fromRoot = "href=\"products/phones.html\"";
    const std::string fromProducts = "href=\"phones.html\"";
    // Also protects the replace below, which would throw if the link were not found.
    ASSERT_NE(indexBody.find(fromRoot), std::string::npos) << indexBody;
    ASSERT_NE(productsBody.find(fromProducts), std::string::npos) << productsBody;
    // Seen from the root the file is "products/phones.html", seen from products/ it is
    // "phones.html". Rewriting the one link to the other form must make the two bodies equal.
    indexBody.replace(indexBody.find(fromRoot), fromRoot.size(), fromProducts);
    EXPECT_EQ(indexBody, productsBody);
    EXPECT_NE(body(index).find("Elsewhere"), std::string::npos);
}

// All pages have to be examined before the first is written. A program that wrote as it went would
// have changed six good pages before it met the fault.
TEST_F(SiteInjectionTest, FaultInTheLastPageLeavesTheFirstPagesUntouched) {
    const auto before = contents();
    std::vector<std::string> pages = kPages;
    WriteFile(dir_ / "site" / "zz-last.html", "<p>\n<!-- larkspan:body -->\n</p>\n");
    // The faulty page goes last on purpose; at the front the test would prove nothing about the
    // pages after it.
    pages.push_back("zz-last.html");
    const CommandResult result = inject({}, pages);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(site("zz-last.html").string() +
                              ":2: <!-- larkspan:body --> is never closed "
                              "(<!-- /larkspan:body --> missing)\n"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(contents(), before);
    for (const std::string& page : kPages) {
        // The contents could match after a rewrite too; the aged time shows that the files were
        // not touched at all.
        EXPECT_TRUE(IsAged(site(page))) << page;
    }
}

// A page's address comes from its path below the site root, so a file beside the "site" folder has
// none and is refused with exit code 2.
TEST_F(SiteInjectionTest, PageOutsideTheSiteRootIsRefused) {
    // Both markers are valid, which leaves the file's location as the one reason for refusal.
    WriteFile(dir_ / "outside.html", "<!-- larkspan:body --><!-- /larkspan:body -->\n");
    const CommandResult result = test::RunCommand(
        kGen, {"--project", project(), "--inject", (dir_ / "outside.html").string()});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find((dir_ / "outside.html").string() + ": not inside the site root"),
              std::string::npos)
        << result.err;
    // With the root moved up it is a page of the site.
    const CommandResult moved =
        test::RunCommand(kGen, {"--project", project(), "--site-root", dir_.string(), "--inject",
                                (dir_ / "outside.html").string()});
    EXPECT_EQ(moved.exitCode, 0) << moved.err;
    // Position 0 means that the marker still opens the file and the menu follows on a line of its
    // own, although the two markers shared one line before.
    EXPECT_EQ(ReadFile(dir_ / "outside.html").find("<!-- larkspan:body -->\n<nav"), 0u);
}

TEST_F(SiteInjectionTest, MenuHoldingAMarkerIsRefused) {
    // The original templates write captions verbatim, so this one reaches the code as it is.
    WriteFile(
        project(),
        R"({"template": "horizontal", "items": [{"caption": "<!-- larkspan:body -->", "link": "/"}], "site": {"folder": "site"}})");
    // Taken after the project was replaced; that changes no page, so the comparison below is about
    // the run alone.
    const auto before = contents();
    // If the caption went through, the page would hold a second body marker inside the menu, and
    // the next run would find broken pairs. The run is therefore refused as a whole.
    const CommandResult result = inject();
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "larkspan-gen: the menu's code holds a larkspan marker comment (from a "
                          "caption, link or setting); it would break the pages' markers\n");
    EXPECT_EQ(contents(), before);
}

// One row is a page with a fault and the message expected for it.
struct MarkerFault {
    const char* name;
    // A std::string, because the UTF-16 rows contain NUL bytes, at which a C string would end.
    std::string page;
    std::string line; // the expected message line after "<path>"
    // Extra options of the run, left out in most rows. Two rows need --require-markers, without
    // which a page lacking markers is no fault.
    std::vector<std::string> extra = {};
};

void PrintTo(const MarkerFault& fault, std::ostream* os) {
    *os << fault.name;
}

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class MarkerFaultTest : public SiteInjectionTest,
                        public ::testing::WithParamInterface<MarkerFault> {};

// The faulty page is passed after the good ones, and neither it nor they may change.
TEST_P(MarkerFaultTest, IsReportedWithItsLineAndNothingIsWritten) {
    const MarkerFault& fault = GetParam();
    const fs::path page = dir_ / "site" / "fault.html";
    WriteFile(page, fault.page);
    // WriteFile gave the page a current time, so it is aged here for the check that follows the
    // run.
    Age(page);
    const auto before = contents();
    std::vector<std::string> pages = kPages;
    pages.push_back("fault.html");
    const CommandResult result = inject(fault.extra, pages);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    // The added line break pins the end of the message: text appended to it would fail the row,
    // while other lines may surround it.
    EXPECT_NE(result.err.find(page.string() + fault.line + "\n"), std::string::npos) << result.err;
    // contents() reads the pages of kPages only, so the faulty page is compared by itself.
    EXPECT_EQ(ReadFile(page), fault.page);
    EXPECT_TRUE(IsAged(page));
    EXPECT_EQ(contents(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MarkerFaultTest,
    ::testing::Values(
        MarkerFault{"NoMarkersRequired",
                    "<p>no menu here</p>\n",
                    ":1: no larkspan markers: put <!-- larkspan:head --> <!-- /larkspan:head --> "
                    "in the head or <!-- larkspan:body --> <!-- /larkspan:body --> in the body",
                    {"--require-markers"}},
        // libgumbo stops the program on this shape, so it is refused before the page is parsed.
        MarkerFault{"ParserStoppingShape",
                    "<!-- larkspan:body --><!-- /larkspan:body -->\n"
                    "<table><tr><math><th><mi><select></tr></table>\n",
                    ":1: the page: a th element inside SVG or MathML, which the HTML parser in use "
                    "cannot read safely (line 2); such pages are not read"},
        MarkerFault{"NestedTooDeep",
                    "<!-- larkspan:body --><!-- /larkspan:body -->\n" +
                        [] {
                            std::string deep;
                            for (int i = 0; i < 600; ++i) {
                                deep += "<div>";
                            }
                            return deep;
                        }(),
                    ":1: the page: elements nest more than 512 deep (line 2); such pages are not "
                    "read"},
        MarkerFault{"MarkersOnlyInAScriptRequired",
                    "<script>\nvar s = '<!-- larkspan:body --><!-- /larkspan:body -->';\n"
                    "</script>\n",
                    ":1: no larkspan markers: put <!-- larkspan:head --> <!-- /larkspan:head --> "
                    "in the head or <!-- larkspan:body --> <!-- /larkspan:body --> in the body",
                    {"--require-markers"}},
        MarkerFault{"Utf16BeWithoutByteOrderMark",
                    std::string("\0<\0!\0-\0-\0 \0l\0a\0r\0k\0s\0p\0a\0n\0:\0b\0o\0d\0y"
                                "\0 \0-\0-\0>\0\n",
                                46),
                    ": not UTF-8 text: it is UTF-16BE; save it as UTF-8"},
        MarkerFault{"Utf16LeWithByteOrderMark", std::string("\xFF\xFE<\0p\0>\0\n\0", 10),
                    ": not UTF-8 text: it is UTF-16LE; save it as UTF-8"},
        MarkerFault{"SecondMarkerInAnAttributeLeavesThePairOpen",
                    "<!-- larkspan:body -->\n<div title=\"<!-- /larkspan:body -->\"></div>\n",
                    ":1: <!-- larkspan:body --> is never closed (<!-- /larkspan:body --> missing)"},
        MarkerFault{"Unclosed", "<head>\n<!-- larkspan:head -->\n</head>\n",
                    ":2: <!-- larkspan:head --> is never closed (<!-- /larkspan:head --> missing)"},
        MarkerFault{"ClosingWithoutOpening", "<body>\r\n<!-- /larkspan:body -->\r\n",
                    ":2: <!-- /larkspan:body --> without <!-- larkspan:body --> before it"},
        MarkerFault{"RepeatedPair",
                    "<!-- larkspan:body --><!-- /larkspan:body -->\n\n"
                    "<!-- larkspan:body -->\n<!-- /larkspan:body -->\n",
                    ":3: repeated <!-- larkspan:body --> (the page already has one on line 1)"},
        MarkerFault{"OpenedTwice",
                    "<!-- larkspan:body -->\n<!-- larkspan:body -->\n<!-- /larkspan:body -->\n",
                    ":2: <!-- larkspan:body --> again before the one on line 1 is closed"},
        MarkerFault{"Nested",
                    "<!-- larkspan:head -->\n<!-- larkspan:body -->\n<!-- /larkspan:body -->\n"
                    "<!-- /larkspan:head -->\n",
                    ":2: <!-- larkspan:body --> nested inside the larkspan:head markers opened on "
                    "line 1"},
        MarkerFault{
            "Overlapping",
            "<!-- larkspan:head -->\n<!-- /larkspan:body -->\n<!-- /larkspan:head -->\n",
            ":2: <!-- /larkspan:body --> inside the larkspan:head markers opened on line 1"},
        MarkerFault{"UnknownPart", "<!-- larkspan:foot -->\n<!-- /larkspan:foot -->\n",
                    ":1: unknown marker \"larkspan:foot\" (markers are larkspan:head and "
                    "larkspan:body)"},
        MarkerFault{"UnknownMenu",
                    "<!-- larkspan:head -->\n<!-- /larkspan:head -->\n"
                    "<!-- larkspan:body footer -->\n<!-- /larkspan:body footer -->\n",
                    ":3: the larkspan:body markers name menu \"footer\", which the project does "
                    "not have (its menus: main)"},
        MarkerFault{"ClosedByAnotherMenusMarker",
                    "<!-- larkspan:body -->\n<!-- /larkspan:body footer -->\n",
                    ":2: <!-- /larkspan:body footer --> inside the larkspan:body markers opened "
                    "on line 1"},
        MarkerFault{"RepeatedNamedPair",
                    "<!-- larkspan:body side -->\n<!-- /larkspan:body side -->\n"
                    "<!-- larkspan:body side --><!-- /larkspan:body side -->\n",
                    ":3: repeated <!-- larkspan:body side --> (the page already has one on line "
                    "1)"},
        MarkerFault{"MainByNameIsTheUnnamedPair",
                    "<!-- larkspan:body --><!-- /larkspan:body -->\n"
                    "<!-- larkspan:body main -->\n<!-- /larkspan:body main -->\n",
                    ":2: repeated <!-- larkspan:body --> (the page already has one on line 1)"},
        MarkerFault{"TwoMenuNames", "<!-- larkspan:body a b -->\n<!-- /larkspan:body a b -->\n",
                    ":1: marker <!-- larkspan:body a --> is not closed by \"-->\""},
        MarkerFault{"UnfinishedComment", "<!-- larkspan:body --\n<!-- /larkspan:body -->\n",
                    ":1: marker <!-- larkspan:body --> is not closed by \"-->\""},
        MarkerFault{"NotUtf8", "<!-- larkspan:body -->\n<!-- /larkspan:body -->\n<p>caf\xE9</p>\n",
                    ":3: not UTF-8 text"}),
    [](const auto& info) { return std::string(info.param.name); });

// The run does not stop at the first fault: three problems come from two pages, and index.html,
// which has none, stays unwritten as well.
TEST_F(SiteInjectionTest, EveryFaultOfEveryPageIsListed) {
    const auto before = contents();
    WriteFile(dir_ / "site" / "a.html", "<!-- larkspan:head -->\n<!-- larkspan:head -->\n");
    std::vector<std::string> pages = {"a.html", "missing.html", "index.html"};
    const CommandResult result = inject({}, pages);
    EXPECT_EQ(result.exitCode, 2);
    const std::string a = site("a.html").string();
    // The whole error output is compared, which fixes the order: pages as given on the command
    // line, and within a.html the repeated opening before the missing closing. The total counts
    // problems, not pages.
    EXPECT_EQ(result.err,
              a + ":2: <!-- larkspan:head --> again before the one on line 1 is closed\n" + a +
                  ":1: <!-- larkspan:head --> is never closed (<!-- /larkspan:head --> missing)\n" +
                  site("missing.html").string() +
                  ": cannot read: No such file or directory\n"
                  "larkspan-gen: 3 problems in the pages; no page was written\n");
    EXPECT_EQ(contents(), before);
}

// Markers count only as comments of the page's markup, may leave out their blanks, and the
// menu comes with the page's own line ends.
struct MarkerForm {
    const char* name;
    // The page as it stands before the run; a look-alike, where a row has one, comes ahead of the
    // real markers.
    std::string page;
    std::string menuAfter; // what the menu's code follows in the written page
    std::string keeps;     // text that must stay as it was
};

void PrintTo(const MarkerForm& form, std::ostream* os) {
    *os << form.name;
}

class MarkerFormTest : public SiteInjectionTest,
                       public ::testing::WithParamInterface<MarkerForm> {};

// Just this one page is passed to the run. The test then checks that the menu follows the real
// marker, that the look-alike is unchanged and that there is a single menu.
TEST_P(MarkerFormTest, TheMenuGoesBetweenTheRealMarkers) {
    const MarkerForm& form = GetParam();
    const fs::path page = dir_ / "site" / "form.html";
    WriteFile(page, form.page);
    const CommandResult result = inject({}, {"form.html"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string written = ReadFile(page);
    // The text before "<nav" is matched together with it, so the menu must follow the marker at
    // once, with the row's line break between them.
    EXPECT_NE(written.find(form.menuAfter + "<nav"), std::string::npos) << written;
    EXPECT_NE(written.find(form.keeps), std::string::npos) << written;
    // One menu only: none went into the look-alike.
    EXPECT_EQ(written.find("<nav"), written.rfind("<nav")) << written;
    // The page's own line ends, also in the menu's code.
    const bool crOnly = form.page.find('\n') == std::string::npos;
    if (crOnly) {
        // In a page with bare CR line ends, one line feed would mean that the menu's code kept its
        // own.
        EXPECT_EQ(written.find('\n'), std::string::npos) << written;
    }
}

// The pair that counts. Each of its markers starts a line, which sets it apart from the
// look-alikes in the rows below.
const std::string kRealBody = "<!-- larkspan:body -->\n<!-- /larkspan:body -->\n";

// menuAfter starts with a line break in the look-alike rows: in "ScriptString" the false marker
// follows a quote, so "\n<!-- larkspan:body -->\n" can match the real one alone. keeps then holds
// the false pair with nothing between its markers, which fails if the menu was put there. The last
// two rows have no look-alike and test markers without blanks and line ends of CR alone.
INSTANTIATE_TEST_SUITE_P(
    Forms, MarkerFormTest,
    ::testing::Values(
        MarkerForm{"ScriptString",
                   "<script>var s = \"<!-- larkspan:body --><!-- /larkspan:body -->\";</script>\n" +
                       kRealBody,
                   "\n<!-- larkspan:body -->\n",
                   "\"<!-- larkspan:body --><!-- /larkspan:body -->\";</script>"},
        MarkerForm{"Textarea",
                   "<textarea><!-- larkspan:body --><!-- /larkspan:body --></textarea>\n" +
                       kRealBody,
                   "\n<!-- larkspan:body -->\n",
                   "<textarea><!-- larkspan:body --><!-- /larkspan:body --></textarea>"},
        MarkerForm{"AttributeValue",
                   "<div title=\"<!-- larkspan:body --><!-- /larkspan:body -->\"></div>\n" +
                       kRealBody,
                   "\n<!-- larkspan:body -->\n",
                   "title=\"<!-- larkspan:body --><!-- /larkspan:body -->\""},
        MarkerForm{
            "Style",
            "<style>/* <!-- larkspan:body --><!-- /larkspan:body --> */</style>\n" + kRealBody,
            "\n<!-- larkspan:body -->\n", "/* <!-- larkspan:body --><!-- /larkspan:body --> */"},
        MarkerForm{"SvgCdata",
                   "<svg><![CDATA[<!-- larkspan:body --><!-- /larkspan:body -->]]></svg>\n" +
                       kRealBody,
                   "\n<!-- larkspan:body -->\n",
                   "<![CDATA[<!-- larkspan:body --><!-- /larkspan:body -->]]>"},
        MarkerForm{"WithoutBlanks", "<body>\n<!--larkspan:body-->\n<!--/larkspan:body-->\n",
                   "<!--larkspan:body-->\n", "<!--/larkspan:body-->"},
        MarkerForm{"CrOnlyLineEnds",
                   "<html>\r<body>\r<!-- larkspan:body -->\r<!-- /larkspan:body -->\r</body>\r",
                   "<!-- larkspan:body -->\r", "<!-- /larkspan:body -->\r</body>\r"}),
    [](const auto& info) { return std::string(info.param.name); });

// Files that are no pages are refused before a byte of them is read: nothing can make the run
// wait or fill the memory.
struct SpecialPage {
    const char* name;
    // Makes the page in the site folder and returns the argument naming it.
    std::function<std::string(const fs::path& site)> make;
    std::vector<std::string> extra;
    // Matched as the beginning of what follows the argument, with no line break added, so a
    // message may continue after it.
    std::string line; // the expected message after the argument
};

void PrintTo(const SpecialPage& special, std::ostream* os) {
    *os << special.name;
}

class SpecialPageTest : public SiteInjectionTest,
                        public ::testing::WithParamInterface<SpecialPage> {};

// Reading such a file could block or go on without end, so the test would hang if the check came
// too late. The good pages are passed along to show that they are not written either.
TEST_P(SpecialPageTest, IsRefusedBeforeAnyReadAndNothingIsWritten) {
    const SpecialPage& special = GetParam();
    const auto before = contents();
    // Made inside the test, because the temporary folder does not exist yet when the rows are
    // built.
    const std::string argument = special.make(dir_ / "site");
    // The arguments are put together here instead of through inject(), which would place the page
    // below the site folder; /dev/zero has to be passed as it is.
    std::vector<std::string> args = special.extra;
    for (const std::string& arg : pageArguments(kPages)) {
        args.push_back(arg);
    }
    args.push_back(argument);
    const CommandResult result = test::RunCommand(kGen, args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(argument + special.line), std::string::npos) << result.err;
    EXPECT_EQ(contents(), before);
}

// Shared by the real run and the dry run, which must refuse a named pipe with the same words.
const std::string kNoRegularFile = ": cannot read: it is a named pipe (FIFO), not a regular file";

// Nobody writes to this pipe, so a plain open for reading would wait forever. The failure is
// checked with EXPECT, as ASSERT cannot be used in a function that returns a value.
std::string MakeFifo(const fs::path& site) {
    const fs::path fifo = site / "fifo.html";
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    return fifo.string();
}

// A page of size bytes that are never written but the markers at its end.
std::string MakeSparse(const fs::path& path, off_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0);
    const std::string markers = "<!-- larkspan:body --><!-- /larkspan:body -->\n";
    // Writing at size minus the length of the markers makes the file exactly size bytes long and
    // leaves the stretch before them as a hole. size must be at least the 46 bytes of the markers,
    // or the offset is negative and the write fails.
    EXPECT_EQ(
        ::pwrite(fd, markers.data(), markers.size(), size - static_cast<off_t>(markers.size())),
        static_cast<ssize_t>(markers.size()));
    ::close(fd);
    return path.string();
}

// The rows reach different checks. /dev/zero is refused for its place first; with "/" as site root
// it gets past that and is refused as a device. The link lies in the site folder but is judged by
// its target, while the message names the link. 1 << 30 bytes is 1 GiB, above the limit of 64 MiB;
// 1 << 20 is 1 MiB, within the limit, so there it is the hole that leads to the refusal.
INSTANTIATE_TEST_SUITE_P(
    Specials, SpecialPageTest,
    ::testing::Values(
        SpecialPage{"DevZeroNamed",
                    [](const fs::path&) { return std::string("/dev/zero"); },
                    {},
                    ": not inside the site root"},
        SpecialPage{"DevZeroInsideTheRoot",
                    [](const fs::path&) { return std::string("/dev/zero"); },
                    {"--site-root", "/"},
                    ": cannot read: it is a device, not a regular file"},
        SpecialPage{"LinkToDevZero",
                    [](const fs::path& site) {
                        fs::create_symlink("/dev/zero", site / "zero.html");
                        return (site / "zero.html").string();
                    },
                    {},
                    ": not inside the site root"},
        SpecialPage{"Fifo", MakeFifo, {}, kNoRegularFile},
        SpecialPage{"FifoDryRun", MakeFifo, {"--dry-run"}, kNoRegularFile},
        SpecialPage{
            "HugeSparsePage",
            [](const fs::path& site) { return MakeSparse(site / "huge.html", off_t{1} << 30); },
            {},
            ": cannot read: it is larger than 64 MiB, the most a page may hold"},
        SpecialPage{
            "SparsePage",
            [](const fs::path& site) { return MakeSparse(site / "holes.html", off_t{1} << 20); },
            {},
            ": cannot read: it is a sparse file (stretches never written read as NUL "
            "bytes), not a page"}),
    [](const auto& info) { return std::string(info.param.name); });

// A static site generator's output: marked pages beside redirect pages that carry no theme and
// so no markers.
class GeneratedSiteTest : public SiteInjectionTest {
protected:
    // The base class comes first: it creates dir_ and copies the whole fixture, hugo-public
    // included. It ages the pages of kPages only, so the generated ones are aged here.
    void SetUp() override {
        SiteInjectionTest::SetUp();
        for (const std::string& page : kHugoPages) {
            Age(hugo(page));
        }
    }
    fs::path hugo(const std::string& page) const { return dir_ / "hugo-public" / page; }
    // --site-root points at the generated folder, which lies beside "site"; with the project's own
    // root these pages would be outside it.
    CommandResult injectHugo(std::vector<std::string> extra) const {
        std::vector<std::string> args{"--project", project(), "--site-root",
                                      (dir_ / "hugo-public").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back("--inject");
        for (const std::string& page : kHugoPages) {
            args.push_back(hugo(page).string());
        }
        return test::RunCommand(kGen, args);
    }
    std::map<std::string, std::string> hugoContents() const {
        std::map<std::string, std::string> all;
        for (const std::string& page : kHugoPages) {
            all[page] = ReadFile(hugo(page));
        }
        return all;
    }

    // Two of the four pages have markers, index.html and posts/index.html; the other two are
    // redirects without any. They alternate, so a skipped page is followed by one that must still
    // be written.
    const std::vector<std::string> kHugoPages = {"index.html", "old-about/index.html",
                                                 "posts/index.html", "posts/page/1/index.html"};
};

TEST_F(GeneratedSiteTest, PagesWithoutMarkersAreSkippedOneLineEach) {
    const auto before = hugoContents();
    const CommandResult result = injectHugo({});
    // Pages without markers are no error by default: the run goes on, writes the others and exits
    // with 0.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Only written pages are listed here; the skipped ones go to the error output, so a script
    // reading the list does not take them for changed.
    EXPECT_EQ(result.out,
              hugo("index.html").string() + "\n" + hugo("posts/index.html").string() + "\n");
    const std::string skipped =
        ": skipped, it holds no larkspan markers (--require-markers refuses such pages)\n";
    EXPECT_EQ(result.err, "larkspan-gen: " + hugo("old-about/index.html").string() + skipped +
                              "larkspan-gen: " + hugo("posts/page/1/index.html").string() +
                              skipped);
    for (const std::string page : {"old-about/index.html", "posts/page/1/index.html"}) {
        EXPECT_EQ(ReadFile(hugo(page)), before.at(page));
        // A skipped page must not even be rewritten with the same bytes.
        EXPECT_TRUE(IsAged(hugo(page))) << page;
    }
    for (const std::string page : {"index.html", "posts/index.html"}) {
        EXPECT_NE(ReadFile(hugo(page)).find("<!-- larkspan:body -->\n<nav"), std::string::npos)
            << page;
    }
}

// The same pages as in the test above, but one option turns the skipping into a refusal of the
// whole run.
TEST_F(GeneratedSiteTest, RequireMarkersRefusesTheRun) {
    const auto before = hugoContents();
    const CommandResult result = injectHugo({"--require-markers"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    // Both unmarked pages must be named, not just the first one met.
    for (const std::string page : {"old-about/index.html", "posts/page/1/index.html"}) {
        EXPECT_NE(result.err.find(hugo(page).string() + ":1: no larkspan markers"),
                  std::string::npos)
            << result.err;
    }
    EXPECT_EQ(hugoContents(), before);
}

TEST_F(GeneratedSiteTest, BrokenMarkersStillRefuseTheRun) {
    WriteFile(hugo("posts/index.html"), "<body>\n<!-- larkspan:body -->\n</body>\n");
    Age(hugo("posts/index.html"));
    // Read after the page was broken, so the comparison covers the broken page as well.
    const auto before = hugoContents();
    const CommandResult result = injectHugo({});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(hugo("posts/index.html").string() + ":2: <!-- larkspan:body --> is "
                                                                  "never closed"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(hugoContents(), before);
    // index.html comes before the broken page in the arguments, so it would be written first if
    // faults were not collected beforehand.
    EXPECT_TRUE(IsAged(hugo("index.html")));
}

// A hand-written site with a folder, whose menu links are relative: they are the site root's,
// and every page gets them so that they lead to the same files from its own folder.
class RelativeLinkSiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "larkspan-relative-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Copies one subfolder of the fixture, so its own menu.larkspan.json and "site" folder end
        // up directly in dir_.
        fs::copy(kFixture / "two-folders", dir_, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path site(const std::string& page) const { return dir_ / "site" / page; }
    CommandResult inject(std::vector<std::string> extra) const {
        std::vector<std::string> args{"--project", (dir_ / "menu.larkspan.json").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back("--inject");
        for (const std::string& page : kSitePages) {
            args.push_back(site(page).string());
        }
        return test::RunCommand(kGen, args);
    }

    // The pages that exist and are injected. The menu also links to services/hosting.html and
    // contact.html, which are absent so that --check has something to report.
    const std::vector<std::string> kSitePages = {"index.html", "about.html", "services/index.html",
                                                 "services/web.html"};
    fs::path dir_;
};

// The href values of the links in the part of page between the body markers.
std::vector<std::string> MenuLinks(const std::string& page) {
    // The range starts at the opening marker, so links elsewhere in the page are left out. A page
    // without the marker makes substr throw instead of giving an empty list.
    const auto begin = page.find("<!-- larkspan:body -->");
    const auto end = page.find("<!-- /larkspan:body -->");
    const std::string menu = page.substr(begin, end - begin);
    std::vector<std::string> links;
    // The blank before href keeps attributes such as data-href from matching. Links come back in
    // menu order, which the callers rely on when they index the result.
    for (auto at = menu.find(" href=\""); at != std::string::npos;
         at = menu.find(" href=\"", at + 1)) {
        // 7 is the length of the text searched for: a blank, href, the equals sign and the opening
        // quote.
        const auto start = at + 7;
        links.push_back(menu.substr(start, menu.find('"', start) - start));
    }
    return links;
}

// The file a link of the page at pagePath leads to, as a browser resolves it on a static
// server: query and fragment dropped, a folder's index.html; "" for a link to another site.
fs::path TargetOf(const fs::path& pagePath, const std::string& link) {
    if (link.find("://") != std::string::npos) {
        return {};
    }
    // When the link has neither "?" nor "#" the search returns npos and substr keeps the whole
    // link.
    std::string path = link.substr(0, link.find_first_of("?#"));
    // The link is appended to the page's folder, so it has to be relative: an absolute path would
    // replace the folder. From services/web.html, "../about.html" becomes services/../about.html,
    // and normalising turns that into about.html.
    fs::path target = (pagePath.parent_path() / path).lexically_normal();
    // These forms name a folder, whose page is its index.html: from services/web.html, "./" leads
    // to services/index.html.
    if (path.empty() || path.ends_with('/') || path == "." || path == "..") {
        target /= "index.html";
    }
    return target;
}

TEST_F(RelativeLinkSiteTest, EveryLinkLeadsToTheSameFileFromEveryPage) {
    const CommandResult result = inject({});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The menu's links as the author meant them, from the site root: the files they name.
    const std::vector<fs::path> meant = {site("index.html"),
                                         site("about.html"),
                                         site("services/index.html"),
                                         site("services/web.html"),
                                         site("services/hosting.html"),
                                         site("contact.html"),
                                         fs::path()};
    for (const std::string& page : kSitePages) {
        const std::vector<std::string> links = MenuLinks(ReadFile(site(page)));
        // Stops here when the counts differ, since the loops below index both lists by the same
        // number.
        ASSERT_EQ(links.size(), meant.size()) << page;
        for (std::size_t i = 0; i < links.size(); ++i) {
            // The written links differ from page to page while their targets must not, so targets
            // are compared and not link texts.
            EXPECT_EQ(TargetOf(site(page), links[i]), meant[i].lexically_normal())
                << page << ": " << links[i];
        }
        // Every link to a file that exists leads to it (the fixture lacks two on purpose).
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_TRUE(fs::is_regular_file(TargetOf(site(page), links[i])))
                << page << ": " << links[i];
        }
    }
    // Two samples of the written form from inside services/: a file in the parent folder gets
    // "../", and one in the same folder loses its folder name.
    EXPECT_EQ(MenuLinks(ReadFile(site("services/web.html")))[1], "../about.html");
    EXPECT_EQ(MenuLinks(ReadFile(site("services/web.html")))[3], "web.html");
}

// The links are rewritten for each folder, but the current item is found by address, so the
// rewriting must not disturb the marking.
TEST_F(RelativeLinkSiteTest, EachPageMarksItsOwnItem) {
    const CommandResult result = inject({});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::map<std::string, std::string> expected = {
        {"index.html", "Home"},
        {"about.html", "About"},
        {"services/index.html", "Services"},
        {"services/web.html", "Web design"},
    };
    for (const auto& [page, caption] : expected) {
        EXPECT_EQ(CurrentCaption(ReadFile(site(page))), caption) << page;
    }
}

TEST_F(RelativeLinkSiteTest, CheckListsLinksThatLeadToNoFile) {
    const CommandResult result = inject({"--check"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Each dead link is reported once although the menu goes into four pages. The message quotes
    // the link as written and adds the path it resolves to: dots are removed for item 5 and the
    // fragment is dropped for item 6.
    EXPECT_EQ(result.err,
              "larkspan-gen: warning: item 5 \"Hosting\": link "
              "\"./services/../services/hosting.html\" leads to no file under the site root "
              "(/services/hosting.html)\n"
              "larkspan-gen: warning: item 6 \"Contact\": link \"contact.html#form\" leads to "
              "no file under the site root (/contact.html)\n");
    const CommandResult strict = inject({"--strict"});
    // The same dead links stop the run under --strict, with the exit code that a missing --current
    // match gives there.
    EXPECT_EQ(strict.exitCode, 3);
}

// A site published under a sub-path (https://user.example.io/project/): each page's address
// is the base path and its path below the site root, and links written as absolute paths,
// relative paths or whole addresses all name it.
class SubPathSiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "larkspan-sub-path-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::copy(kFixture / "sub-path", dir_, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path site(const std::string& page) const { return dir_ / "site" / page; }
    std::string project() const { return (dir_ / "menu.larkspan.json").string(); }
    CommandResult inject(std::vector<std::string> extra) const {
        std::vector<std::string> args{"--project", project()};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back("--inject");
        for (const std::string& page : kSitePages) {
            args.push_back(site(page).string());
        }
        return test::RunCommand(kGen, args);
    }

    // In the order of the menu's first five items, so link 1 is About and link 4 is Usage when
    // counted from 0 below.
    const std::vector<std::string> kSitePages = {"index.html", "about.html", "guide/index.html",
                                                 "guide/install.html", "guide/usage.html"};
    fs::path dir_;
};

TEST_F(SubPathSiteTest, EachPageMarksItsOwnItemWhateverFormItsLinkHas) {
    const CommandResult result = inject({});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::map<std::string, std::string> expected = {
        {"index.html", "Home"},            // "/project/"
        {"about.html", "About"},           // "about.html", the site root's
        {"guide/index.html", "Guide"},     // the whole address
        {"guide/install.html", "Install"}, // "/project/guide/install.html"
        {"guide/usage.html", "Usage"},     // "guide/usage.html"
    };
    // Page addresses here begin with /project/. If the base path were left out,
    // "/project/guide/install.html" would not match its page while a relative link still might.
    for (const auto& [page, caption] : expected) {
        EXPECT_EQ(CurrentCaption(ReadFile(site(page))), caption) << page;
    }
    // Relative links still lead to the same files from every folder.
    EXPECT_EQ(MenuLinks(ReadFile(site("guide/install.html")))[1], "../about.html");
    EXPECT_EQ(MenuLinks(ReadFile(site("guide/install.html")))[4], "usage.html");
}

TEST_F(SubPathSiteTest, CurrentTakesAPathBelowTheSiteRootOrAWholeAddress) {
    // The last case shows the difference from a menu link: --current takes a leading slash from
    // the site root, so a path that repeats the base path matches no item.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/guide/install.html", "Install"},
        {"/", "Home"},
        {"https://user.example.io/project/about.html", "About"},
        {"/project/about.html", ""}, // below the root: /project/project/about.html
    };
    for (const auto& [page, caption] : cases) {
        const CommandResult result =
            test::RunCommand(kGen, {"--project", project(), "--part", "body", "--current", page});
        ASSERT_EQ(result.exitCode, 0) << page << ": " << result.err;
        EXPECT_EQ(CurrentCaption(result.out), caption) << page;
    }
}

// A path from the host's root misses the base path; a whole address elsewhere on the host is
// another site, as one on another host is.
TEST_F(SubPathSiteTest, CheckNamesPathsOutsideTheBasePath) {
    const CommandResult result = inject({"--check"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Comparing the whole output means that item 6 is the one warning. /about.html exists below
    // the site root, yet the link is read from the host's root and so misses /project/.
    EXPECT_EQ(result.err,
              "larkspan-gen: warning: item 6 \"Old site\": link \"/about.html\" leads outside "
              "the site (/about.html is not under its base path /project/)\n");
}

// A site whose pages hold a header menu, a footer menu of their own items and, on one page, a
// side menu showing the header's items: one run fills every pair from its own menu.
class SeveralMenusSiteTest : public ::testing::Test {
protected:
    // Ages the pages at once, so the tests that expect a refusal can check that nothing was
    // written.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "larkspan-menus-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::copy(kFixture / "several-menus", dir_, fs::copy_options::recursive);
        for (const std::string& page : kSitePages) {
            Age(site(page));
        }
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path site(const std::string& page) const { return dir_ / "site" / page; }
    std::string project() const { return (dir_ / "menu.larkspan.json").string(); }
    // Takes the pages explicitly and has no extra options; the tests that need other options call
    // RunCommand themselves.
    CommandResult inject(const std::vector<std::string>& pages) const {
        std::vector<std::string> args{"--project", project(), "--inject"};
        for (const std::string& page : pages) {
            args.push_back(site(page).string());
        }
        return test::RunCommand(kGen, args);
    }
    std::map<std::string, std::string> contents() const {
        std::map<std::string, std::string> all;
        for (const std::string& page : kSitePages) {
            all[page] = ReadFile(site(page));
        }
        return all;
    }
    // Replaces the first occurrence of a piece of the project's JSON. When the piece is not found
    // the ASSERT leaves this helper alone, and the test goes on with the old project and a failure
    // recorded.
    void setProject(const std::string& from, const std::string& to) const {
        std::string text = ReadFile(project());
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        WriteFile(project(), text.replace(at, from.size(), to));
    }

    const std::vector<std::string> kSitePages = {"index.html", "guide.html", "contact.html",
                                                 "imprint.html"};
    fs::path dir_;
};

// The text between a pair of markers.
std::string Between(const std::string& page, const std::string& open, const std::string& close) {
    // The markers are passed in full, so the unnamed one does not match a named one: after
    // "larkspan:body " the first continues with "-->" and the other with the menu's name. The
    // result is empty when either is missing.
    const auto begin = page.find(open);
    const auto end = page.find(close);
    if (begin == std::string::npos || end == std::string::npos) {
        return {};
    }
    return page.substr(begin + open.size(), end - begin - open.size());
}

TEST_F(SeveralMenusSiteTest, EveryPairGetsItsOwnMenuMarkedForThePage) {
    const CommandResult result = inject(kSitePages);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    struct Expected {
        std::string header;
        std::string footer;
    };
    // An empty caption means that no item of that menu links to the page. contact.html is in both
    // menus, under different captions, and must be marked in each; imprint.html is in the footer
    // alone.
    const std::map<std::string, Expected> current = {{"index.html", {"Home", ""}},
                                                     {"guide.html", {"Guide", ""}},
                                                     {"contact.html", {"Contact", "Contact us"}},
                                                     {"imprint.html", {"", "Imprint"}}};
    for (const auto& [page, expected] : current) {
        const std::string text = ReadFile(site(page));
        const std::string header =
            Between(text, "<!-- larkspan:body -->", "<!-- /larkspan:body -->");
        const std::string footer =
            Between(text, "<!-- larkspan:body footer -->", "<!-- /larkspan:body footer -->");
        EXPECT_NE(header.find("<nav class=\"head\""), std::string::npos) << page << header;
        EXPECT_NE(footer.find("<nav class=\"foot\""), std::string::npos) << page << footer;
        EXPECT_NE(footer.find("aria-label=\"Legal\""), std::string::npos) << page;
        // The footer has items of its own, so finding the header's "Home" there would mean that
        // the wrong menu filled the pair.
        EXPECT_EQ(footer.find("Home"), std::string::npos) << page;
        EXPECT_EQ(CurrentCaption(header), expected.header) << page;
        EXPECT_EQ(CurrentCaption(footer), expected.footer) << page;
        // Each menu's style goes into its own head pair.
        EXPECT_NE(Between(text, "<!-- larkspan:head -->", "<!-- /larkspan:head -->").find(".head"),
                  std::string::npos)
            << page;
        EXPECT_NE(Between(text, "<!-- larkspan:head footer -->", "<!-- /larkspan:head footer -->")
                      .find(".foot"),
                  std::string::npos)
            << page;
        // The closing markers keep their indentation.
        EXPECT_NE(text.find("\n  <!-- /larkspan:body footer -->\n"), std::string::npos) << page;
    }
    // The side menu shows the header's items with its own template and class.
    const std::string side = Between(ReadFile(site("guide.html")), "<!-- larkspan:body side -->",
                                     "<!-- /larkspan:body side -->");
    EXPECT_NE(side.find("class=\"aside\""), std::string::npos) << side;
    EXPECT_NE(side.find(">Contact</a>"), std::string::npos) << side;
    // The side menu shares the header's items, and its current item is worked out for the page in
    // the same way.
    EXPECT_EQ(CurrentCaption(side), "Guide");
}

// With several pairs in a page, one that came out differently on a second run would rewrite the
// file. This covers named pairs as well as the unnamed one.
TEST_F(SeveralMenusSiteTest, SecondRunWritesNothing) {
    ASSERT_EQ(inject(kSitePages).exitCode, 0);
    const auto after = contents();
    for (const std::string& page : kSitePages) {
        Age(site(page));
    }
    const CommandResult again = inject(kSitePages);
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(contents(), after);
    for (const std::string& page : kSitePages) {
        EXPECT_TRUE(IsAged(site(page))) << page;
    }
}

TEST_F(SeveralMenusSiteTest, AMarkerNamingNoMenuWritesNoPage) {
    const auto before = contents();
    std::string guide = before.at("guide.html");
    // The 13 characters are "body side -->". The closing marker contains them too, but the opening
    // one stands first in the page and is the one found.
    guide.replace(guide.find("body side -->"), 13, "body sidebar -->");
    // Searching with the slash, 23 characters, finds the closing marker. Both are renamed so that
    // the pair still matches and the unknown menu is the only problem.
    guide.replace(guide.find("/larkspan:body side -->"), 23, "/larkspan:body sidebar -->");
    WriteFile(site("guide.html"), guide);
    // The edit gave the page a new time, so it is aged again for the check of all pages below.
    Age(site("guide.html"));
    const CommandResult result = inject(kSitePages);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, site("guide.html").string() +
                              ":18: the larkspan:body markers name menu \"sidebar\", which the "
                              "project does not have (its menus: main, footer, side)\n"
                              "larkspan-gen: 1 problem in the pages; no page was written\n");
    for (const std::string& page : kSitePages) {
        EXPECT_TRUE(IsAged(site(page))) << page;
    }
    EXPECT_EQ(ReadFile(site("index.html")), before.at("index.html"));
}

TEST_F(SeveralMenusSiteTest, MenusWhoseClassNamesMeetAreRefused) {
    // Gives the side menu the footer's class name. Both menus can stand in one page, where equal
    // ids and class names would make their styles and ids clash.
    setProject(R"("dropdown": {"className": "aside"})", R"("dropdown": {"className": "foot"})");
    const auto before = contents();
    const CommandResult result = inject(kSitePages);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "larkspan-gen: menus \"footer\" and \"side\" would write the same ids "
                          "and class names into a page (class names \"foot\" and \"foot\"); give "
                          "one of them another className\n");
    EXPECT_EQ(contents(), before);
    // A name that the other's derived names start with meets it too: "head-list" is the main
    // menu's list.
    setProject(R"("dropdown": {"className": "foot"})", R"("dropdown": {"className": "head-list"})");
    // Here the names differ as texts, so comparing className alone would let them through; the
    // names derived from "head" have to be considered too.
    EXPECT_EQ(inject(kSitePages).exitCode, 2);
    EXPECT_EQ(contents(), before);
}

TEST_F(SeveralMenusSiteTest, ABadFieldOfANamedMenuIsRefusedNamingIt) {
    // A blank inside the value makes two class names of it, which the field does not accept.
    setProject(R"("className": "foot")", R"("className": "foot bar")");
    const auto before = contents();
    const CommandResult result = inject(kSitePages);
    EXPECT_EQ(result.exitCode, 2);
    // The message leads from the project file to the menu, the section and the field, since
    // several menus may hold a field of this name.
    EXPECT_NE(result.err.find(project() + ": menu \"footer\": \"navbar\": field \"className\""),
              std::string::npos)
        << result.err;
    EXPECT_EQ(contents(), before);
}

TEST_F(SeveralMenusSiteTest, MenuOptionWritesOneNamedMenu) {
    // Writes one menu to standard output. --current is looked up among the items of the menu
    // chosen, so the footer marks "Imprint", an item the header does not have.
    const CommandResult footer =
        test::RunCommand(kGen, {"--project", project(), "--menu", "footer", "--part", "body",
                                "--current", "/imprint.html"});
    ASSERT_EQ(footer.exitCode, 0) << footer.err;
    EXPECT_TRUE(footer.out.starts_with("<nav class=\"foot\"")) << footer.out;
    EXPECT_EQ(CurrentCaption(footer.out), "Imprint");
    const CommandResult side = test::RunCommand(
        kGen, {"--project", project(), "--menu", "side", "--part", "body", "--current", "/"});
    ASSERT_EQ(side.exitCode, 0) << side.err;
    EXPECT_NE(side.out.find("class=\"aside\""), std::string::npos);
    EXPECT_EQ(CurrentCaption(side.out), "Home");
    // The menu without a name in the markers can be chosen as "main", in line with the list of
    // menus in the messages.
    const CommandResult main =
        test::RunCommand(kGen, {"--project", project(), "--menu", "main", "--part", "body"});
    EXPECT_TRUE(main.out.starts_with("<nav class=\"head\"")) << main.out;
    // An unknown name is refused with the list of valid ones, in the order that --list-menus
    // prints.
    const CommandResult unknown =
        test::RunCommand(kGen, {"--project", project(), "--menu", "header"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.err, "larkspan-gen: no menu is named \"header\" (the project's menus are "
                           "main, footer, side)\n");
    const CommandResult listed = test::RunCommand(kGen, {"--project", project(), "--list-menus"});
    EXPECT_EQ(listed.out, "main\nfooter\nside\n");
    // Injection fills each pair from the menu its markers name, so choosing a single menu does not
    // go with it, and the combination exits with 2.
    const CommandResult withInject = test::RunCommand(
        kGen, {"--project", project(), "--menu", "footer", "--inject", site("index.html")});
    EXPECT_EQ(withInject.exitCode, 2);
}

} // namespace
} // namespace larkspan
