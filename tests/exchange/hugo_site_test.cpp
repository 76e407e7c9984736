// The Hugo export built by Hugo itself: a one-page site whose layout ranges over
// site.Menus.main writes the menu it got as JSON, which must be the items' tree. And the
// Hugo recipe of docs/import-export.md: the site's own menu block replaced, markers written
// through safeHTML.

#include "exchange/menu_exchange.h"
#include "program_on_path.h"
#include "run_command.h"
#include "site/page_markers.h"
#include "test_files.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace larkspan {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// Only the home page, as JSON (a plain text format, so Hugo escapes nothing in it).
constexpr const char* kSiteSettings = R"(baseURL = "https://example.org/"
disableKinds = ["taxonomy", "term", "RSS", "sitemap", "robotsTXT", "404", "page", "section"]
[outputs]
home = ["JSON"]
)";

constexpr const char* kMenuLayout = R"({{- $menu := slice -}}
{{- range site.Menus.main -}}
  {{- $children := slice -}}
  {{- range .Children -}}
    {{- $children = $children | append (dict "caption" .Name "link" .URL "children" slice) -}}
  {{- end -}}
  {{- $menu = $menu | append (dict "caption" .Name "link" .URL "children" $children) -}}
{{- end -}}
{{- $menu | jsonify -}}
)";

class HugoSite : public ::testing::Test {
protected:
    void SetUp() override {
        hugo_ = test::ProgramOnPath("hugo");
        if (hugo_.empty()) {
            GTEST_SKIP() << "hugo is not installed (make deps installs it)";
        }
        std::string pattern = (fs::temp_directory_path() / "larkspan-hugo-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (!dir_.empty()) {
            fs::remove_all(dir_);
        }
    }

    // Builds the site; the result of the run.
    test::CommandResult Build() {
        return test::RunCommand(hugo_, {"--quiet", "--source", dir_.string(), "--destination",
                                        (dir_ / "public").string(), "--cacheDir",
                                        (dir_ / "cache").string()});
    }

    std::string hugo_;
    fs::path dir_;
};

TEST_F(HugoSite, BuildsTheMenuOfTheExport) {
    // Links Hugo passes through as they are: it rewrites relative links that hold a query,
    // and writes other characters than ASCII in them percent-encoded, as browsers send them.
    const std::vector<MenuItem> items{
        {"Home", "/", 0},
        {"Fish, \"Chips\" & <Peas>", "https://example.com/menu?a=1&b=2#top", 0},
        {"back\\slash 'quoted'", "/about/#team", 1},
        {"yes", "mailto:someone@example.org", 1},
        {"1.5", "relative/page.html", 0},
        {"Caf\u00E9 \u2603 \U0001F37A", "/caf\u00E9/", 0},
        {"[x] #hash = y", "", 1},
    };
    WriteFile(dir_ / "config.toml",
              std::string(kSiteSettings) + ExportMenu(items, MenuFormat::kHugo));
    WriteFile(dir_ / "layouts" / "index.json", kMenuLayout);

    const auto result = test::RunCommand(hugo_, {"--quiet", "--source", dir_.string(),
                                                 "--destination", (dir_ / "public").string(),
                                                 "--cacheDir", (dir_ / "cache").string()});
    ASSERT_EQ(result.exitCode, 0) << result.err << result.out;

    const nlohmann::json expected = nlohmann::json::parse(R"([
      {"caption": "Home", "link": "/", "children": []},
      {"caption": "Fish, \"Chips\" & <Peas>", "link": "https://example.com/menu?a=1&b=2#top",
       "children": [
         {"caption": "back\\slash 'quoted'", "link": "/about/#team", "children": []},
         {"caption": "yes", "link": "mailto:someone@example.org", "children": []}]},
      {"caption": "1.5", "link": "relative/page.html", "children": []},
      {"caption": "Caf\u00e9 \u2603 \ud83c\udf7a", "link": "/caf%C3%A9/",
       "children": [{"caption": "[x] #hash = y", "link": "", "children": []}]}
    ])");
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir_ / "public" / "index.json")), expected);
}

