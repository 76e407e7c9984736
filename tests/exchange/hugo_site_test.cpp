// The Hugo export built by Hugo itself: a one-page site whose layout ranges over
// site.Menus.main writes the menu it got as JSON, which must be the items' tree.

#include "exchange/menu_exchange.h"
#include "program_on_path.h"
#include "run_command.h"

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

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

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

} // namespace
} // namespace larkspan
