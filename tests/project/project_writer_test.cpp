// ProjectToJson and SaveProject: the layout of the file, what the reader gets back from it and
// what cannot be saved.

#include "generator/template_registry.h"
#include "project/project_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace larkspan {
namespace {

namespace fs = std::filesystem;

// Builds projects in memory from DefaultProject and checks what is written for them: by parsing
// the text back, by comparing it with literal JSON and by expecting an Error for values that
// cannot be stored. The two parameterised suites take rows of a name and a function, so a project
// is made or spoiled when its test runs. SetField is their shared way to alter a template value:
// it finds the slot by template and field name, so both must exist and the value list must already
// reach that index. The SaveProject tests work in a temporary folder and compare file contents.
void SetField(Project& project, std::string_view id, std::string_view field, std::string value) {
    const MenuTemplate& menuTemplate = *FindTemplate(id);
    FieldValues& values = project.settings[std::string(id)];
    values[*menuTemplate.fieldIndex(field)] = std::move(value);
}

// A value other than the field's default that its check (if any) accepts.
std::string ChangedValue(const Field& field) {
    // An empty result from ValidateFieldValue means accepted. The suffixes are tried in order, so
    // for the default "h_mnu_01" the candidates are "h_mnu_01 x", "h_mnu_01x" and "h_mnu_01-x",
    // and the first accepted one is returned.
    for (const char* suffix : {" x", "x", "-x"}) {
        std::string candidate = field.defaultValue + suffix;
        if (ValidateFieldValue(field, candidate).empty()) {
            return candidate;
        }
    }
    // With no accepted suffix the default goes back, so that field stays unchanged in the
    // EveryFieldChanged row.
    return field.defaultValue;
}

struct RoundTripCase {
    std::string name;
    std::function<Project()> make;
};

void PrintTo(const RoundTripCase& row, std::ostream* os) {
    *os << row.name;
}

class ProjectRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ProjectRoundTripTest, ReadingTheWrittenTextGivesTheSameProjectAndTheSameText) {
    const Project project = GetParam().make();
    const std::string json = ProjectToJson(project);
    const Project read = ParseProject(json, "saved.json");
    EXPECT_EQ(read, project) << json;
    // The second text must match as well as the project, so saving an opened file again changes no
    // byte of it.
    EXPECT_EQ(ProjectToJson(read), json);
    EXPECT_TRUE(json.ends_with("}\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Projects, ProjectRoundTripTest,
    ::testing::Values(
        RoundTripCase{"StartProject", [] { return DefaultProject(); }},
        RoundTripCase{"ThreeLevels",
                      [] {
                          Project project = DefaultProject();
                          // The third value is the level, and nesting follows from order: Light
                          // and Heavy are both below Laptops, and Phones steps back from 2 to 1 to
                          // join Laptops below Shop.
                          project.items = MenuItemList({{"Shop", "/shop", 0},
                                                        {"Laptops", "/laptops", 1},
                                                        {"Light", "/light", 2},
                                                        {"Heavy", "/heavy", 2},
                                                        {"Phones", "/phones", 1}});
                          return project;
                      }},
        RoundTripCase{"EmptyListAndNoTemplate",
                      [] {
                          Project project = DefaultProject();
                          project.items = MenuItemList(std::vector<MenuItem>{});
                          // An empty id means no template is chosen. The key is then left out of
                          // the text, so the reader has to turn its absence back into an empty id.
                          project.templateId.clear();
                          return project;
                      }},
        RoundTripCase{"MarkupQuotesAndEscapes",
                      [] {
                          Project project = DefaultProject();
                          project.templateId = "combobox";
                          // A link ending in a backslash would swallow the closing quote if
                          // written raw. JSON requires escapes for 0x01, 0x1F and the tab, all
                          // below 0x20, while 0x7F may stand as it is.
                          project.items = MenuItemList({
                              {"<b>News</b> & \"more\" 'quoted'", "a.html?x=1&y=<2>"},
                              {"back\\slash /slash", "C:\\path\\"},
                              {"tab\there", "\x01\x1F\x7F"},
                          });
                          SetField(project, "horizontal", "fontFamily",
                                   "\"Times New Roman\", serif");
                          SetField(project, "vertical", "className",
                                   "</style><script>x'\"</script>");
                          return project;
                      }},
        RoundTripCase{"Unicode",
                      [] {
                          Project project = DefaultProject();
                          project.templateId = "vertical";
                          // The first caption mixes UTF-8 sequences of two, three and four bytes.
                          // The second is split into several literals because a hex escape takes
                          // every hex digit after it: \xA8 followed by b would be read as one
                          // escape. Its link is a lone byte order mark, which must not be dropped.
                          project.items = MenuItemList({
                              {"Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8D\x94",
                               "/caf\xC3\xA9"},
                              // U+2028, U+202E, U+2066, U+0085, U+200F: stored as they are
                              {"a\xE2\x80\xA8"
                               "b\xE2\x80\xAE"
                               "c\xE2\x81\xA6"
                               "d\xC2\x85"
                               "e\xE2\x80\x8F",
                               "\xEF\xBB\xBF"},
                          });
                          // The value starts with U+2003, an em space, so trimming Unicode white
                          // space on either way would show.
                          SetField(project, "combobox", "width", "\xE2\x80\x83 12em");
                          return project;
                      }},
        RoundTripCase{
            "LevelsSelectedItemsAndEmptyTexts",
            [] {
                Project project = DefaultProject();
                project.items = MenuItemList(
                    {{"Top", "/"}, {"Nested", "/n", 1}, {"", "", 1}, {"Next top", "/t", 0}});
                // The limits of a signed 32-bit integer: the project holds the value as text but
                // the file holds a number, so both directions must convert without overflow.
                SetField(project, "horizontal", "selectedItem", "-2147483648");
                SetField(project, "combobox", "selectedItem", "2147483647");
                SetField(project, "vertical", "padding", "");
                SetField(project, "horizontal", "className", "");
                return project;
            }},
        RoundTripCase{"Site",
                      [] {
                          Project project = DefaultProject();
                          project.site = {"../public html", "https://example.org"};
                          return project;
                      }},
        // Work in progress: values the templates' checks refuse are kept as typed.
        RoundTripCase{"ValuesTheChecksRefuse",
                      [] {
                          Project project = DefaultProject();
                          project.templateId = "navbar";
                          SetField(project, "navbar", "textColor", "#5b3a2");
                          SetField(project, "navbar", "language", "en x");
                          SetField(project, "dropdown", "className", "a.b");
                          SetField(project, "jumpmenu", "className", "");
                          return project;
                      }},
        RoundTripCase{"EveryFieldChanged",
                      [] {
                          Project project = DefaultProject();
                          // Walking the registry brings a newly added template or field into this
                          // row by itself. It relies on DefaultProject holding the values of each
                          // template, since SetField overwrites a slot and adds none.
                          for (const MenuTemplate& menuTemplate : Templates()) {
                              for (const Field& field : menuTemplate.fields()) {
                                  // The selected item goes into the file as a number, so it gets
                                  // digits and not a default with letters added.
                                  SetField(project, menuTemplate.id(), field.name,
                                           field.kind == FieldKind::kSelectedItem
                                               ? "7"
                                               : ChangedValue(field));
                              }
                          }
                          return project;
                      }}),
    [](const auto& info) { return info.param.name; });

// The layout is part of the format: files are read by people and compared in version control.
TEST(ProjectToJsonTest, WritesKeysInAFixedOrderOneItemPerLineWithTwoSpaceIndentation) {
    Project project = DefaultProject();
    project.templateId = "vertical";
    project.items = MenuItemList(
        {{"Home", "/"}, {"Sub \"1\"", "/s\\1", 1}, {"Deep", "/d", 2}, {"\xE2\x80\xAE", "x"}});
    SetField(project, "horizontal", "selectedItem", "2");
    SetField(project, "vertical", "width", "15em");

    // In a raw literal each backslash is a character of the file, so \" below is two characters.
    // The text stops at the combobox's closing brace, before any comma or line feed, because what
    // follows depends on how many templates are registered.
    const std::string expectedStart = R"({
  "format": 1,
  "template": "vertical",
  "items": [
    {"caption": "Home", "link": "/"},
    {"caption": "Sub \"1\"", "link": "/s\\1", "level": 1},
    {"caption": "Deep", "link": "/d", "level": 2},
    {"caption": "\u202e", "link": "x"}
  ],
  "horizontal": {
    "backgroundColor": "#000000",
    "textColor": "#FFFFFF",
    "activeBackgroundColor": "#008000",
    "activeTextColor": "#FFFF00",
    "borderColor": "#000000",
    "separatorColor": "#000000",
    "fontFamily": "Arial, Helvetica, sans-serif",
    "fontStyle": "normal",
    "fontSize": "12px",
    "fontWeight": "bold",
    "borderTopWidth": "1px",
    "borderLeftWidth": "0",
    "borderBottomWidth": "1px",
    "borderRightWidth": "0",
    "className": "h_mnu_01",
    "selectedItem": 2
  },
  "vertical": {
    "backgroundColor": "#000000",
    "textColor": "#FFFFFF",
    "activeBackgroundColor": "#008000",
    "activeTextColor": "#FFFF00",
    "borderColor": "#FF0000",
    "separatorColor": "#FF0000",
    "width": "15em",
    "padding": "3px",
    "fontFamily": "Arial, Helvetica, sans-serif",
    "fontStyle": "normal",
    "fontSize": "12px",
    "fontWeight": "bold",
    "borderTopWidth": "1px",
    "borderLeftWidth": "1px",
    "borderBottomWidth": "1px",
    "borderRightWidth": "1px",
    "className": "v_mnu_01"
  },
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
  })";
    const std::string json = ProjectToJson(project);
    // Must stop the test on a mismatch: substr below throws when json is shorter than
    // expectedStart.
    ASSERT_TRUE(json.starts_with(expectedStart)) << json;
    // Templates added after the first three follow in registry order, then the end.
    const std::string rest = json.substr(expectedStart.size());
    // With three templates only the outer brace is left. With more, a comma and the section named
    // after the fourth template's id must come next; what lies between that and the end is not
    // compared.
    if (Templates().size() == 3) {
        EXPECT_EQ(rest, "\n}\n");
    } else {
        EXPECT_TRUE(rest.starts_with(",\n  \"" + Templates()[3].id() + "\": {")) << rest;
        EXPECT_TRUE(rest.ends_with("  }\n}\n")) << rest;
    }
}

