// Each export read back by the library its readers use, and import after export giving the
// same items for a table of projects.

#include "exchange/menu_exchange.h"

#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <toml++/toml.h>
#include <vector>
#include <yaml-cpp/yaml.h>

namespace larkspan {
namespace {

// Texts that trip up naive quoting in one format or another.
const std::vector<MenuItem> kAwkwardItems{
    {"Home", "/", 0},
    {"Fish, \"Chips\" & 'Peas'", "/menu?a=1&b=2#top", 0},
    {"back\\slash", "https://example.org/x y", 1},
    {"yes", "null", 1},
    {"1.5", "~", 0},
    {"#hash: colon", "- dash", 0},
    {"Caf\u00E9 \u2603 \U0001F37A", "/caf\u00E9", 1},
    {"  blanks  ", "", 0},
    {"tab\there", "[x]", 0},
};

// The tree every format must hold for kAwkwardItems: caption, link, children.
struct Entry {
    std::string caption;
    std::string link;
    // A vector of the type still being defined, which std::vector allows since C++17.
    std::vector<Entry> children;
    // The defaulted comparison descends through children, so a single == checks the whole tree,
    // its order included.
    friend bool operator==(const Entry&, const Entry&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Entry.
// Printing children comes back here for each child, which makes a failed comparison show the
// nested tree as text.
void PrintTo(const Entry& e, std::ostream* os) {
    *os << "{" << ::testing::PrintToString(e.caption) << ", " << ::testing::PrintToString(e.link)
        << ", " << ::testing::PrintToString(e.children) << "}";
}

// Written out by hand, so the expectation does not rest on any nesting code. Each level 1 item of
// kAwkwardItems sits under the nearest level 0 item before it: "back\\slash" and "yes" both belong
// to the "Fish" entry.
const std::vector<Entry> kAwkwardTree{
    {"Home", "/", {}},
    {"Fish, \"Chips\" & 'Peas'",
     "/menu?a=1&b=2#top",
     {{"back\\slash", "https://example.org/x y", {}}, {"yes", "null", {}}}},
    {"1.5", "~", {}},
    {"#hash: colon", "- dash", {{"Caf\u00E9 \u2603 \U0001F37A", "/caf\u00E9", {}}}},
    {"  blanks  ", "", {}},
    {"tab\there", "[x]", {}},
};

// Calls itself for each entry's children; the empty array of a leaf ends the recursion.
std::vector<Entry> FromJson(const nlohmann::json& list) {
    std::vector<Entry> entries;
    for (const auto& value : list) {
        // Exactly three keys, so a leaf must carry its empty children list too, unlike in the YAML
        // export. A missing key makes at() throw, which fails the test.
        EXPECT_EQ(value.size(), 3u) << value.dump();
        entries.push_back({value.at("caption").get<std::string>(),
                           value.at("link").get<std::string>(), FromJson(value.at("children"))});
    }
    return entries;
}

TEST(MenuExport, JsonReadsBackAsTheTree) {
    const std::string json = ExportMenu(kAwkwardItems, MenuFormat::kJson);
    EXPECT_EQ(FromJson(nlohmann::json::parse(json)), kAwkwardTree);
}

std::vector<Entry> FromYaml(const YAML::Node& list) {
    std::vector<Entry> entries;
    for (const auto& value : list) {
        EXPECT_EQ(value.Tag(), "?") << "an untagged mapping";
        // On a const node yaml-cpp answers a missing key with a node that tests false, so
        // !children below means that the key is absent.
        const YAML::Node children = value["children"];
        EXPECT_TRUE(!children || children.size() > 0) << "no empty children lists";
        // Every scalar is quoted, so that YAML 1.1 readers take "yes" or "1.5" as text.
        EXPECT_EQ(value["title"].Tag(), "!");
        // yaml-cpp reports the tag "!" for a quoted scalar and "?" for a plain one, so the quoting
        // can still be checked after parsing.
        EXPECT_EQ(value["url"].Tag(), "!");
        entries.push_back({value["title"].as<std::string>(), value["url"].as<std::string>(),
                           children ? FromYaml(children) : std::vector<Entry>{}});
    }
    return entries;
}

TEST(MenuExport, JekyllReadsBackAsTheTree) {
    const std::string yaml = ExportMenu(kAwkwardItems, MenuFormat::kJekyll);
    EXPECT_EQ(FromYaml(YAML::Load(yaml)), kAwkwardTree);
}

// Hugo's menu is flat: each entry names its parent by identifier; weights give the order.
TEST(MenuExport, HugoReadsBackAsTheTree) {
    const toml::table document = toml::parse(ExportMenu(kAwkwardItems, MenuFormat::kHugo));
    // toml++ answers a missing key with an empty view, so a document without menus.main arrives
    // here as a null pointer and stops at the next check.
    const toml::array* entries = document["menus"]["main"].as_array();
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(entries->size(), kAwkwardItems.size());
    std::vector<Entry> tree;
    // Holds indexes and not pointers, because tree may move its entries as it grows. A child
    // stores the index of its top entry: "Fish" is at 1, so "back\\slash" stores 1 as well.
    std::map<std::string, std::pair<std::size_t, std::size_t>> where; // identifier -> top index
    std::int64_t lastWeight = 0;
    for (const auto& node : *entries) {
        const toml::table& entry = *node.as_table();
        const auto weight = entry["weight"].value<std::int64_t>();
        ASSERT_TRUE(weight.has_value());
        // Strictly rising from 0, so the first weight is at least 1. Hugo takes a weight of 0 as
        // none and sorts such entries last, and equal weights would leave the order to the names.
        EXPECT_GT(*weight, lastWeight);
        lastWeight = *weight;
        Entry read{*entry["name"].value<std::string>(), *entry["url"].value<std::string>(), {}};
        const std::string identifier = *entry["identifier"].value<std::string>();
        // Children refer to their parent by identifier alone, so a repeated one would make the
        // parent ambiguous.
        EXPECT_FALSE(where.contains(identifier)) << identifier;
        if (const auto parent = entry["parent"].value<std::string>()) {
            // The tree is rebuilt in one pass, so the export has to write a parent before its
            // children.
            ASSERT_TRUE(where.contains(*parent)) << *parent;
            tree[where[*parent].first].children.push_back(read);
            where[identifier] = {where[*parent].first, 1};
        } else {
            tree.push_back(read);
            where[identifier] = {tree.size() - 1, 0};
        }
    }
    EXPECT_EQ(tree, kAwkwardTree);
}

TEST(MenuExport, CsvHoldsOneRowPerItem) {
    const std::string csv = ExportMenu(kAwkwardItems, MenuFormat::kCsv);
    // The inner find stops at the end of the header, at 18, and adding 2 steps over its line break
    // to 20. The outer find then stops at the end of the first row, at 28, and adding 2 keeps that
    // line break: 30 characters are compared, and the other rows are left to the round trip.
    EXPECT_EQ(csv.substr(0, csv.find("\r\n", csv.find("\r\n") + 2) + 2),
              "caption,link,level\r\nHome,/,0\r\n");
}

TEST(MenuExport, HtmlIsNotAnExportFormat) {
    EXPECT_THROW(ExportMenu(kAwkwardItems, MenuFormat::kHtml), Error);
}

struct RoundTripCase {
    // Becomes part of a GoogleTest test name, so it must be unique in its list and hold only
    // letters, digits or underscores.
    const char* name;
    std::vector<MenuItem> items;
};

// Prints the name alone, which keeps long item lists such as the 300 of "Hundreds" out of the test
// output.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

// Every third item is a top entry and the two after it are its children: 0 is at level 0, 1 and 2
// at level 1, 3 at level 0 again. A count of 300 gives 100 top entries. Starting at level 0
// matters, as a child needs a parent before it.
std::vector<MenuItem> Many(int count) {
    std::vector<MenuItem> items;
    for (int i = 0; i < count; ++i) {
        items.push_back({"Item " + std::to_string(i), "/" + std::to_string(i), i % 3 == 0 ? 0 : 1});
    }
    return items;
}

class MenuRoundTrip : public ::testing::TestWithParam<std::tuple<RoundTripCase, MenuFormat>> {};

// The import must also give no warnings, so an export may not hold anything that the importer has
// to correct or remark on. That includes the export of a project without items.
TEST_P(MenuRoundTrip, ImportOfTheExportGivesTheSameItems) {
    const auto& [project, format] = GetParam();
    const std::string data = ExportMenu(project.items, format);
    const ImportedMenu menu = ImportMenu(data, format, "", "export");
    EXPECT_EQ(menu.items, project.items) << data;
    EXPECT_TRUE(menu.warnings.empty()) << ::testing::PrintToString(menu.warnings);
}

// "AwkwardTexts" copies kAwkwardItems during static initialisation, which works because that list
// is defined earlier in the same file. "SameCaptionsAndLinks" has a child equal to its parent and
// to the next top entry, so an export that told entries apart by their texts would lose the
// structure.
const std::vector<RoundTripCase> kProjects{
    {"Empty", {}},
    {"OneItem", {{"Home", "/", 0}}},
    {"Flat", {{"A", "/a", 0}, {"B", "/b", 0}, {"C", "/c", 0}}},
    {"TwoLevels",
     {{"Home", "/", 0},
      {"Products", "/p/", 0},
      {"Laptops", "/p/l", 1},
      {"Phones", "/p/p", 1},
      {"Contact", "/c", 0},
      {"Mail", "mailto:x@example.org", 1}}},
    {"ThreeLevels",
     {{"Shop", "/s", 0},
      {"Laptops", "/s/l", 1},
      {"Light", "/s/l/1", 2},
      {"Heavy", "/s/l/2", 2},
      {"Phones", "/s/p", 1},
      {"Cheap", "/s/p/1", 2},
      {"About", "/a", 0}}},
    {"AwkwardTexts", kAwkwardItems},
    {"SameCaptionsAndLinks", {{"Same", "/s", 0}, {"Same", "/s", 1}, {"Same", "/s", 0}}},
    {"Hundreds", Many(300)},
};

// Combine pairs each of the 8 projects with each of the 4 formats, giving 32 separately named
// tests. A new project needs only a row in kProjects.
INSTANTIATE_TEST_SUITE_P(Projects, MenuRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(kProjects),
                                            ::testing::Values(MenuFormat::kJson, MenuFormat::kHugo,
                                                              MenuFormat::kJekyll,
                                                              MenuFormat::kCsv)),
                         [](const auto& info) {
                             // GoogleTest's naming rules hold for the joined name, so what
                             // MenuFormatName returns has to keep to them as well.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::string(MenuFormatName(std::get<1>(info.param)));
                         });

struct GuessCase {
    const char* name;
    std::string path;
    std::string text;
    MenuFormat format;
};

void PrintTo(const GuessCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuFormatGuess : public ::testing::TestWithParam<GuessCase> {};

// A known ending wins over the text: "menu.csv" holding "<nav>" is still CSV, and "INDEX.HTM" is
// HTML although its text looks like CSV, which also shows that case is ignored.
TEST_P(MenuFormatGuess, TakesTheNameThenTheFirstCharacters) {
    EXPECT_EQ(GuessMenuFormat(GetParam().path, GetParam().text), GetParam().format);
}

// The path "-" has no ending, so the text decides in the piped cases. A byte order mark, line
// breaks and blanks before the first telling character must be skipped, and "Home,/", which opens
// like none of the others, comes out as CSV.
INSTANTIATE_TEST_SUITE_P(
    Files, MenuFormatGuess,
    ::testing::Values(GuessCase{"HtmEnding", "Site/INDEX.HTM", "a,b", MenuFormat::kHtml},
                      GuessCase{"CsvEnding", "menu.csv", "<nav>", MenuFormat::kCsv},
                      GuessCase{"TomlEnding", "hugo.toml", "", MenuFormat::kHugo},
                      GuessCase{"YamlEnding", "_data/navigation.yml", "", MenuFormat::kJekyll},
                      GuessCase{"JsonEnding", "menu.json", "", MenuFormat::kJson},
                      GuessCase{"PipedPage", "-", "\xEF\xBB\xBF\r\n <!DOCTYPE html>",
                                MenuFormat::kHtml},
                      GuessCase{"PipedHugo", "-", "[[menus.main]]", MenuFormat::kHugo},
                      GuessCase{"PipedJson", "-", " [{\"caption\":", MenuFormat::kJson},
                      GuessCase{"PipedCsv", "-", "Home,/", MenuFormat::kCsv}),
    [](const auto& info) { return std::string(info.param.name); });

// The tables here are [[menu.main]], while the export test above reads menus.main, so the import
// has to take both spellings. "Blog" gives a pageRef in place of a url, and "Team" names its
// parent by name, as "About" has no identifier.
TEST(MenuImport, HugoEntriesWrittenByHandFollowHugosOrder) {
    // No weight goes last; equal weights by name; a missing parent makes a top entry.
    const std::string toml = R"(
[[menu.main]]
name = "Zeta"
url = "/z"
[[menu.main]]
name = "Blog"
pageRef = "/blog"
weight = 2
[[menu.main]]
name = "About"
url = "/about"
weight = 2
[[menu.main]]
name = "Team"
url = "/about/team"
parent = "About"
weight = 1
[[menu.main]]
name = "Lost"
url = "/lost"
parent = "nowhere"
weight = 9
)";
    // Sorted by weight, the entries come as Team 1, About 2, Blog 2, Lost 9 and then Zeta, which
    // has none. Moving Team under About gives the list below.
    const ImportedMenu menu = ImportMenu(toml, MenuFormat::kHugo, "", "hugo.toml");
    // Team sorts before About, its parent, and is About's child all the same.
    const std::vector<MenuItem> nested{{"About", "/about", 0},
                                       {"Team", "/about/team", 1},
                                       {"Blog", "/blog", 0},
                                       {"Lost", "/lost", 0},
                                       {"Zeta", "/z", 0}};
    EXPECT_EQ(menu.items, nested);
    // Only the unknown parent earns a warning; the missing weight and the pageRef pass silently.
    ASSERT_EQ(menu.warnings.size(), 1u);
    EXPECT_NE(menu.warnings[0].find("\"Lost\" names the parent \"nowhere\""), std::string::npos);
}

// Characters YAML may not hold raw, those YAML 1.1 readers take as line breaks, and the
// noncharacters some readers refuse: the Jekyll export writes each as an escape, and reading it
// back gives the very character.
const std::vector<std::pair<const char*, std::string>> kYamlCharacters{
    {"Nul", std::string("\0", 1)},
    {"StartOfHeading", "\x01"},
    {"Escape", "\x1B"},
    {"UnitSeparator", "\x1F"},
    {"Tab", "\t"},
    {"Delete", "\x7F"},
    {"PaddingCharacter", "\u0080"},
    {"NextLine", "\u0085"},
    {"ApplicationCommand", "\u009F"},
    {"NoBreakSpace", "\u00A0"},
    {"LineSeparator", "\u2028"},
    {"ParagraphSeparator", "\u2029"},
    {"NoncharacterFDD0", "\uFDD0"},
    {"NoncharacterFDEF", "\uFDEF"},
    {"ByteOrderMark", "\uFEFF"},
    {"Replacement", "\uFFFD"},
    {"NoncharacterFFFE", "\uFFFE"},
    {"NoncharacterFFFF", "\uFFFF"},
    {"NoncharacterPlane1", "\U0001FFFE"},
    {"NoncharacterPlane16", "\U0010FFFF"},
    {"Beer", "\U0001F37A"},
    {"QuoteAndBackslash", "\"\\"},
};

TEST(JekyllExport, EveryCharacterComesBack) {
    for (const auto& [name, character] : kYamlCharacters) {
        SCOPED_TRACE(name);
        // The character is tried in the middle and at the end of a text, alone, and doubled. The
        // second item is at level 1, so the nested entries are written and read with it too.
        const std::vector<MenuItem> items{{"a" + character + "b", "/" + character, 0},
                                          {character, character + character, 1}};
        const std::string yaml = ExportMenu(items, MenuFormat::kJekyll);
        EXPECT_EQ(ImportMenu(yaml, MenuFormat::kJekyll, "", "navigation.yml").items, items) << yaml;
        // Nothing but printable ASCII and characters YAML allows raw.
        for (const unsigned char c : yaml) {
            // The loop variable is unsigned on purpose: as signed char the bytes of UTF-8
            // sequences would be negative and fail. A raw tab, 0x09, is refused here as well.
            EXPECT_TRUE(c == '\n' || (c >= 0x20 && c != 0x7F)) << yaml;
        }
        // The byte check lets everything from 0x80 up through, so characters of several bytes are
        // searched for by their UTF-8 sequences.
        EXPECT_EQ(yaml.find("\xEF\xBF\xBE"), std::string::npos) << "U+FFFE written raw";
        EXPECT_EQ(yaml.find("\xEF\xBF\xBF"), std::string::npos) << "U+FFFF written raw";
        EXPECT_EQ(yaml.find("\xC2\x85"), std::string::npos) << "U+0085 written raw";
        EXPECT_EQ(yaml.find("\xE2\x80\xA8"), std::string::npos) << "U+2028 written raw";
    }
}

// A few hundred bytes whose aliases repeat a list four times a level, level after level,
// unfold into 4^12 entries: refused by the alias, not by running out of memory or time.
TEST(MenuImport, YamlAliasesAreRefused) {
    std::string yaml = "- &l0\n  title: \"x\"\n  url: \"/\"\n";
    for (int level = 1; level <= 12; ++level) {
        const std::string below = "*l" + std::to_string(level - 1);
        // Each level lists the one below four times: &l1 holds *l0 four times, &l2 holds *l1 four
        // times, and &l12 would unfold into 16,777,216 copies of the first entry.
        yaml += "- &l" + std::to_string(level) + "\n  title: \"x\"\n  url: \"/\"\n  children: [" +
                below + ", " + below + ", " + below + ", " + below + "]\n";
    }
    try {
        ImportMenu(yaml, MenuFormat::kJekyll, "", "navigation.yml");
        FAIL() << "imported the aliases";
    } catch (const Error& error) {
        EXPECT_EQ(error.status(), ExitStatus::kBadInput);
        EXPECT_EQ(std::string(error.what()),
                  "navigation.yml: line 7, column 14: YAML aliases (*name) are not read in menu "
                  "data, as they can repeat lists without end; write the entries out in full");
    }
    // An anchor that nothing refers to is harmless.
    EXPECT_EQ(
        ImportMenu("- &home\n  title: Home\n  url: /\n", MenuFormat::kJekyll, "", "n.yml").items,
        (std::vector<MenuItem>{{"Home", "/", 0}}));
}

// However the data unfolds, an import stops at the item past the limit.
TEST(MenuImport, StopsAtTheMostItems) {
    ImportedMenu menu;
    // Fills the list directly to one below the limit, so nothing has to be parsed. The next append
    // reaches the limit exactly and must succeed; the one after it must throw.
    menu.items.resize(kMostImportedItems - 1);
    AppendNestedItem(menu, {"last", "/", 0}, 0);
    EXPECT_EQ(menu.items.size(), kMostImportedItems);
    try {
        AppendNestedItem(menu, {"one more", "/", 0}, 0);
        FAIL() << "took an item past the limit";
    } catch (const Error& error) {
        EXPECT_EQ(error.status(), ExitStatus::kBadInput);
        EXPECT_NE(std::string(error.what()).find("more than 1000000 entries"), std::string::npos)
            << error.what();
    }
    // The refused item must leave the list as it was, so the limit has to be checked before
    // anything is added.
    EXPECT_EQ(menu.items.size(), kMostImportedItems);
}

// A CSV file keeps its rows until it knows how its levels count: it stops at the limit too.
TEST(MenuImport, CsvStopsAtTheMostItems) {
    std::string csv;
    // Each row "a,/\n" is 4 bytes, so this reserves the exact size of the whole text.
    csv.reserve((kMostImportedItems + 1) * 4);
    // The <= runs once more than the limit, which makes the last row the first one too many.
    for (std::size_t i = 0; i <= kMostImportedItems; ++i) {
        csv += "a,/\n";
    }
    try {
        ImportMenu(csv, MenuFormat::kCsv, "", "menu.csv");
        FAIL() << "took a row past the limit";
    } catch (const Error& error) {
        EXPECT_EQ(error.status(), ExitStatus::kBadInput);
        // The whole message is compared: the name passed to ImportMenu, then the shared text, with
        // no line or column as the alias error has.
        EXPECT_EQ(std::string(error.what()), "menu.csv: " + TooManyItemsMessage());
    }
}

} // namespace
} // namespace larkspan
