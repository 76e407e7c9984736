// Runs the built larkspan-gen on a copy of a small site (nested folders, index.html and plain
// pages, LF and CR LF, with and without a byte-order mark) and checks the pages it leaves.

#include "../cli/run_command.h"

#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace larkspan {
namespace {

namespace fs = std::filesystem;
using test::CommandResult;

const std::string kGen = LARKSPAN_GEN_PATH;
const fs::path kFixture = LARKSPAN_SITE_FIXTURE_DIR;

// The pages of the fixture, below its "site" folder.
const std::vector<std::string> kPages = {"index.html",           "about.html",
                                         "products/index.html",  "products/laptops/index.html",
                                         "products/phones.html", "search.html"};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

constexpr std::int64_t kAgedSeconds = 946684800; // 2000-01-01

// The modification time in nanoseconds.
std::int64_t ModificationTime(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return std::int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
}

bool IsAged(const fs::path& path) {
    return ModificationTime(path) == kAgedSeconds * 1000000000;
}

// Sets a page's modification time far into the past, so that any write shows.
void Age(const fs::path& path) {
    const timespec times[2] = {{kAgedSeconds, 0}, {kAgedSeconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class SiteInjectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "larkspan-site-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::copy(kFixture, dir_, fs::copy_options::recursive);
        for (const std::string& page : kPages) {
            Age(site(page));
        }
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path site(const std::string& page) const { return dir_ / "site" / page; }
    std::string project() const { return (dir_ / "menu.larkspan.json").string(); }

    std::vector<std::string> pageArguments(const std::vector<std::string>& pages) const {
        std::vector<std::string> args{"--project", project(), "--inject"};
        for (const std::string& page : pages) {
            args.push_back(site(page).string());
        }
        return args;
    }

    CommandResult inject(std::vector<std::string> extra = {},
                         const std::vector<std::string>& pages = kPages) const {
        std::vector<std::string> args = pageArguments(pages);
        args.insert(args.begin(), extra.begin(), extra.end());
        return test::RunCommand(kGen, args);
    }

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
    for (const std::string part : {"head", "body"}) {
        const auto open = page.find("<!-- larkspan:" + part + " -->");
        if (open != std::string::npos) {
            const auto begin = open + part.size() + 18;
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
            const auto lineStart = page.rfind('\n', close) + 1;
            indents.push_back(page.substr(lineStart, close - lineStart));
        }
    }
    return indents;
}

// The caption of the item the page's menu marks as current, "" for none.
std::string CurrentCaption(const std::string& page) {
    const std::string mark = "aria-current=\"page\">";
    const auto at = page.find(mark);
    if (at == std::string::npos) {
        return {};
    }
    const auto start = at + mark.size();
    return page.substr(start, page.find('<', start) - start);
}

TEST_F(SiteInjectionTest, MarksTheItemLinkingToEachPage) {
    const CommandResult result = inject();
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // From the fixture's links: "https://EXAMPLE.org:443/products/#top" is /products/ on the
    // site https://example.org, "/products/./laptops/index.html" the laptops folder, the
    // relative "phones.html" names /products/phones.html only from a page in /products/,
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
    EXPECT_EQ(result.out, [&] {
        std::string listing;
        for (const std::string& page : kPages) {
            listing += site(page).string() + "\n";
        }
        return listing;
    }());
}

TEST_F(SiteInjectionTest, CurrentOptionMarksTheSameItemsAsInjection) {
    const std::map<std::string, std::string> expected = {
        {"/", "Home"},
        {"/index.htm", "Home"},
        {"/products/phones.html", "Phones"},
        {"products/laptops/", "Laptops"},
        {"https://example.org/%61bout.html#x", "About"},
    };
    for (const auto& [path, caption] : expected) {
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
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(CurrentCaption(result.out), "");
    EXPECT_EQ(result.err, "larkspan-gen: warning: --current: no item links to \"/search.html\"; "
                          "no item is marked current\n");
    const CommandResult strict =
        test::RunCommand(kGen, {"--project", project(), "--current", "/search.html", "--strict"});
    EXPECT_EQ(strict.exitCode, 3);
    EXPECT_EQ(strict.out, "");
}

TEST_F(SiteInjectionTest, SelectedItemWinsOverTheAddress) {
    const CommandResult result =
        test::RunCommand(kGen, {"--project", project(), "--set", "selectedItem=6", "--current", "/",
                                "--part", "body"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(CurrentCaption(result.out), "Search");
}

TEST_F(SiteInjectionTest, KeepsEverythingOutsideTheMarkersAndThePagesOwnForm) {
    const auto before = contents();
    ASSERT_EQ(inject().exitCode, 0);
    for (const auto& [page, old] : before) {
        const std::string now = ReadFile(site(page));
        const bool crLf = old.find("\r\n") != std::string::npos;
        const bool bom = old.starts_with("\xEF\xBB\xBF");
        EXPECT_EQ(now.starts_with("\xEF\xBB\xBF"), bom) << page;
        // Every line break of the new page is the page's own kind.
        std::size_t lineFeeds = 0;
        std::size_t crLfs = 0;
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (now[i] == '\n') {
                ++lineFeeds;
                crLfs += i > 0 && now[i - 1] == '\r';
            }
        }
        EXPECT_EQ(crLfs, crLf ? lineFeeds : 0) << page;
        // Everything outside the markers, the markers included, is the same byte for byte.
        EXPECT_EQ(WithoutMarkedText(now), WithoutMarkedText(old)) << page;
        // A closing marker keeps its indentation on a line of its own.
        EXPECT_EQ(ClosingMarkerIndents(now), ClosingMarkerIndents(old)) << page;
        EXPECT_NE(now.find("<nav class=\"navbar\""), std::string::npos) << page;
    }
}

TEST_F(SiteInjectionTest, SecondRunWritesNothing) {
    ASSERT_EQ(inject().exitCode, 0);
    std::map<std::string, std::int64_t> written;
    for (const std::string& page : kPages) {
        Age(site(page));
        written[page] = ModificationTime(site(page));
    }
    const auto after = contents();
    const CommandResult again = inject();
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(contents(), after);
    for (const std::string& page : kPages) {
        EXPECT_EQ(ModificationTime(site(page)), written[page]) << page;
    }
}

TEST_F(SiteInjectionTest, DryRunListsThePagesThatWouldChangeAndWritesNothing) {
    const auto before = contents();
    const CommandResult drift = inject({"--dry-run"});
    EXPECT_EQ(drift.exitCode, 4) << drift.err;
    EXPECT_EQ(std::count(drift.out.begin(), drift.out.end(), '\n'),
              static_cast<long>(kPages.size()));
    EXPECT_EQ(contents(), before);
    for (const std::string& page : kPages) {
        EXPECT_TRUE(IsAged(site(page))) << page;
    }

    ASSERT_EQ(inject().exitCode, 0);
    const CommandResult inStep = inject({"--dry-run"});
    EXPECT_EQ(inStep.exitCode, 0) << inStep.err;
    EXPECT_EQ(inStep.out, "");

    // A changed menu shows as drift on exactly the pages it changes: every page holds the
    // body code, so all of them.
    WriteFile(project(), [&] {
        std::string json = ReadFile(project());
        json.replace(json.find("\"Search\""), 8, "\"Find\"");
        return json;
    }());
    const CommandResult changed = inject({"--dry-run"});
    EXPECT_EQ(changed.exitCode, 4);
    EXPECT_EQ(std::count(changed.out.begin(), changed.out.end(), '\n'),
              static_cast<long>(kPages.size()));
}

TEST_F(SiteInjectionTest, TemplateWithoutCurrentItemInjectsTheSameCodeEverywhere) {
    ASSERT_EQ(inject({"vertical"}).exitCode, 0);
    const std::string index = ReadFile(site("index.html"));
    const std::string products = ReadFile(site("products/index.html"));
    const auto body = [](const std::string& page) {
        const auto start = page.find("<!-- larkspan:body -->");
        return page.substr(start, page.find("<!-- /larkspan:body -->") - start);
    };
    std::string productsBody = body(products);
    // products/index.html ends its lines with CR LF, index.html with LF.
    for (auto at = productsBody.find("\r\n"); at != std::string::npos;
         at = productsBody.find("\r\n", at)) {
        productsBody.erase(at, 1);
    }
    EXPECT_EQ(body(index), productsBody);
    EXPECT_NE(body(index).find("Elsewhere"), std::string::npos);
}

TEST_F(SiteInjectionTest, FaultInTheLastPageLeavesTheFirstPagesUntouched) {
    const auto before = contents();
    std::vector<std::string> pages = kPages;
    WriteFile(dir_ / "site" / "zz-last.html", "<p>\n<!-- larkspan:body -->\n</p>\n");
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
        EXPECT_TRUE(IsAged(site(page))) << page;
    }
}

TEST_F(SiteInjectionTest, PageOutsideTheSiteRootIsRefused) {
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
    EXPECT_EQ(ReadFile(dir_ / "outside.html").find("<!-- larkspan:body -->\n<nav"), 0u);
}

TEST_F(SiteInjectionTest, MenuHoldingAMarkerIsRefused) {
    // The original templates write captions verbatim, so this one reaches the code as it is.
    WriteFile(
        project(),
        R"({"template": "horizontal", "items": [{"caption": "<!-- larkspan:body -->", "link": "/"}], "site": {"folder": "site"}})");
    const auto before = contents();
    const CommandResult result = inject();
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "larkspan-gen: the menu's code holds a larkspan marker comment (from a "
                          "caption, link or setting); it would break the pages' markers\n");
    EXPECT_EQ(contents(), before);
}

struct MarkerFault {
    const char* name;
    std::string page;
    std::string line; // the expected message line after "<path>"
};

void PrintTo(const MarkerFault& fault, std::ostream* os) {
    *os << fault.name;
}

class MarkerFaultTest : public SiteInjectionTest,
                        public ::testing::WithParamInterface<MarkerFault> {};

TEST_P(MarkerFaultTest, IsReportedWithItsLineAndNothingIsWritten) {
    const MarkerFault& fault = GetParam();
    const fs::path page = dir_ / "site" / "fault.html";
    WriteFile(page, fault.page);
    Age(page);
    const auto before = contents();
    std::vector<std::string> pages = kPages;
    pages.push_back("fault.html");
    const CommandResult result = inject({}, pages);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(page.string() + fault.line + "\n"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFile(page), fault.page);
    EXPECT_TRUE(IsAged(page));
    EXPECT_EQ(contents(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MarkerFaultTest,
    ::testing::Values(
        MarkerFault{"NoMarkers", "<p>no menu here</p>\n",
                    ":1: no larkspan markers: put <!-- larkspan:head --> <!-- /larkspan:head --> "
                    "in the head or <!-- larkspan:body --> <!-- /larkspan:body --> in the body"},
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
        MarkerFault{"UnfinishedComment", "<!-- larkspan:body --\n<!-- /larkspan:body -->\n",
                    ":1: marker <!-- larkspan:body --> is not closed by \"-->\""},
        MarkerFault{"NotUtf8", "<!-- larkspan:body -->\n<!-- /larkspan:body -->\n<p>caf\xE9</p>\n",
                    ":3: not UTF-8 text"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SiteInjectionTest, EveryFaultOfEveryPageIsListed) {
    const auto before = contents();
    WriteFile(dir_ / "site" / "a.html", "<!-- larkspan:head -->\n<!-- larkspan:head -->\n");
    std::vector<std::string> pages = {"a.html", "missing.html", "index.html"};
    const CommandResult result = inject({}, pages);
    EXPECT_EQ(result.exitCode, 2);
    const std::string a = site("a.html").string();
    EXPECT_EQ(result.err,
              a + ":2: <!-- larkspan:head --> again before the one on line 1 is closed\n" + a +
                  ":1: <!-- larkspan:head --> is never closed (<!-- /larkspan:head --> missing)\n" +
                  site("missing.html").string() +
                  ": cannot read: No such file or directory\n"
                  "larkspan-gen: 3 problems in the pages; no page was written\n");
    EXPECT_EQ(contents(), before);
}

} // namespace
} // namespace larkspan