TEST(ProjectToJsonTest, WritesTheSiteAfterTheItemsAsFormatTwo) {
    Project project = DefaultProject();
    EXPECT_TRUE(ProjectToJson(project).starts_with("{\n  \"format\": 1,\n"));
    project.site = {"www", "https://example.org"};
    const std::string json = ProjectToJson(project);
    EXPECT_TRUE(json.starts_with("{\n  \"format\": 2,\n")) << json;
    EXPECT_NE(json.find("  ],\n  \"site\": {\"folder\": \"www\", \"baseUrl\": "
                        "\"https://example.org\"},\n  \"horizontal\": {\n"),
              std::string::npos)
        << json;
}

TEST(ProjectToJsonTest, WritesAnEmptyListOnOneLineAndLeavesOutAnUnsetTemplate) {
    Project project = DefaultProject();
    project.templateId.clear();
    project.items = MenuItemList(std::vector<MenuItem>{});
    const std::string json = ProjectToJson(project);
    EXPECT_TRUE(json.starts_with("{\n  \"format\": 1,\n  \"items\": [],\n  \"horizontal\": {\n"))
        << json;
}

TEST(ProjectToJsonTest, FillsMissingFieldsWithDefaultsAndLeavesOutUnknownSections) {
    Project project = DefaultProject();
    // A list of one value where the template has many: index 0 is backgroundColor, and the other
    // slots are to be filled from the template's defaults.
    project.settings["vertical"] = {"#123456"};
    project.settings["diagonal"] = {"x"};
    const Project read = ParseProject(ProjectToJson(project), "p");
    FieldValues expected = FindTemplate("vertical")->defaults();
    expected[0] = "#123456";
    EXPECT_EQ(read.settings.at("vertical"), expected);
    EXPECT_EQ(read.settings.count("diagonal"), 0u);
}

