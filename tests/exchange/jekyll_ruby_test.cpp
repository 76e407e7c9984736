// The Jekyll export loaded by Ruby's YAML (Psych, what Jekyll reads _data files with), which
// takes plain yes, 1.5, ~ or dates as other things than text: every caption must stay text.
// And the Jekyll include of docs/import-export.md, built by Jekyll itself over the export.

#include "exchange/menu_exchange.h"
#include "program_on_path.h"
#include "run_command.h"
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

// Hands the Jekyll export to programs outside this process and compares what they read with the
// items that went in. Two tests pipe the YAML to a Ruby one-liner, which prints the parsed
// document as JSON; the last builds a small site in a temporary folder and imports the finished
// page back as HTML. Each test looks for its program on PATH and skips itself when there is none.
// The exit code is checked before any output is read, so a failed run shows the program's own
// error text and not a JSON or page mismatch.
TEST(JekyllExport, RubyYamlReadsEveryTextAsText) {
    const std::string ruby = test::ProgramOnPath("ruby");
    if (ruby.empty()) {
        GTEST_SKIP() << "ruby is not installed (make deps installs it)";
    }
    // The last number is the level: an item at 1 goes under the nearest 0 before it, so "1.5" and
    // "2024-01-31" are children of "yes", and "on" starts a new top entry. Ambiguous words stand
    // as captions and as links, so the quoting of both fields is tested.
    const std::vector<MenuItem> items{
        {"yes", "no", 0},
        {"1.5", "~", 1},
        {"2024-01-31", "null", 1},
        {"on", "0x1F", 0},
        {"", "", 0},
        {"Fish: \"Chips\" # 'Peas'", "- [x]", 0},
        {"Caf\u00E9 \u2603", "/caf\u00E9?a=1&b=2", 1},
        {"tab\there\\", " blank ", 0},
    };
    // A bare yes would come out as JSON true and differ from the text "yes"; a bare date would
    // fail the run, since safe_load refuses the Date class.
    const auto result = test::RunCommand(
        ruby, {"-ryaml", "-rjson", "-e", "puts JSON.generate(YAML.safe_load($stdin.read))"},
        ExportMenu(items, MenuFormat::kJekyll));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Entries without children have no "children" key at all; an empty list in the export would
    // make the comparison fail.
    const nlohmann::json expected = nlohmann::json::parse(R"([
      {"title": "yes", "url": "no", "children": [
        {"title": "1.5", "url": "~"}, {"title": "2024-01-31", "url": "null"}]},
      {"title": "on", "url": "0x1F"},
      {"title": "", "url": ""},
      {"title": "Fish: \"Chips\" # 'Peas'", "url": "- [x]", "children": [
        {"title": "Caf\u00e9 \u2603", "url": "/caf\u00e9?a=1&b=2"}]},
      {"title": "tab\there\\", "url": " blank "}
    ])");
    EXPECT_EQ(nlohmann::json::parse(result.out), expected);
}

// What YAML may not hold raw and the noncharacters Psych refuses raw: written as escapes, read
// by Ruby as the very characters.
TEST(JekyllExport, RubyYamlReadsEveryCharacterBack) {
    const std::string ruby = test::ProgramOnPath("ruby");
    if (ruby.empty()) {
        GTEST_SKIP() << "ruby is not installed (make deps installs it)";
    }
    // NUL needs the constructor that takes a length: from the plain literal the string would end
    // before it and be empty.
    const std::vector<std::string> characters{std::string("\0", 1),
                                              "\x01",
                                              "\x1B",
                                              "\x7F",
                                              "\u0080",
                                              "\u0085",
                                              "\u009F",
                                              "\u2028",
                                              "\u2029",
                                              "\uFDD0",
                                              "\uFEFF",
                                              "\uFFFE",
                                              "\uFFFF",
                                              "\U0001FFFE",
                                              "\U0010FFFF",
                                              "\t\r\n",
                                              "\"\\"};
    std::vector<MenuItem> items;
    nlohmann::json expected = nlohmann::json::array();
    for (const std::string& c : characters) {
        items.push_back({"a" + c + "b", "/" + c, 0});
        // expected is an array, so this appends one object with two keys. All items are at level
        // 0, which keeps the list flat.
        expected.push_back({{"title", "a" + c + "b"}, {"url", "/" + c}});
    }
    const auto result = test::RunCommand(
        ruby, {"-ryaml", "-rjson", "-e", "puts JSON.generate(YAML.safe_load($stdin.read))"},
        ExportMenu(items, MenuFormat::kJekyll));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(nlohmann::json::parse(result.out), expected);
}

