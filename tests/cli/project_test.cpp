// The project reader and the field tables, called directly.

#include "cli/project.h"

#include <gtest/gtest.h>
#include <string>

namespace larkspan::cli {
namespace {

// The message of the CliError that fn throws, checked for its status.
template <class Fn> std::string ErrorOf(Fn&& fn, ExitStatus status = ExitStatus::kBadInput) {
    try {
        fn();
    } catch (const CliError& error) {
        EXPECT_EQ(error.status(), status) << error.what();
        return error.what();
    }
    ADD_FAILURE() << "no CliError thrown";
    return {};
}

TEST(ParseProjectTest, AbsentKeysKeepTheStartListAndDefaults) {
    const Project project = ParseProject(R"({"vertical": {"width": "9em"}})", "p.json");
    ASSERT_EQ(project.items.Count(), 1);
    EXPECT_EQ(project.items.ItemAt(0), (MenuItem{"Home", "/"}));
    EXPECT_EQ(project.horizontal, HorizontalMenuSettings());
    EXPECT_EQ(project.combobox, ComboBoxMenuSettings());
    VerticalMenuSettings expected;
    expected.width = "9em";
    EXPECT_EQ(project.vertical, expected);
}

TEST(ParseProjectTest, ItemsReplaceTheStartListInOrderAndMayBeEmpty) {
    const Project two = ParseProject(
        R"({"items": [{"link": "/b", "caption": " B "}, {"caption": "", "link": ""}]})", "p");
    ASSERT_EQ(two.items.Count(), 2);
    EXPECT_EQ(two.items.ItemAt(0), (MenuItem{" B ", "/b"}));
    EXPECT_EQ(two.items.ItemAt(1), (MenuItem{"", ""}));
    EXPECT_EQ(ParseProject(R"({"items": []})", "p").items.Count(), 0);
}

TEST(ParseProjectTest, SelectedItemTakesAnyJsonIntegerIn32Bits) {
    EXPECT_EQ(ParseProject(R"({"horizontal": {"selectedItem": -2147483648}})", "p")
                  .horizontal.selectedItem,
              -2147483647 - 1);
    EXPECT_EQ(
        ParseProject(R"({"combobox": {"selectedItem": 2147483647}})", "p").combobox.selectedItem,
        2147483647);
    EXPECT_EQ(ParseProject(R"({"combobox": {"selectedItem": -0}})", "p").combobox.selectedItem, 0);
}

TEST(ParseProjectTest, ErrorsNameTheSourceAndThePlace) {
    EXPECT_EQ(ErrorOf([] {
                  ParseProject("{\n\t\"items\": [,]}", "menu.json");
              }).rfind("menu.json: invalid JSON at line 2, column 12: ", 0),
              0u);
    EXPECT_EQ(ErrorOf([] { ParseProject(R"({"horizontal": {"fontsize": "1px"}})", "m.json"); }),
              R"(m.json: "horizontal": unknown field "fontsize" for template horizontal )"
              "(--list-fields lists them)");
}

TEST(LoadProjectTest, UnreadableFilesAreInputOutputFailures) {
    EXPECT_NE(ErrorOf([] { LoadProject("/nonexistent/larkspan.json"); }, ExitStatus::kIoFailure)
                  .find(R"(cannot read project file "/nonexistent/larkspan.json")"),
              std::string::npos);
    EXPECT_NE(ErrorOf([] { LoadProject("/"); }, ExitStatus::kIoFailure).find("Is a directory"),
              std::string::npos);
}

TEST(ParseSelectedItemTest, AcceptsOptionalMinusAndDecimalDigitsOnly) {
    EXPECT_EQ(ParseSelectedItem("0"), 0);
    EXPECT_EQ(ParseSelectedItem("12"), 12);
    EXPECT_EQ(ParseSelectedItem("007"), 7);
    EXPECT_EQ(ParseSelectedItem("-3"), -3);
    for (const char* bad : {"", "-", "+1", " 1", "1 ", "1.0", "1e3", "0x1", "１", "2147483648",
                            "99999999999999999999"}) {
        EXPECT_NE(ErrorOf([&] { ParseSelectedItem(bad); }).find("selectedItem must be"),
                  std::string::npos)
            << '"' << bad << '"';
    }
}

TEST(ApplySettingTest, ChangesOnlyTheNamedFieldOfTheChosenTemplate) {
    Project project;
    ApplySetting(project, Template::kVertical, "padding==");
    ApplySetting(project, Template::kHorizontal, "selectedItem=4");
    VerticalMenuSettings vertical;
    vertical.padding = "=";
    HorizontalMenuSettings horizontal;
    horizontal.selectedItem = 4;
    EXPECT_EQ(project.vertical, vertical);
    EXPECT_EQ(project.horizontal, horizontal);
    EXPECT_EQ(project.combobox, ComboBoxMenuSettings());
}

TEST(ApplySettingTest, RejectsNulInAValue) {
    Project project;
    const std::string assignment("className=a\0b", 13);
    EXPECT_NE(ErrorOf([&] {
                  ApplySetting(project, Template::kComboBox, assignment);
              }).find("line break or NUL"),
              std::string::npos);
    EXPECT_EQ(project.combobox, ComboBoxMenuSettings());
}

TEST(OneLineTest, EscapesControlCharactersAndBrokenUtf8ButKeepsGoodUtf8) {
    EXPECT_EQ(OneLine("a\nb\rc\td\x01"), R"(a\nb\rc\td\x01)");
    EXPECT_EQ(OneLine("caf\xC3\xA9 \xE2\x80\x94 ok"), "caf\xC3\xA9 \xE2\x80\x94 ok");
    EXPECT_EQ(OneLine("bad \xFF and cut \xC3"), R"(bad \xFF and cut \xC3)");
}

} // namespace
} // namespace larkspan::cli
