// A hand-written site with a services/ folder, its menu imported from one of its own pages and
// injected into every page with the built larkspan-gen: each link of each page must lead to a
// file of the site as a browser resolves it from that page, and each page must mark its own
// item, and only that one, as current.

#include "../cli/run_command.h"
#include "../cli/test_files.h"

#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace larkspan {
namespace {

namespace fs = std::filesystem;
using test::CommandResult;
using test::ReadFile;
using test::WriteFile;

const std::string kGen = LARKSPAN_GEN_PATH;
const fs::path kFixture = LARKSPAN_SITE_FIXTURE_DIR;
const std::string kOrigin = "https://example.org"; // the site's address, when it is given

// Each page of the site, below its root, and the caption of its own item in the menu.
const std::vector<std::pair<std::string, std::string>> kPages = {
    {"index.html", "Home"},
    {"about.html", "About us"},
    {"contact.html", "Contact"},
    {"services/index.html", "Services"},
    {"services/web.html", "Web design"},
    {"services/print.html", "Print"},
};

// The address path of a link written on the page at pagePath ("/services/web.html"), by the
// URL rules: query and fragment dropped, a path without a leading "/" taken from the page's
// folder, then "." and ".." segments removed ("/.." stays at the root) and %XX decoded.
// Empty for a link to another site or scheme.
std::string ResolvedPath(const std::string& pagePath, const std::string& href) {
    const auto schemeEnd = href.find(':');
    if (href.starts_with("//") ||
        (schemeEnd != std::string::npos && schemeEnd < href.find_first_of("/?#"))) {
        return {};
    }
    std::string path = href.substr(0, href.find_first_of("?#"));
    if (path.empty()) {
        path = pagePath;
    } else if (path.front() != '/') {
        path = pagePath.substr(0, pagePath.rfind('/') + 1) + path;
    }
    // path starts with "/"; a last segment "", "." or ".." names a folder.
    std::vector<std::string> segments;
    for (std::size_t start = 1;;) {
        const std::size_t end = path.find('/', start);
        const bool last = end == std::string::npos;
        const std::string segment = path.substr(start, last ? std::string::npos : end - start);
        if (segment == ".." && !segments.empty()) {
            segments.pop_back();
        }
        if (segment != "." && segment != "..") {
            segments.push_back(segment);
        } else if (last) {
            segments.emplace_back();
        }
        if (last) {
            break;
        }
        start = end + 1;
    }
    std::string resolved;
    for (const std::string& segment : segments) {
        resolved += "/" + segment;
    }
    std::string decoded;
    for (std::size_t i = 0; i < resolved.size(); ++i) {
        if (resolved[i] == '%' && i + 2 < resolved.size() &&
            std::isxdigit(static_cast<unsigned char>(resolved[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(resolved[i + 2]))) {
            decoded += static_cast<char>(std::stoi(resolved.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += resolved[i];
        }
    }
    return decoded;
}

TEST(ResolvedPathTest, FollowsTheUrlRules) {
    const std::vector<std::pair<std::pair<std::string, std::string>, std::string>> cases = {
        {{"/services/web.html", "print.html"}, "/services/print.html"},
        {{"/services/web.html", "../index.html"}, "/index.html"},
        {{"/services/web.html", "../../../about.html"}, "/about.html"},
        {{"/services/web.html", "./"}, "/services/"},
        {{"/services/web.html", ".."}, "/"},
        {{"/services/web.html", "/contact.html#form"}, "/contact.html"},
        {{"/services/web.html", "?page=2"}, "/services/web.html"},
        {{"/index.html", "services/./web.html"}, "/services/web.html"},
        {{"/index.html", "services/"}, "/services/"},
        {{"/index.html", "%61bout.html"}, "/about.html"},
        {{"/index.html", "https://example.org/"}, ""},
        {{"/index.html", "//example.org/x.html"}, ""},
        {{"/index.html", "mailto:a@example.org"}, ""},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(ResolvedPath(input.first, input.second), expected)
            << input.first << " + " << input.second;
    }
}

// One link of the injected menu: its href and caption, and whether it carries the mark.
struct MenuLink {
    std::string href;
    std::string caption;
    bool current = false;
};

// The links between the body markers of page, in order; mark is the text the template puts
// into the current item's opening tag.
std::vector<MenuLink> MenuLinks(const std::string& page, const std::string& mark) {
    const auto begin = page.find("<!-- larkspan:body -->");
    const auto end = page.find("<!-- /larkspan:body -->");
    EXPECT_NE(begin, std::string::npos);
    EXPECT_NE(end, std::string::npos);
    const std::string menu = page.substr(begin, end - begin);
    std::vector<MenuLink> links;
    for (auto at = menu.find("<a "); at != std::string::npos; at = menu.find("<a ", at + 1)) {
        const auto tagEnd = menu.find('>', at);
        const std::string tag = menu.substr(at, tagEnd + 1 - at);
        const auto href = tag.find(" href=\"");
        if (href == std::string::npos) {
            continue;
        }
        MenuLink link;
        link.href = tag.substr(href + 7, tag.find('"', href + 7) - href - 7);
        link.caption = menu.substr(tagEnd + 1, menu.find('<', tagEnd) - tagEnd - 1);
        link.current = tag.find(mark) != std::string::npos;
        links.push_back(link);
    }
    return links;
}

// The file a static server sends for an address path below root: a folder's index.html.
fs::path FileOf(const fs::path& root, const std::string& path) {
    fs::path file = root / path.substr(1);
    if (path.ends_with('/')) {
        file /= "index.html";
    }
    return file;
}

// A template, and the text its current item's opening tag holds.
struct TemplateCase {
    std::string name;
    std::string currentMark;
};

std::ostream& operator<<(std::ostream& out, const TemplateCase& c) {
    return out << c.name;
}

// The template, and the page of the site whose menu is imported.
class ImportedSiteTest : public ::testing::TestWithParam<std::tuple<TemplateCase, std::string>> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "larkspan-imported-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::copy(kFixture / "hand-written", dir_, fs::copy_options::recursive);
        WriteFile(dir_ / "start.larkspan.json",
                  R"({"format": 2, "template": ")" + templateCase().name +
                      R"(", "items": [], "site": {"folder": "site"}})");
    }
    void TearDown() override { fs::remove_all(dir_); }

    const TemplateCase& templateCase() const { return std::get<0>(GetParam()); }
    const std::string& importedPage() const { return std::get<1>(GetParam()); }
    fs::path root() const { return dir_ / "site"; }
    std::string project() const { return (dir_ / "menu.larkspan.json").string(); }

    // Imports the menu of the imported page into menu.larkspan.json.
    CommandResult import() const {
        return test::RunCommand(kGen,
                                {"--project", (dir_ / "start.larkspan.json").string(), "--import",
                                 (root() / importedPage()).string(), "--output", project()});
    }

    CommandResult inject(std::vector<std::string> extra = {}) const {
        std::vector<std::string> args{"--project", project()};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back("--inject");
        for (const auto& [page, caption] : kPages) {
            args.push_back((root() / page).string());
        }
        return test::RunCommand(kGen, args);
    }

    // Checks every injected page: its links lead to files of the site, each page of the site
    // is among them, and its own item is the one current item.
    void expectWorkingMenus() const {
        for (const auto& [page, caption] : kPages) {
            const std::vector<MenuLink> links =
                MenuLinks(ReadFile(root() / page), templateCase().currentMark);
            std::set<fs::path> linked;
            int marked = 0;
            for (const MenuLink& link : links) {
                // A full address on the site's own origin names the same file as its path.
                const std::string path =
                    ResolvedPath("/" + page, link.href.starts_with(kOrigin + "/")
                                                 ? link.href.substr(kOrigin.size())
                                                 : link.href);
                ASSERT_FALSE(path.empty()) << page << ": " << link.href;
                EXPECT_TRUE(fs::is_regular_file(FileOf(root(), path)))
                    << page << ": \"" << link.href << "\" leads to " << path;
                linked.insert(FileOf(root(), path));
                if (link.current) {
                    ++marked;
                    EXPECT_EQ(link.caption, caption) << page;
                    EXPECT_EQ(FileOf(root(), path), root() / page) << page << ": " << link.href;
                }
            }
            EXPECT_EQ(marked, 1) << page;
            std::set<fs::path> all;
            for (const auto& [other, itsCaption] : kPages) {
                all.insert(root() / other);
            }
            EXPECT_EQ(linked, all) << page;
        }
    }

    fs::path dir_;
};

TEST_P(ImportedSiteTest, ImportedFromTheSiteFolderWorksOnEveryPage) {
    const CommandResult imported = import();
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    const CommandResult injected = inject();
    ASSERT_EQ(injected.exitCode, 0) << injected.err;
    expectWorkingMenus();

    const CommandResult checked = inject({"--check", "--strict", "--dry-run"});
    EXPECT_EQ(checked.exitCode, 0) << checked.err;
    EXPECT_EQ(checked.err.find("leads to no file"), std::string::npos) << checked.err;
    EXPECT_EQ(checked.out, "") << "a second run changes no page";
}

// The page copied out of the site, its place given by --import-base: its folder.
TEST_P(ImportedSiteTest, ImportedWithItsPlaceGivenWorksOnEveryPage) {
    const fs::path page(importedPage());
    fs::copy_file(root() / page, dir_ / page.filename());
    const CommandResult imported =
        test::RunCommand(kGen, {"--project", (dir_ / "start.larkspan.json").string(), "--import",
                                (dir_ / page.filename()).string(), "--import-base",
                                page.has_parent_path() ? page.parent_path().string() + "/" : "/",
                                "--output", project()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    const CommandResult injected = inject();
    ASSERT_EQ(injected.exitCode, 0) << injected.err;
    expectWorkingMenus();
}

// With the site's address given, the links become full addresses on that site.
TEST_P(ImportedSiteTest, ImportedAsFullAddressesWorksOnEveryPage) {
    WriteFile(dir_ / "start.larkspan.json",
              R"({"format": 2, "template": ")" + templateCase().name +
                  R"(", "items": [], "site": {"folder": "site", "baseUrl": ")" + kOrigin +
                  R"("}})");
    const fs::path page(importedPage());
    fs::copy_file(root() / page, dir_ / page.filename());
    const std::string folder = page.has_parent_path() ? page.parent_path().string() + "/" : "";
    const CommandResult imported =
        test::RunCommand(kGen, {"--project", (dir_ / "start.larkspan.json").string(), "--import",
                                (dir_ / page.filename()).string(), "--import-base",
                                kOrigin + "/" + folder, "--output", project()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_NE(ReadFile(project()).find("\"" + kOrigin + "/services/web.html\""), std::string::npos);
    const CommandResult injected = inject();
    ASSERT_EQ(injected.exitCode, 0) << injected.err;
    expectWorkingMenus();
    const CommandResult checked = inject({"--check", "--strict", "--dry-run"});
    EXPECT_EQ(checked.exitCode, 0) << checked.err;
}

INSTANTIATE_TEST_SUITE_P(
    Templates, ImportedSiteTest,
    ::testing::Combine(::testing::Values(TemplateCase{"horizontal", "class=\"selected\""},
                                         TemplateCase{"navbar", "aria-current=\"page\""},
                                         TemplateCase{"dropdown", "aria-current=\"page\""}),
                       ::testing::Values("services/web.html", "services/index.html", "index.html")),
    [](const auto& info) {
        std::string name = std::get<0>(info.param).name + "_from_" + std::get<1>(info.param);
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

} // namespace
} // namespace larkspan