namespace fs = std::filesystem;
using test::WriteFile;

// _includes/navigation.html as docs/import-export.md gives it.
constexpr const char* kNavigationInclude = R"(<nav aria-label="Main">
  <ul>
    {%- for entry in site.data.navigation %}
    <li><a href="{{ entry.url | relative_url }}">{{ entry.title | escape }}</a>
      {%- if entry.children %}
      <ul>
        {%- for child in entry.children %}
        <li><a href="{{ child.url | relative_url }}">{{ child.title | escape }}</a>
          {%- if child.children %}
          <ul>
            {%- for grandchild in child.children %}
            <li><a href="{{ grandchild.url | relative_url }}">{{ grandchild.title | escape }}</a></li>
            {%- endfor %}
          </ul>
          {%- endif %}
        </li>
        {%- endfor %}
      </ul>
      {%- endif %}
    </li>
    {%- endfor %}
  </ul>
</nav>
)";

// The page Jekyll builds with the include over the export holds the same menu: imported back,
// the very items.
TEST(JekyllSite, ReadmeIncludeShowsTheExportedMenu) {
    const std::string jekyll = test::ProgramOnPath("jekyll");
    if (jekyll.empty()) {
        GTEST_SKIP() << "jekyll is not installed (make deps installs it)";
    }
    // mkdtemp writes the real name over the X characters in the string's own buffer, so dir may be
    // taken from pattern only after the call.
    std::string pattern = (fs::temp_directory_path() / "larkspan-jekyll-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    // Level 2 is as deep as the include's three nested loops reach. With no baseurl in
    // _config.yml, relative_url leaves "/y/" as it is, and it passes the absolute link through.
    const std::vector<MenuItem> items{{"Home", "/", 0},
                                      {"Fish & <Chips>", "/menu/?a=1&b=2", 0},
                                      {"yes", "/y/", 1},
                                      {"Deep \"quoted\"", "https://example.org/d", 2},
                                      {"1.5", "/about/", 0}};
    WriteFile(dir / "_config.yml", "title: Site\n");
    // Jekyll names the data after the file: navigation.yml becomes the site.data.navigation that
    // the include loops over.
    WriteFile(dir / "_data" / "navigation.yml", ExportMenu(items, MenuFormat::kJekyll));
    WriteFile(dir / "_includes" / "navigation.html", kNavigationInclude);
    WriteFile(dir / "_layouts" / "default.html",
              "<!DOCTYPE html>\n<html lang=\"en\"><head><title>Site</title></head>\n<body>"
              "<header>{% include navigation.html %}</header>{{ content }}</body></html>\n");
    // The two --- lines are needed: without front matter Jekyll copies a file as it stands and
    // applies no layout.
    WriteFile(dir / "index.html", "---\nlayout: default\n---\n<p>Hello</p>\n");
    const auto result = test::RunCommand(jekyll, {"build", "--quiet", "--source", dir.string(),
                                                  "--destination", (dir / "_site").string()});
    ASSERT_EQ(result.exitCode, 0) << result.err << result.out;
    std::ifstream in(dir / "_site" / "index.html", std::ios::binary);
    const std::string page{std::istreambuf_iterator<char>(in), {}};
    const ImportedMenu menu = ImportMenu(page, MenuFormat::kHtml, "", "index.html");
    // Equality needs the import to undo the include's escaping of "Fish & <Chips>" and to turn
    // list nesting back into levels, such as 2 for the entry in the third list.
    EXPECT_EQ(menu.items, items) << page;
    fs::remove_all(dir);
}

} // namespace
} // namespace larkspan