// The command of docs/import-export.md that takes the site's own menu out of hugo.toml before the
// export is appended: every [menu…]/[menus…] table up to the next table that is not one.
constexpr const char* kRemoveMenuBlocks =
    R"(awk '/^[[:space:]]*\[/{skip = /^[[:space:]]*\[\[?menus?[].]/} !skip' hugo.toml > hugo.toml.new && mv hugo.toml.new hugo.toml)";

TEST_F(HugoSite, RecipeReplacesTheSitesOwnMenu) {
    // A site's configuration as themes ship it: its menu in a [menu] table, settings after it.
    WriteFile(dir_ / "hugo.toml", std::string(kSiteSettings) + R"(
[menu]
  [[menu.main]]
    name = "Old home"
    url = "/"
    weight = 1
  [[menu.main]]
    identifier = "old-docs"
    name = "Old docs"
    url = "/docs/"
[[menus.main]]
name = "Older still"
url = "/older/"

[params]
  description = "kept"
)");
    WriteFile(dir_ / "layouts" / "index.json", kMenuLayout);
    const std::vector<MenuItem> items{
        {"Home", "/", 0}, {"Docs", "/docs/", 0}, {"Install", "/docs/install/", 1}};

    // Appending alone leaves Hugo with the old menu (or both): why the recipe replaces it.
    const std::string original = ReadFile(dir_ / "hugo.toml");
    WriteFile(dir_ / "hugo.toml", original + ExportMenu(items, MenuFormat::kHugo));
    auto built = Build();
    ASSERT_EQ(built.exitCode, 0) << built.err << built.out;
    EXPECT_NE(ReadFile(dir_ / "public" / "index.json").find("Old"), std::string::npos);

    WriteFile(dir_ / "hugo.toml", original);
    const auto removed = test::RunCommand(
        "/bin/sh", {"-c", std::string("cd '") + dir_.string() + "' && " + kRemoveMenuBlocks});
    ASSERT_EQ(removed.exitCode, 0) << removed.err;
    const std::string kept = ReadFile(dir_ / "hugo.toml");
    EXPECT_NE(kept.find("description = \"kept\""), std::string::npos) << kept;
    EXPECT_NE(kept.find("home = [\"JSON\"]"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("menu"), std::string::npos) << kept;
    WriteFile(dir_ / "hugo.toml", kept + ExportMenu(items, MenuFormat::kHugo));

    built = Build();
    ASSERT_EQ(built.exitCode, 0) << built.err << built.out;
    const nlohmann::json expected = nlohmann::json::parse(R"([
      {"caption": "Home", "link": "/", "children": []},
      {"caption": "Docs", "link": "/docs/", "children": [
        {"caption": "Install", "link": "/docs/install/", "children": []}]}
    ])");
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir_ / "public" / "index.json")), expected);
}

// Hugo's templates drop HTML comments; the markers reach the page only through safeHTML.
TEST_F(HugoSite, MarkersSurviveThroughSafeHtml) {
    WriteFile(dir_ / "hugo.toml", R"(baseURL = "https://example.org/"
disableKinds = ["taxonomy", "term", "RSS", "sitemap", "robotsTXT", "404", "page", "section"]
)");
    WriteFile(dir_ / "layouts" / "index.html", R"(<!DOCTYPE html>
<html lang="en">
<head>
  <title>{{ .Site.Title }}</title>
  {{ "<!-- larkspan:head -->" | safeHTML }}
  {{ "<!-- /larkspan:head -->" | safeHTML }}
</head>
<body>
  <header>
    <!-- larkspan:body -->
    <!-- /larkspan:body -->
    {{ "<!-- larkspan:body -->" | safeHTML }}
    {{ "<!-- /larkspan:body -->" | safeHTML }}
  </header>
</body>
</html>
)");
    const auto built = Build();
    ASSERT_EQ(built.exitCode, 0) << built.err << built.out;
    const std::string page = ReadFile(dir_ / "public" / "index.html");
    // The plain pair is gone; the pairs through safeHTML are there, once each.
    const PageMarkers markers = FindMarkers(page);
    EXPECT_TRUE(markers.problems.empty()) << page;
    ASSERT_EQ(markers.regions.size(), 2u) << page;
    EXPECT_EQ(markers.regions[0].part, MarkedPart::kHead);
    EXPECT_EQ(markers.regions[1].part, MarkedPart::kBody);
}

} // namespace
} // namespace larkspan
