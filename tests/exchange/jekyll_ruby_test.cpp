// The Jekyll export loaded by Ruby's YAML (Psych, what Jekyll reads _data files with), which
// takes plain yes, 1.5, ~ or dates as other things than text: every caption must stay text.

#include "exchange/menu_exchange.h"
#include "program_on_path.h"
#include "run_command.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace larkspan {
namespace {

TEST(JekyllExport, RubyYamlReadsEveryTextAsText) {
    const std::string ruby = test::ProgramOnPath("ruby");
    if (ruby.empty()) {
        GTEST_SKIP() << "ruby is not installed (make deps installs it)";
    }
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
    const auto result = test::RunCommand(
        ruby, {"-ryaml", "-rjson", "-e", "puts JSON.generate(YAML.safe_load($stdin.read))"},
        ExportMenu(items, MenuFormat::kJekyll));
    ASSERT_EQ(result.exitCode, 0) << result.err;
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
        expected.push_back({{"title", "a" + c + "b"}, {"url", "/" + c}});
    }
    const auto result = test::RunCommand(
        ruby, {"-ryaml", "-rjson", "-e", "puts JSON.generate(YAML.safe_load($stdin.read))"},
        ExportMenu(items, MenuFormat::kJekyll));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(nlohmann::json::parse(result.out), expected);
}

} // namespace
} // namespace larkspan