struct UnsavableCase {
    std::string name;
    std::function<void(Project&)> spoil;
    std::string message;
};

void PrintTo(const UnsavableCase& row, std::ostream* os) {
    *os << row.name;
}

class UnsavableProjectTest : public ::testing::TestWithParam<UnsavableCase> {};

// What the reader would refuse is refused when saving, so that no saved file fails to open.
TEST_P(UnsavableProjectTest, IsRefusedNamingTheValue) {
    Project project = DefaultProject();
    project.items = MenuItemList({{"A", "/a"}, {"B", "/b"}});
    // Runs outside the try block: the list and the fields have to accept the bad value, and the
    // refusal has to come from ProjectToJson.
    GetParam().spoil(project);
    // A try block in place of EXPECT_THROW gives access to the status and the text. An exception
    // of another type passes the handler and fails the test.
    try {
        ProjectToJson(project);
        ADD_FAILURE() << "saved";
    } catch (const Error& error) {
        EXPECT_EQ(error.status(), ExitStatus::kBadInput);
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
            << error.what();
    }
}

// ReplaceAt counts from 0 and the messages from 1, so a change at index 1 is reported as item 2.
// In the FieldSurrogate row the bytes ED A0 80 have the shape of a three-byte sequence but would
// give U+D800, a surrogate, which UTF-8 does not allow.
INSTANTIATE_TEST_SUITE_P(
    Values, UnsavableProjectTest,
    ::testing::Values(
        UnsavableCase{"CaptionWithLineFeed",
                      [](Project& p) {
                          p.items.ReplaceAt(1, {"B\nC", "/b"});
                      },
                      R"(item 2: "caption" holds a line break)"},
        UnsavableCase{"LinkWithNul",
                      [](Project& p) {
                          // The length is passed because a plain literal would end at the NUL and
                          // leave just "/".
                          p.items.ReplaceAt(0, {"A", std::string("/\0", 2)});
                      },
                      R"(item 1: "link" holds a line break or NUL)"},
        UnsavableCase{"CaptionNotUtf8",
                      [](Project& p) {
                          // 0xC3 opens a two-byte sequence whose second byte is missing.
                          p.items.ReplaceAt(0, {"\xC3", "/"});
                      },
                      R"(item 1: "caption" is not UTF-8 text)"},
        UnsavableCase{"LevelThree",
                      [](Project& p) {
                          p.items.ReplaceAt(1, {"B", "/b", 3});
                      },
                      R"(item 2: "level" must be 0, 1 or 2, not 3)"},
        UnsavableCase{"LevelBelowZero",
                      [](Project& p) {
                          p.items.ReplaceAt(1, {"B", "/b", -1});
                      },
                      R"(item 2: "level" must be 0, 1 or 2, not -1)"},
        UnsavableCase{"FieldWithCarriageReturn",
                      [](Project& p) { SetField(p, "combobox", "width", "1px\r"); },
                      R"("combobox": field "width" holds a line break)"},
        UnsavableCase{"FieldSurrogate",
                      [](Project& p) { SetField(p, "vertical", "padding", "\xED\xA0\x80"); },
                      R"("vertical": field "padding" is not UTF-8 text)"},
        UnsavableCase{"BaseUrlWithAQuery",
                      [](Project& p) { p.site.baseUrl = "https://example.org/blog/?page=1"; },
                      R"("site": "baseUrl" must be the address of the site's root folder)"},
        UnsavableCase{"UnknownTemplate", [](Project& p) { p.templateId = "diagonal"; },
                      R"(unknown template "diagonal")"}),
    [](const auto& info) { return info.param.name; });

class SaveProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "larkspan-save-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, hence the writable string; dir_ takes
        // the pattern only after that.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(SaveProjectTest, WritesTheTextThatLoadProjectReadsBackAndKeepsThePermissions) {
    Project project = DefaultProject();
    project.items = MenuItemList({{"Caf\xC3\xA9", "/c", 0}, {"Sub", "/s", 1}});
    const fs::path path = dir_ / "menu.json";
    std::ofstream(path) << "old";
    // Owner-only access differs from what a new file gets under the usual umask, so a save that
    // replaced the file without carrying over its mode would show.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);

    SaveProject(path.string(), project);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), ProjectToJson(project));
    EXPECT_EQ(LoadProject(path.string()), project);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SaveProjectTest, AFolderThatDoesNotExistIsAnInputOutputFailure) {
    try {
        SaveProject((dir_ / "none" / "menu.json").string(), DefaultProject());
        ADD_FAILURE() << "saved";
    } catch (const Error& error) {
        EXPECT_EQ(error.status(), ExitStatus::kIoFailure);
        EXPECT_NE(std::string(error.what()).find("menu.json"), std::string::npos);
    }
    // The folder must still be empty: saving neither creates "none" nor leaves a partial file
    // beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 0);
}

TEST_F(SaveProjectTest, AnUnsavableProjectLeavesTheFileAsItWas) {
    const fs::path path = dir_ / "menu.json";
    std::ofstream(path) << "old";
    Project project = DefaultProject();
    project.items = MenuItemList(std::vector<MenuItem>{{"a\nb", "/"}});
    // The line break in the caption has to be refused before the target is opened for writing,
    // since truncating it would already lose "old".
    EXPECT_THROW(SaveProject(path.string(), project), Error);
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

} // namespace
} // namespace larkspan
