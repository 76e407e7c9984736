// The project reader and the command's field assignments, called directly.

#include "cli/template_options.h"
#include "generator/template_registry.h"
#include "project/project_file.h"

#include <gtest/gtest.h>
#include <string>

namespace larkspan::cli {
namespace {

// The message of the Error that fn throws, checked for its status.
template <class Fn> std::string ErrorOf(Fn&& fn, ExitStatus status = ExitStatus::kBadInput) {
    // An exception that is not an Error passes through and fails the calling test by itself.
    try {
        fn();
    } catch (const Error& error) {
        // A wrong status is recorded without stopping, so the message is still returned and the
        // caller's check on its text runs as well.
        EXPECT_EQ(error.status(), status) << error.what();
        return error.what();
    }
    // Reached only when fn returns normally. The empty string that follows keeps callers going,
    // and their own text checks then fail too.
    ADD_FAILURE() << "no Error thrown";
    return {};
}

// The template's values with one field changed.
FieldValues With(std::string_view id, std::string_view field, std::string value) {
    // The id must name a registered template and the field must be one of its fields, because both
    // lookups are dereferenced without a check.
    const MenuTemplate& menuTemplate = *FindTemplate(id);
    FieldValues values = menuTemplate.defaults();
    values[*menuTemplate.fieldIndex(field)] = std::move(value);
    return values;
}

FieldValues Defaults(std::string_view id) {
    return FindTemplate(id)->defaults();
}

// Reads through SettingsFor, so a test sees the values the way code working on one chosen template
// gets them, as text at the field's index.
std::string ValueOf(const Project& project, std::string_view id, std::string_view field) {
    const MenuTemplate& menuTemplate = *FindTemplate(id);
    return SettingsFor(project, menuTemplate)[*menuTemplate.fieldIndex(field)];
}

TEST(ParseProjectTest, AbsentKeysKeepTheStartListAndDefaults) {
    const Project project = ParseProject(R"({"vertical": {"width": "9em"}})", "p.json");
    // No "items" key was given, so the list is the single Home entry and not an empty one.
    ASSERT_EQ(project.items.Count(), 1);
    EXPECT_EQ(project.items.ItemAt(0), (MenuItem{"Home", "/"}));
    EXPECT_EQ(project.settings.at("horizontal"), Defaults("horizontal"));
    EXPECT_EQ(project.settings.at("combobox"), Defaults("combobox"));
    // Comparing the whole value set shows that a partial object is laid over the defaults: width
    // changes and the other vertical fields stay.
    EXPECT_EQ(project.settings.at("vertical"), With("vertical", "width", "9em"));
}

TEST(ParseProjectTest, ItemsReplaceTheStartListInOrderAndMayBeEmpty) {
    // The first item names link before caption, so key order must not matter, and the spaces
    // around B must survive untrimmed.
    const Project two = ParseProject(
        R"({"items": [{"link": "/b", "caption": " B "}, {"caption": "", "link": ""}]})", "p");
    ASSERT_EQ(two.items.Count(), 2);
    EXPECT_EQ(two.items.ItemAt(0), (MenuItem{" B ", "/b"}));
    EXPECT_EQ(two.items.ItemAt(1), (MenuItem{"", ""}));
    // An empty array is a choice of its own: it yields zero items, while a missing key yields the
    // one-item start list.
    EXPECT_EQ(ParseProject(R"({"items": []})", "p").items.Count(), 0);
}

TEST(ParseProjectTest, ItemLevelIsOptionalAndNestsAtOne) {
    const Project project = ParseProject(
        R"({"items": [{"caption": "A", "link": "/a"}, {"caption": "B", "link": "/b", "level": 1},
                      {"caption": "C", "link": "/c", "level": 0}]})",
        "p");
    ASSERT_EQ(project.items.Count(), 3);
    // This item has no "level" key and reads as 0, the same as the explicit 0 on item C.
    EXPECT_EQ(project.items.ItemAt(0), (MenuItem{"A", "/a", 0}));
    EXPECT_EQ(project.items.ItemAt(1), (MenuItem{"B", "/b", 1}));
    EXPECT_EQ(project.items.ItemAt(2), (MenuItem{"C", "/c", 0}));
}

TEST(ParseProjectTest, ValuesTheTemplatesRefuseAreKeptAsTyped) {
    EXPECT_EQ(ValueOf(ParseProject(R"({"navbar": {"className": "site-nav"}})", "p"), "navbar",
                      "className"),
              "site-nav");
    // Work in progress opens again as it was saved; generating from it refuses it.
    EXPECT_EQ(ValueOf(ParseProject(R"({"jumpmenu": {"language": "en_GB"}})", "m.json"), "jumpmenu",
                      "language"),
              "en_GB");
    EXPECT_EQ(ValueOf(ParseProject(R"({"navbar": {"textColor": "#5b3a2"}})", "m.json"), "navbar",
                      "textColor"),
              "#5b3a2");
    Project typed = ParseProject(R"({"jumpmenu": {"language": "en_GB"}})", "m.json");
    // Parsing accepted this same value above. The check is a separate step, and its message names
    // the source, the template, the field and the value.
    EXPECT_EQ(ErrorOf([&] { RequireValidSettings(typed, *FindTemplate("jumpmenu"), "m.json"); }),
              R"(m.json: "jumpmenu": field "language": "en_GB" is not a language tag: use one )"
              "such as en, de or pt-BR");
    // Only the template generated from is checked.
    EXPECT_NO_THROW(RequireValidSettings(typed, *FindTemplate("navbar"), "m.json"));
    // The original templates take any single-line text, as before.
    EXPECT_EQ(ValueOf(ParseProject(R"({"horizontal": {"className": "top nav"}})", "p"),
                      "horizontal", "className"),
              "top nav");
}

TEST(ParseProjectTest, SelectedItemTakesAnyJsonIntegerIn32Bits) {
    // The lowest 32-bit value. The JSON holds a number, yet the stored field is text, hence the
    // string comparison.
    EXPECT_EQ(ValueOf(ParseProject(R"({"horizontal": {"selectedItem": -2147483648}})", "p"),
                      "horizontal", "selectedItem"),
              "-2147483648");
    EXPECT_EQ(ValueOf(ParseProject(R"({"combobox": {"selectedItem": 2147483647}})", "p"),
                      "combobox", "selectedItem"),
              "2147483647");
    // JSON allows -0. It must come out as "0", so the number's spelling in the file is not simply
    // copied.
    EXPECT_EQ(ValueOf(ParseProject(R"({"combobox": {"selectedItem": -0}})", "p"), "combobox",
                      "selectedItem"),
              "0");
}

TEST(ParseProjectTest, ErrorsNameTheSourceAndThePlace) {
    EXPECT_EQ(ErrorOf([] {
                  ParseProject("{\n\t\"items\": [,]}", "menu.json");
              }).rfind("menu.json: invalid JSON at line 2, column 12: ", 0),
              0u);
    // Column 17 is the opening quote of the unknown key: the outer brace, the quoted "horizontal",
    // the colon, the space and the inner brace fill columns 1 to 16.
    EXPECT_EQ(ErrorOf([] { ParseProject(R"({"horizontal": {"fontsize": "1px"}})", "m.json"); }),
              R"(m.json: "horizontal": unknown field "fontsize" for template horizontal )"
              "(--list-fields lists them) (line 1, column 17)");
}

TEST(LoadProjectTest, UnreadableFilesAreInputOutputFailures) {
    EXPECT_NE(ErrorOf([] { LoadProject("/nonexistent/larkspan.json"); }, ExitStatus::kIoFailure)
                  .find(R"(cannot read project file "/nonexistent/larkspan.json")"),
              std::string::npos);
    // A directory exists but cannot be read as a file, so this covers a different failure from the
    // missing path above, with the system's reason in the message.
    EXPECT_NE(ErrorOf([] { LoadProject("/"); }, ExitStatus::kIoFailure).find("Is a directory"),
              std::string::npos);
}

TEST(ParseSelectedItemTest, AcceptsOptionalMinusAndDecimalDigitsOnly) {
    EXPECT_EQ(ParseSelectedItem("0"), 0);
    EXPECT_EQ(ParseSelectedItem("12"), 12);
    EXPECT_EQ(ParseSelectedItem("007"), 7);
    EXPECT_EQ(ParseSelectedItem("-3"), -3);
    // The wide digit is a multi-byte character, not an ASCII digit. 2147483648 is one past the
    // 32-bit maximum, and the last value overflows 64 bits too.
    for (const char* bad : {"", "-", "+1", " 1", "1 ", "1.0", "1e3", "0x1", "１", "2147483648",
                            "99999999999999999999"}) {
        // The quotes in the failure text make the empty and space-padded cases visible.
        EXPECT_NE(ErrorOf([&] { ParseSelectedItem(bad); }).find("selectedItem must be"),
                  std::string::npos)
            << '"' << bad << '"';
    }
}

TEST(ApplySettingTest, ChangesOnlyTheNamedFieldOfTheChosenTemplate) {
    Project project = DefaultProject();
    // Only the first equals sign separates name from value, so "padding==" sets padding to "=".
    ApplySetting(project, *FindTemplate("vertical"), "padding==");
    // The index is stored in its plain decimal form: "004" becomes "4".
    ApplySetting(project, *FindTemplate("horizontal"), "selectedItem=004");
    EXPECT_EQ(project.settings.at("vertical"), With("vertical", "padding", "="));
    EXPECT_EQ(project.settings.at("horizontal"), With("horizontal", "selectedItem", "4"));
    EXPECT_EQ(project.settings.at("combobox"), Defaults("combobox"));
}

// Unlike ParseProject, which keeps a refused value, ApplySetting checks the value at once and
// throws.
TEST(ApplySettingTest, RefusesAValueTheFieldsCheckRefuses) {
    Project project = DefaultProject();
    const std::string message =
        ErrorOf([&] { ApplySetting(project, *FindTemplate("navbar"), "className=top nav"); });
    EXPECT_EQ(message.rfind(R"(--set "className=top nav": field "className": "top nav" is not a )"
                            "class name",
                            0),
              0u)
        << message;
    // A refused assignment must leave the project exactly as it was.
    EXPECT_EQ(project, DefaultProject());
    ApplySetting(project, *FindTemplate("navbar"), "className=top-nav");
    EXPECT_EQ(ValueOf(project, "navbar", "className"), "top-nav");
}

TEST(ApplySettingTest, RejectsNulInAValue) {
    Project project = DefaultProject();
    // The explicit length keeps the NUL: ten characters for "className=" plus a, NUL and b make
    // 13. Without it the string would end after the a.
    const std::string assignment("className=a\0b", 13);
    EXPECT_NE(ErrorOf([&] {
                  ApplySetting(project, *FindTemplate("combobox"), assignment);
              }).find("line break or NUL"),
              std::string::npos);
    EXPECT_EQ(project.settings.at("combobox"), Defaults("combobox"));
}

TEST(OneLineTest, EscapesControlCharactersAndBrokenUtf8ButKeepsGoodUtf8) {
    // Newline, carriage return and tab get their short escapes, while other control bytes are
    // written as two hex digits.
    EXPECT_EQ(OneLine("a\nb\rc\td\x01"), R"(a\nb\rc\td\x01)");
    EXPECT_EQ(OneLine("caf\xC3\xA9 \xE2\x80\x94 ok"), "caf\xC3\xA9 \xE2\x80\x94 ok");
    // FF can never occur in UTF-8, and C3 opens a two-byte sequence that the end of the string
    // cuts off, so both are shown as hex.
    EXPECT_EQ(OneLine("bad \xFF and cut \xC3"), R"(bad \xFF and cut \xC3)");
}

} // namespace
} // namespace larkspan::cli
