// Runs the built larkspan-gen as a separate process and checks what it writes and returns.

#include "generator/dropdown_menu.h"
#include "generator/generated_code.h"
#include "generator/jump_menu.h"
#include "generator/mega_menu.h"
#include "generator/menu_generators.h"
#include "generator/menu_settings.h"
#include "generator/navbar_menu.h"
#include "generator/template_registry.h"
#include "model/menu_item_list.h"
#include "project/project_file.h"
#include "run_command.h"
#include "test_files.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace larkspan {
namespace {

namespace fs = std::filesystem;
using test::CommandResult;
using test::ReadFile;
using test::WriteFile;

const std::string kGen = LARKSPAN_GEN_PATH;

// The search goes on one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa". The tests use it to count line ends, where matches cannot overlap.
std::size_t CountOf(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// A fresh folder per test, removed afterwards.
class CommandTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, but TearDown still runs.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "larkspan-gen-test-XXXXXX").string();
        // mkdtemp replaces the six X characters in the buffer it is given, so pattern must be a
        // writable string and holds the real folder name only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // If SetUp failed, dir_ is still empty and there is nothing to remove. Otherwise everything a
    // test or the command put in the folder goes with it, so tests need not clean up one by one.
    void TearDown() override { fs::remove_all(dir_); }

    // Gives back the full path, since the command runs as a process of its own and has to be told
    // where the file is. A test that needs two projects at once must pass a second name.
    fs::path WriteProject(const std::string& json, const std::string& name = "project.json") {
        WriteFile(dir_ / name, json);
        return dir_ / name;
    }

    // Empty until SetUp has made the folder. Some tests count its entries, so a helper that leaves
    // another file here would break them.
    fs::path dir_;
};

// A project that uses every kind of value: markup and quotes in captions, an empty link,
// a non-ASCII caption, a tab, a field set to the empty text and a selected item.
const char* const kRichProject = R"({
  "items": [
    {"caption": "Home", "link": "/"},
    {"caption": "<b>News</b> & \"more\"", "link": "news.html?a=1&b=2"},
    {"caption": "Caf\u00e9\tbar", "link": ""}
  ],
  "horizontal": {"className": "top nav", "backgroundColor": "navy", "fontSize": "",
                 "selectedItem": 2},
  "vertical": {"width": "15em", "padding": "0", "borderLeftWidth": "4px"},
  "combobox": {"textColor": "#123456", "selectedItem": 3}
})";

MenuItemList RichItems() {
    return MenuItemList(
        {{"Home", "/"}, {"<b>News</b> & \"more\"", "news.html?a=1&b=2"}, {"Caf\xC3\xA9\tbar", ""}});
}

// The "horizontal" section of kRichProject as a record. Fields the section does not name keep
// their defaults here, so the command has to fill them in the same way. fontSize is set to the
// empty text on purpose: a field given as "" must not fall back to its default.
HorizontalMenuSettings RichHorizontal() {
    HorizontalMenuSettings settings;
    settings.className = "top nav";
    settings.backgroundColor = "navy";
    settings.fontSize = "";
    settings.selectedItem = 2;
    return settings;
}

// The "vertical" section of kRichProject. Only one of the border widths is set, so a value that
// spread to the other sides would make the output differ from the generator's.
VerticalMenuSettings RichVertical() {
    VerticalMenuSettings settings;
    settings.width = "15em";
    settings.padding = "0";
    settings.borderLeftWidth = "4px";
    return settings;
}

// The "combobox" section of kRichProject. Its selectedItem is 3 where the horizontal section has
// 2, so a value read from the wrong section does not go unnoticed.
ComboBoxMenuSettings RichComboBox() {
    ComboBoxMenuSettings settings;
    settings.textColor = "#123456";
    settings.selectedItem = 3;
    return settings;
}

// With neither a project nor a setting, the command must use the same start list and defaults as
// default-constructed objects. The line count is fixed as a number as well, because comparing with
// the generator alone would let both change together.
TEST_F(CommandTest, DefaultRunPrintsTheStartPageIn75CrLfLines) {
    const CommandResult result = test::RunCommand(kGen, {"horizontal"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(CountOf(result.out, "\r\n"), 75u);
    // Each CR LF pair holds one line feed. Equal counts of pairs and of line feeds therefore mean
    // that no line feed stands alone.
    EXPECT_EQ(CountOf(result.out, "\n"), 75u) << "every line feed follows a carriage return";
    EXPECT_TRUE(result.out.ends_with("</html>\r\n"));
    EXPECT_EQ(result.out,
              LinesToText(GenerateHorizontalMenu(MenuItemList(), HorizontalMenuSettings()).page));
}

// One template run with kRichProject: name becomes the end of the test's name, templateName is the
// command's argument, and expected builds the result to compare with.
struct RoundTripCase {
    std::string name;
    std::string templateName;
    // A function and not a finished result, so that the generator runs inside the test that needs
    // it and not while the cases are being listed.
    std::function<GeneratedCode()> expected;
};

// GoogleTest finds this by argument type when it prints a parameter. Without it a failure would
// show the struct as raw bytes.
void PrintTo(const RoundTripCase& row, std::ostream* os) {
    *os << row.name;
}

// Joins the fresh folder of CommandTest with GetParam(), so each case gets a folder of its own.
class ProjectRoundTripTest : public CommandTest,
                             public ::testing::WithParamInterface<RoundTripCase> {};

// Runs the command once for each part of the same project and compares it with the generator
// called directly in this process. The generator is thus taken as correct; what is tested is the
// way through the JSON, the settings record, the choice of part and the line ends.
TEST_P(ProjectRoundTripTest, OutputEqualsTheGeneratorFedTheSameListAndRecord) {
    const fs::path project = WriteProject(kRichProject);
    const GeneratedCode expected = GetParam().expected();
    // The pointers lead into expected, so that object has to stay alive and unmoved until the loop
    // ends.
    const std::vector<std::pair<std::string, const Lines*>> parts{
        {"page", &expected.page}, {"head", &expected.headCode}, {"body", &expected.bodyCode}};
    for (const auto& [part, lines] : parts) {
        const CommandResult result = test::RunCommand(
            kGen, {GetParam().templateName, "--project", project.string(), "--part", part});
        // Fatal, so a run that failed ends the test with its error text instead of adding a
        // comparison of a whole page with nothing.
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, LinesToText(*lines)) << "part " << part;
    }
}

// The last argument turns each row's name into the end of the test name. GoogleTest wants these
// names unique and made of letters, digits and underscores, so a new row must keep to that.
INSTANTIATE_TEST_SUITE_P(
    Templates, ProjectRoundTripTest,
    ::testing::Values(
        RoundTripCase{"horizontal", "horizontal",
                      [] { return GenerateHorizontalMenu(RichItems(), RichHorizontal()); }},
        RoundTripCase{"vertical", "vertical",
                      [] { return GenerateVerticalMenu(RichItems(), RichVertical()); }},
        RoundTripCase{"combobox", "combobox",
                      [] { return GenerateComboBoxMenu(RichItems(), RichComboBox()); }}),
    [](const auto& info) { return info.param.name; });

// The two equalities would still hold if the generator put the same text in both parts, so the
// parts are also compared with each other. The last check needs the body code to stand in the page
// as one unbroken run of lines with the same line ends.
TEST_F(CommandTest, HeadAndBodyPartsDifferFromThePageAndFromEachOther) {
    const CommandResult head = test::RunCommand(kGen, {"vertical", "--part", "head"});
    const CommandResult body = test::RunCommand(kGen, {"vertical", "--part", "body"});
    const CommandResult page = test::RunCommand(kGen, {"vertical"});
    ASSERT_EQ(head.exitCode, 0) << head.err;
    ASSERT_EQ(body.exitCode, 0) << body.err;
    const GeneratedCode code = GenerateVerticalMenu(MenuItemList(), VerticalMenuSettings());
    EXPECT_EQ(head.out, LinesToText(code.headCode));
    EXPECT_EQ(body.out, LinesToText(code.bodyCode));
    EXPECT_NE(head.out, body.out);
    EXPECT_NE(page.out.find(body.out), std::string::npos) << "the page holds the body code";
}

// Follows each field through two layers, the project and then the --set options from left to
// right. className goes from "top nav" to "first" to "side", and selectedItem from 2 to 3.
// textColor shows that nothing after the "=" means the empty text and not an error.
TEST_F(CommandTest, SetOverridesTheProjectAndLaterSetsWin) {
    const fs::path project = WriteProject(kRichProject);
    const CommandResult result = test::RunCommand(
        kGen, {"horizontal", "--project", project.string(), "--set", "className=first", "--set",
               "className=side", "--set", "selectedItem=3", "--set", "fontFamily=a=b", "--set",
               "textColor="});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    // Starts from the project's record and not from the defaults: backgroundColor "navy" and the
    // empty fontSize are not named by any --set and must come through unchanged.
    HorizontalMenuSettings settings = RichHorizontal();
    settings.className = "side";
    settings.selectedItem = 3;
    settings.fontFamily = "a=b"; // split at the first "=" only
    settings.textColor = "";
    EXPECT_EQ(result.out, LinesToText(GenerateHorizontalMenu(RichItems(), settings).page));
}

TEST_F(CommandTest, SetAppliesToTheChosenTemplateOnly) {
    // className exists in all three records; --set must not leak into another template.
    const CommandResult result =
        test::RunCommand(kGen, {"combobox", "--set", "className=pick", "--part", "body"});
    // No project is given, so the expected body comes from the start list and from defaults in
    // which only className differs.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ComboBoxMenuSettings settings;
    settings.className = "pick";
    EXPECT_EQ(result.out, LinesToText(GenerateComboBoxMenu(MenuItemList(), settings).bodyCode));
}

// The accepted ends of the range. The values one step further, 2147483648 and -2147483649, are
// refused in the BadInputTest cases, so together they fix the limits exactly.
TEST_F(CommandTest, SelectedItemAcceptsNegativeAndLeadingZeroDecimals) {
    // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int:
    // the literal would take a wider type before the minus sign is applied to it.
    for (const auto& [text, value] : std::vector<std::pair<std::string, SelectedItemIndex>>{
             {"-2147483648", -2147483647 - 1}, {"2147483647", 2147483647}, {"001", 1}}) {
        const CommandResult result =
            test::RunCommand(kGen, {"combobox", "--part", "body", "--set", "selectedItem=" + text});
        ASSERT_EQ(result.exitCode, 0) << text << ": " << result.err;
        ComboBoxMenuSettings settings;
        settings.selectedItem = value;
        EXPECT_EQ(result.out, LinesToText(GenerateComboBoxMenu(MenuItemList(), settings).bodyCode))
            << text;
    }
}

// An empty "items" array is a choice of the user and must not be treated like a missing one, which
// would bring in the start list.
TEST_F(CommandTest, EmptyItemListGeneratesAMenuWithoutEntries) {
    const fs::path project = WriteProject(R"({"items": []})");
    const CommandResult result =
        test::RunCommand(kGen, {"vertical", "--project", project.string(), "--part", "body"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The empty vector is spelled out because MenuItemList() stands for the start list in the
    // other tests, not for a list without items.
    EXPECT_EQ(result.out, LinesToText(GenerateVerticalMenu(MenuItemList(std::vector<MenuItem>{}),
                                                           VerticalMenuSettings())
                                          .bodyCode));
    // This check does not lean on the generator: even if both sides fell back to a list with
    // entries, the caption would give it away.
    EXPECT_EQ(result.out.find("Home"), std::string::npos);
}

// The target exists before the run, so the command has to replace a file and not merely create
// one. Standard output must stay empty, or a script that uses --output would get the code twice.
TEST_F(CommandTest, OutputWritesTheFileAndPrintsNothing) {
    const fs::path target = dir_ / "menu.html";
    WriteFile(target, "an older and much longer text than the new one will be ... ... ...\n");
    const CommandResult result =
        test::RunCommand(kGen, {"combobox", "--part", "head", "--output", target.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadFile(target),
              LinesToText(GenerateComboBoxMenu(MenuItemList(), ComboBoxMenuSettings()).headCode));
    // No project file is written in this test, so the target is the single entry expected in the
    // folder. The default-constructed iterator is the end of the listing.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
        << "no temporary file is left beside the output";
}

// The project name "-" stands for standard input; the third argument of RunCommand is the text the
// command reads there. The result must be the one the same project gives when it is read from a
// file.
TEST_F(CommandTest, ProjectFromStandardInput) {
    const CommandResult fromStdin =
        test::RunCommand(kGen, {"horizontal", "--project", "-"}, kRichProject);
    ASSERT_EQ(fromStdin.exitCode, 0) << fromStdin.err;
    EXPECT_EQ(fromStdin.out,
              LinesToText(GenerateHorizontalMenu(RichItems(), RichHorizontal()).page));
}

// The listing is fixed as a literal, so a changed default, a renamed field or a new order fails
// here even when the generators agree with it. Its lines end in a plain line feed, unlike those of
// the generated code.
TEST_F(CommandTest, ListFieldsGivesEveryFieldWithItsDefaultInRecordOrder) {
    const CommandResult result = test::RunCommand(kGen, {"combobox", "--list-fields"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "backgroundColor=#000000\n"
                          "textColor=#FFFFFF\n"
                          "width=200px\n"
                          "fontFamily=Arial, Helvetica, sans-serif\n"
                          "fontStyle=normal\n"
                          "fontSize=12px\n"
                          "fontWeight=bold\n"
                          "className=cb_mnu_01\n"
                          "selectedItem=0\n");
}

// Feeds each line of --list-fields back as a --set option. Setting all fields to their listed
// defaults must give the same page as setting none, which shows that names and values are listed
// in the form --set reads. A value such as "Arial, Helvetica, sans-serif" stays one argument,
// blanks and commas included.
TEST_F(CommandTest, ListedFieldsAreAllAcceptedBySetAndKeepTheDefaults) {
    const std::vector<std::pair<std::string, std::size_t>> templates{
        {"horizontal", 16}, {"vertical", 17}, {"combobox", 9}};
    for (const auto& [name, fieldCount] : templates) {
        const CommandResult listing = test::RunCommand(kGen, {name, "--list-fields"});
        ASSERT_EQ(listing.exitCode, 0) << listing.err;
        std::vector<std::string> args{name};
        std::istringstream lines(listing.out);
        for (std::string line; std::getline(lines, line);) {
            args.push_back("--set");
            args.push_back(line);
        }
        // args holds the template and two entries for each field: 19 entries for combobox give (19
        // - 1) / 2 = 9. Without this count an empty listing would pass, since the run with sets
        // would then be the same as the plain one.
        EXPECT_EQ((args.size() - 1) / 2, fieldCount) << name;
        const CommandResult withSets = test::RunCommand(kGen, args);
        const CommandResult plain = test::RunCommand(kGen, {name});
        ASSERT_EQ(withSets.exitCode, 0) << name << ": " << withSets.err;
        EXPECT_EQ(withSets.out, plain.out) << name;
    }
}

// Only the first three names and their order are fixed. Later lines are taken from the output
// itself and each is run, so a template added to the list is covered without a change here.
TEST_F(CommandTest, ListTemplatesGivesEveryTemplateIdEachOfWhichGenerates) {
    const CommandResult result = test::RunCommand(kGen, {"--list-templates"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // With start position 0, rfind can match only at the very beginning, so this tests for a
    // prefix and does not search the whole output.
    EXPECT_EQ(result.out.rfind("horizontal\nvertical\ncombobox\n", 0), 0u) << result.out;
    std::istringstream lines(result.out);
    for (std::string id; std::getline(lines, id);) {
        const CommandResult generated = test::RunCommand(kGen, {id, "--part", "body"});
        EXPECT_EQ(generated.exitCode, 0) << id << ": " << generated.err;
        EXPECT_FALSE(generated.out.empty()) << id;
    }
    // A template beside --list-templates is a usage error and is not silently ignored.
    EXPECT_EQ(test::RunCommand(kGen, {"--list-templates", "horizontal"}).exitCode, 2);
}

// The words are searched for anywhere in the text, so the help can be reworded and laid out anew
// as long as each option and key term is still there.
TEST_F(CommandTest, HelpDocumentsEveryOptionAndExitsZero) {
    const CommandResult result = test::RunCommand(kGen, {"--help"});
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    for (const char* word :
         {"TEMPLATE", "--project", "--set", "FIELD=VALUE", "--part", "head|body|page", "--output",
          "--list-fields", "--list-templates", "selectedItem", "Exit status"}) {
        EXPECT_NE(result.out.find(word), std::string::npos) << word;
    }
    // Each template with what it is and, when its page has a script, the source that allows it.
    for (const MenuTemplate& menuTemplate : Templates()) {
        // The expected entry is built from the registry linked into this test, so a new template
        // must show up in the help by itself. The layout is exact: two blanks, id, title in
        // brackets, summary and full stop, then a second line with four blanks and the kind of
        // page.
        const TemplateCapabilities& c = menuTemplate.capabilities();
        const std::string line = "  " + menuTemplate.id() + " (" + menuTemplate.title() +
                                 "): " + std::string(c.summary) + ".\n    " +
                                 (c.page == PageKind::kHtml5 ? "HTML5" : "XHTML 1.0") + " page";
        EXPECT_NE(result.out.find(line), std::string::npos) << line;
        // Templates without a script have no source to allow, so nothing is looked for. Otherwise
        // the help must hold the text ScriptHashSource gives for that template, wherever it
        // stands.
        if (!c.script.empty()) {
            EXPECT_NE(result.out.find(ScriptHashSource(c)), std::string::npos);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Bad input: one line on standard error, nothing on standard output, the output file untouched.
//
// In args, {project} is replaced by the path of a file holding `project`, {out} by the path of
// an output file that already exists, and {dir} by the test's folder.

struct BadCase {
    // Becomes the end of the test name, so it must be unique and hold no blanks or dashes.
    std::string name;
    // The command's arguments in order, before the placeholders are filled in.
    std::vector<std::string> args;
    // No value means that no project file is made. That is not the same as an empty text, which
    // makes a file of no bytes, as in the case EmptyFile. It also decides how many files the
    // folder may hold after the run.
    std::optional<std::string> project;
    // In these cases 2 stands for refused arguments or a refused project, 1 for a file that could
    // not be read or written, and 3 for a warning under --strict. A device given as the project is
    // refused before it is read and so gives 2, not 1.
    int exitCode;
    // A part of the error line, not the whole: it is searched for anywhere in standard error.
    std::string message;
    // What the command reads from standard input. It has a default so that rows which do not use
    // it can end after message.
    std::string input = {};
};

void PrintTo(const BadCase& row, std::ostream* os) {
    *os << row.name;
}

class BadInputTest : public CommandTest, public ::testing::WithParamInterface<BadCase> {};

// All rows share these checks, whatever went wrong. After the run is made the checks are not
// fatal, so one failure shows the exit code, the message and the state of the files together.
TEST_P(BadInputTest, FailsWithOneLineNamingTheProblemAndWritesNothing) {
    const BadCase& row = GetParam();
    const fs::path out = dir_ / "out.html";
    const std::string before = "previous content\r\n";
    // Written for every row, also for those that never name {out}, so that the count of files at
    // the end is the same for all of them.
    WriteFile(out, before);
    const fs::path project = dir_ / "project.json";
    if (row.project) {
        WriteFile(project, *row.project);
    }
    std::vector<std::string> args;
    // Takes a copy of each argument because the placeholders are replaced in it; the row itself is
    // shared and constant.
    for (std::string arg : row.args) {
        for (const auto& [key, value] : {std::pair{std::string("{project}"), project.string()},
                                         std::pair{std::string("{out}"), out.string()},
                                         std::pair{std::string("{dir}"), dir_.string()}}) {
            // Replaces the first occurrence of each placeholder in an argument. It may stand
            // inside a longer text: "{dir}/absent.json" becomes a path in the test's folder. A
            // placeholder used twice in one argument would be filled in only once.
            if (const auto at = arg.find(key); at != std::string::npos) {
                arg.replace(at, key.size(), value);
            }
        }
        args.push_back(arg);
    }

    const CommandResult result = test::RunCommand(kGen, args, row.input);
    EXPECT_EQ(result.exitCode, row.exitCode) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.starts_with("larkspan-gen: ")) << result.err;
    // One line feed in all, together with the check below that the text ends with one, means
    // exactly one line. Input that holds line breaks must therefore not carry them into the
    // message.
    EXPECT_EQ(CountOf(result.err, "\n"), 1u) << result.err;
    EXPECT_TRUE(result.err.ends_with("\n")) << result.err;
    EXPECT_NE(result.err.find(row.message), std::string::npos)
        << "stderr: " << result.err << "wanted: " << row.message;
    // A failed run must leave the old output as it was, byte for byte, so the command may not
    // empty the file before it knows that the input is good.
    EXPECT_EQ(ReadFile(out), before);
    const auto entries = std::distance(fs::directory_iterator(dir_), fs::directory_iterator());
    // out.html is always there and project.json only when the row has a project, hence 2 or 1. A
    // temporary file left behind or a folder made for a missing output path would raise the
    // number.
    EXPECT_EQ(entries, row.project ? 2 : 1) << "no other file is created";
}

// Writes the bad project to {project} and generates horizontal into {out}.
BadCase ProjectCase(std::string name, std::string json, std::string message,
                    std::vector<std::string> templateAndMore = {"horizontal"}) {
    // The options are added after the template, so the default gives: horizontal --project
    // {project} --output {out}. A row that passes its own list can put more options after the
    // template name.
    std::vector<std::string> args = std::move(templateAndMore);
    args.insert(args.end(), {"--project", "{project}", "--output", "{out}"});
    // The values follow the order of the members of BadCase, and input keeps its default. Each row
    // made here expects exit code 2, so a case with another code has to be written as a BadCase.
    return {std::move(name), std::move(args), std::move(json), 2, std::move(message)};
}

BadCase SetCase(std::string name, std::string assignment, std::string message,
                std::string templateName = "horizontal") {
    // Without a project file the start list is used, so the assignment is the only thing that can
    // be refused. It is passed as one argument, with its blanks, quotes and line breaks.
    return {std::move(name),
            {std::move(templateName), "--set", std::move(assignment), "--output", "{out}"},
            std::nullopt,
            2,
            std::move(message)};
}

// A good first item. The fault then sits in the second one, and the messages must say "item 2",
// which shows that items are counted from 1 and that the good one is passed over.
const char* const kItemsOk = R"({"caption": "A", "link": "/a"})";

// Some rows depend on the exact length of this text. The opening takes columns 1 to 11, the good
// item 12 to 41 and the comma and blank 42 and 43, so the second item starts at column 44. In
// LevelOutOfRange the 3 is the 40th character of that item, which gives the column 83 in its
// message.
std::string ItemsJson(const std::string& secondItem) {
    return std::string(R"({"items": [)") + kItemsOk + ", " + secondItem + "]}";
}

// Columns count characters, not bytes: in ColumnCountsCharacters the two accented letters take
// columns 25 and 26 although each has two bytes, so the stray x is at 29 and not at 31. A text
// that holds a NUL is made with its length, as in NulAfterTheProject with 3 + 12 = 15 bytes,
// because a plain literal would end at the first NUL. Raw strings with a tilde are used where the
// text itself contains a bracket followed by a quote.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    ::testing::Values(
        // Usage
        BadCase{"NoTemplate", {"--output", "{out}"}, {}, 2, "TEMPLATE is required"},
        BadCase{"UnknownTemplate",
                {"diagonal", "--output", "{out}"},
                {},
                2,
                R"(unknown template "diagonal")"},
        BadCase{"TemplateNamesAreCaseSensitive",
                {"Horizontal", "--output", "{out}"},
                {},
                2,
                R"(unknown template "Horizontal")"},
        BadCase{"UnknownPart",
                {"horizontal", "--part", "foot", "--output", "{out}"},
                {},
                2,
                R"(unknown part "foot")"},
        BadCase{"UnknownOption",
                {"horizontal", "--colour", "red", "--output", "{out}"},
                {},
                2,
                "--colour"},
        BadCase{
            "SecondTemplate", {"horizontal", "vertical", "--output", "{out}"}, {}, 2, "vertical"},
        BadCase{"ProjectWithoutFile",
                {"horizontal", "--output", "{out}", "--project"},
                {},
                2,
                "--project"},
        BadCase{"ListFieldsWithSet",
                {"horizontal", "--list-fields", "--set", "className=x", "--output", "{out}"},
                {},
                2,
                "excludes"},
        // --set
        SetCase("SetWithoutEquals", "className", "expected FIELD=VALUE"),
        SetCase("SetEmpty", "", "expected FIELD=VALUE"),
        SetCase("SetUnknownField", "colour=red", R"(unknown field "colour")"),
        SetCase("SetFieldOfAnotherTemplate", "padding=1px", R"(unknown field "padding")"),
        SetCase("SetSelectedItemOnVertical", "selectedItem=1", R"(unknown field "selectedItem")",
                "vertical"),
        SetCase("SetValueWithLineFeed", "className=a\nb", R"("className" holds a line break)"),
        SetCase("SetValueWithCarriageReturn", "fontSize=12px\r",
                R"("fontSize" holds a line break)"),
        SetCase("SetClassNameWithBlank", "className=top nav",
                R"(field "className": "top nav" is not a class name)", "navbar"),
        SetCase("SetClassNameStartingWithDigit", "className=1nav",
                R"(field "className": "1nav" is not a class name)", "dropdown"),
        SetCase("SetClassNameBreakingMarkup", "className=x\"><script>",
                R"(is not a class name: use one CSS identifier)", "jumpmenu"),
        SetCase("SetColourEndingTheStyle", "backgroundColor=red}</style>",
                R"(field "backgroundColor": "red}</style>" is not a CSS color: write #rgb)",
                "navbar"),
        SetCase("SetCollapseWidthLeavingTheMediaQuery", "collapseWidth=1px) , (hover",
                R"(field "collapseWidth": "1px) , (hover" is not a width a media query takes)",
                "navbar"),
        SetCase("SetCollapseWidthWithoutUnit", "collapseWidth=40",
                "a number without a unit is no length there", "dropdown"),
        SetCase("SetStackWidthNegative", "stackWidth=-5em", "it may not be negative", "dropdown"),
        SetCase("SetColumnWidthWord", "columnWidth=wide", R"("wide" is not a CSS width)",
                "megamenu"),
        SetCase("SetFontSizeWithoutUnit", "fontSize=12",
                R"(field "fontSize": "12" is not a CSS font size)", "jumpmenu"),
        SetCase("SetLanguageWithBlank", "language=en US",
                R"(field "language": "en US" is not a language tag)", "jumpmenu"),
        SetCase("SetEmptyLabel", "label=", R"(field "label": the text must not be empty)",
                "jumpmenu"),
        SetCase("SetSelectedItemDecimalPoint", "selectedItem=1.0", "selectedItem must be"),
        SetCase("SetSelectedItemExponent", "selectedItem=1e3", "selectedItem must be"),
        SetCase("SetSelectedItemLeadingBlank", "selectedItem= 1", "selectedItem must be"),
        SetCase("SetSelectedItemPlusSign", "selectedItem=+1", "selectedItem must be"),
        SetCase("SetSelectedItemEmpty", "selectedItem=", "selectedItem must be"),
        SetCase("SetSelectedItemHex", "selectedItem=0x10", "selectedItem must be"),
        SetCase("SetSelectedItemTooLarge", "selectedItem=2147483648", "selectedItem must be"),
        SetCase("SetSelectedItemTooSmall", "selectedItem=-2147483649", "selectedItem must be"),
        // Project structure
        ProjectCase("TopLevelArray", "[]", "must be a JSON object, not array"),
        ProjectCase("TopLevelString", R"("items")", "must be a JSON object, not string"),
        ProjectCase("UnknownTopLevelKey", R"({"item": []})", R"(unknown key "item")"),
        ProjectCase("ItemsNotArray", R"({"items": {"caption": "A", "link": "/"}})",
                    R"("items" must be an array)"),
        ProjectCase("ItemNotObject", ItemsJson(R"("B")"), "item 2 must be an object"),
        ProjectCase("ItemWithoutCaption", ItemsJson(R"({"link": "/b"})"),
                    R"(item 2 has no "caption")"),
        ProjectCase("ItemWithoutLink", ItemsJson(R"({"caption": "B"})"), R"(item 2 has no "link")"),
        ProjectCase("ItemLinkNotString", ItemsJson(R"({"caption": "B", "link": 7})"),
                    R"(item 2: "link" must be a string)"),
        ProjectCase("ItemCaptionNull", ItemsJson(R"({"caption": null, "link": "/"})"),
                    R"(item 2: "caption" must be a string)"),
        ProjectCase("ItemUnknownKey", ItemsJson(R"({"caption": "B", "link": "/", "href": "/"})"),
                    R"(item 2: unknown key "href")"),
        ProjectCase("ItemCaptionWithLineFeed", ItemsJson(R"({"caption": "B\nC", "link": "/"})"),
                    R"(item 2: "caption" holds a line break)"),
        ProjectCase("ItemLinkWithCarriageReturn", ItemsJson(R"({"caption": "B", "link": "/\r"})"),
                    R"(item 2: "link" holds a line break)"),
        ProjectCase("ItemCaptionWithNul", ItemsJson(R"({"caption": "B\u0000", "link": "/"})"),
                    R"(item 2: "caption" holds a line break or NUL)"),
        ProjectCase("SectionNotObject", R"({"horizontal": ["className"]})",
                    R"("horizontal" must be an object)"),
        ProjectCase("UnknownField", R"({"horizontal": {"colour": "red"}})",
                    R"(unknown field "colour")"),
        ProjectCase("BadSectionOfAnotherTemplate", R"({"combobox": {"padding": "1px"}})",
                    R"("combobox": unknown field "padding")"),
        ProjectCase("FieldNotString", R"({"vertical": {"width": 200}})",
                    R"(field "width" must be a string)"),
        ProjectCase("FieldWithLineFeed", R"({"horizontal": {"className": "a\nb"}})",
                    R"(field "className" holds a line break)"),
        ProjectCase("ClassNameWithDot", R"({"dropdown": {"className": "a.b"}})",
                    R"("dropdown": field "className": "a.b" is not a class name)", {"dropdown"}),
        ProjectCase("ColourMidTyping", R"({"navbar": {"textColor": "#5b3a2"}})",
                    R"(project.json: "navbar": field "textColor": "#5b3a2" is not a CSS color)",
                    {"navbar"}),
        ProjectCase("ClassNameOfTheGeneratedTemplate", R"({"navbar": {"className": ""}})",
                    R"("navbar": field "className": "" is not a class name)", {"navbar"}),
        ProjectCase("ItemLevelThree", ItemsJson(R"({"caption": "B", "link": "/", "level": 3})"),
                    R"(item 2: "level" must be 0, 1 or 2, not 3)"),
        ProjectCase("ItemLevelString", ItemsJson(R"({"caption": "B", "link": "/", "level": "1"})"),
                    R"(item 2: "level" must be 0, 1 or 2, not string)"),
        ProjectCase("SelectedItemFloat", R"({"horizontal": {"selectedItem": 1.0}})",
                    R"(field "selectedItem" must be an integer)"),
        ProjectCase("SelectedItemExponent", R"({"combobox": {"selectedItem": 1e3}})",
                    R"(field "selectedItem" must be an integer)"),
        ProjectCase("SelectedItemString", R"({"horizontal": {"selectedItem": "1"}})",
                    R"(field "selectedItem" must be an integer)"),
        ProjectCase("SelectedItemBoolean", R"({"horizontal": {"selectedItem": true}})",
                    R"(field "selectedItem" must be an integer)"),
        ProjectCase("SelectedItemTooLarge", R"({"horizontal": {"selectedItem": 2147483648}})",
                    R"(field "selectedItem" must be an integer)"),
        ProjectCase("SelectedItemTooSmall", R"({"horizontal": {"selectedItem": -2147483649}})",
                    R"(field "selectedItem" must be an integer)"),
        ProjectCase("DuplicateKey", R"({"vertical": {"width": "1px", "width": "2px"}})",
                    R"(duplicate key "width")"),
        // Malformed JSON
        ProjectCase("TrailingComma",
                    "{\n  \"items\": [\n    {\"caption\": \"A\", \"link\": \"/\"},\n  ]\n}",
                    "invalid JSON at line 4, column 3"),
        ProjectCase("ColumnCountsCharacters", "{\"items\": [{\"caption\": \"\xC3\xA9\xC3\xA9\" x",
                    "invalid JSON at line 1, column 29"),
        ProjectCase("Truncated", R"({"items": [{"caption": "A", "link": "/")",
                    "invalid JSON at line 1, column 40"),
        ProjectCase("EmptyFile", "", "invalid JSON at line 1, column 1"),
        ProjectCase("NotUtf8", "{\"items\": [{\"caption\": \"\xFF\", \"link\": \"/\"}]}",
                    "ill-formed UTF-8"),
        ProjectCase("Comment", "{} // none", "invalid JSON at line 1, column 4"),
        ProjectCase("NewerFormat", R"({"format": 4, "items": 5})",
                    "project.json: format 4 is newer than this Larkspan reads (3) (line 1, "
                    "column 12)"),
        ProjectCase("NewerFormatAndASyntaxError", R"({"format": 4, "items": [5,]})",
                    "project.json: invalid JSON at line 1, column 27: syntax error"),
        ProjectCase("Utf16", std::string("\xFF\xFE{\0\"\0i\0\"\0:\0[\0]\0}\0", 16),
                    "project.json: this file is UTF-16; save it as UTF-8"),
        ProjectCase("Utf32", std::string("{\0\0\0}\0\0\0", 8),
                    "project.json: this file is UTF-32; save it as UTF-8"),
        ProjectCase("TwoByteOrderMarks", "\xEF\xBB\xBF\xEF\xBB\xBF{}",
                    "project.json: invalid JSON at line 1, column 1: a byte order mark (U+FEFF) "
                    "that does not start the file; a file may begin with one only"),
        ProjectCase("LevelOutOfRange", ItemsJson(R"({"caption": "B", "link": "/", "level": 3})"),
                    R"(item 2: "level" must be 0, 1 or 2, not 3 (line 1, column 83))"),
        ProjectCase("UnknownTemplateInTheProject", R"({"template": "diagonal"})",
                    R"("template": unknown template "diagonal")"),
        ProjectCase("DeeplyNestedValue",
                    R"({"horizontal": {"className": )" + std::string(80000, '[') +
                        std::string(80000, ']') + "}}",
                    R"(field "className" must be a string, not array (line 1, column 30))"),
        ProjectCase("DeeplyNestedUnclosed", std::string(80000, '['),
                    "the project must be a JSON object, not array (line 1, column 1)"),
        ProjectCase("NumberOutOfRange", R"({"horizontal": {"selectedItem": 1e400}})",
                    "invalid JSON at line 1, column 33: number 1e400 is out of range"),
        ProjectCase("NulAfterTheProject", std::string("{}\0{\"items\": 5}", 15),
                    "invalid JSON at line 1, column 3: NUL character after the project"),
        ProjectCase("NulBetweenTokens", std::string("{\"items\":\0[]}", 13),
                    "invalid JSON at line 1, column 10: NUL character"),
        BadCase{"ProjectNamesNoTemplate",
                {"--project", "{project}", "--output", "{out}"},
                R"({"items": []})",
                2,
                R"(project.json: the project names no "template"; give TEMPLATE)"},
        BadCase{"HelpAfterAnUnknownOption", {"--bogus", "--help"}, {}, 2, "--bogus"},
        BadCase{"UnknownOptionAfterHelp", {"--help", "--bogus"}, {}, 2, "--bogus"},
        BadCase{"HelpWithASecondTemplate", {"horizontal", "vertical", "--help"}, {}, 2, "vertical"},
        BadCase{"ListFieldsWithCheck",
                {"horizontal", "--list-fields", "--check", "--output", "{out}"},
                {},
                2,
                "excludes"},
        BadCase{"ListFieldsNeedsATemplate", {"--list-fields"}, {}, 2, "TEMPLATE is required"},
        BadCase{"StrictWithARiskyLink",
                {"combobox", "--strict", "--project", "{project}", "--output", "{out}"},
                R"~({"items": [{"caption": "Go", "link": "javascript:go('x')"}]})~",
                3,
                R"~(larkspan-gen: warning: item 1 ("Go"): the link "javascript:go('x')" starts )~"
                R"(with "javascript:")"},
        BadCase{"StrictWithCheckAndAnEmptyList",
                {"vertical", "--check", "--strict", "--project", "{project}", "--output", "{out}"},
                R"({"items": []})",
                3,
                "warning: the item list is empty"},
        BadCase{"StrictWithABadClassNameSet",
                {"horizontal", "--strict", "--set", "className=top nav", "--output", "{out}"},
                {},
                3,
                R"(warning: field "className" ("top nav") is not one CSS class name)"},
        BadCase{"MalformedStandardInput",
                {"horizontal", "--project", "-", "--output", "{out}"},
                {},
                2,
                "<stdin>: invalid JSON at line 2, column 1",
                "{\n"},
        // Input and output failures
        BadCase{"MissingProjectFile",
                {"horizontal", "--project", "{dir}/absent.json", "--output", "{out}"},
                {},
                1,
                "No such file or directory"},
        BadCase{"ProjectIsADirectory",
                {"horizontal", "--project", "{dir}", "--output", "{out}"},
                {},
                1,
                "Is a directory"},
        // Read before nothing: a device or a FIFO is refused at once, not read until memory
        // runs out or something writes.
        BadCase{"ProjectIsADevice",
                {"horizontal", "--project", "/dev/zero", "--output", "{out}"},
                {},
                2,
                R"(cannot read project file "/dev/zero": it is a device, not a project file)"},
        BadCase{"OutputFolderMissing",
                {"horizontal", "--output", "{dir}/none/out.html"},
                {},
                1,
                "/none/out.html"}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// The project file's template, --check, and messages and output under hostile conditions.

TEST_F(CommandTest, WithoutATemplateTheProjectsTemplateIsGeneratedAndATemplateGivenWins) {
    // The template named in the file is used only when the command line gives none. The item list
    // comes from the file in both runs, so a template given as an argument must not make the
    // command drop the rest of the project.
    const fs::path project = WriteProject(R"({"template": "vertical", "items": [)"
                                          R"({"caption": "A", "link": "/a"}]})");
    const CommandResult fromFile = test::RunCommand(kGen, {"--project", project.string()});
    ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err;
    const MenuItemList items(std::vector<MenuItem>{{"A", "/a"}});
    EXPECT_EQ(fromFile.out, LinesToText(GenerateVerticalMenu(items, {}).page));

    // The same file with a template given: the output must be a combobox although the project says
    // "vertical".
    const CommandResult given = test::RunCommand(kGen, {"combobox", "--project", project.string()});
    ASSERT_EQ(given.exitCode, 0) << given.err;
    EXPECT_EQ(given.out, LinesToText(GenerateComboBoxMenu(items, {}).page));
}

// The window saves with SaveProject; the same file drives the command in a build script.
TEST_F(CommandTest, ASavedProjectGeneratesItsTemplateWithItsItemsAndSettings) {
    // Starts from a full default project and changes a few values, then compares what the command
    // makes of the saved file with the generator fed from memory. A value lost or altered in
    // saving or reading shows up as a difference.
    Project project = DefaultProject();
    project.templateId = "combobox";
    project.items = MenuItemList(
        std::vector<MenuItem>{{"Home", "/"}, {"Caf\xC3\xA9 & more", "/cafe", 1}, {"Map", "/map"}});
    // The results of FindTemplate and fieldIndex are dereferenced at once, so the id and the field
    // names used here must exist in the registry.
    const MenuTemplate& combobox = *FindTemplate("combobox");
    // A project keeps its settings as texts, found by template id and field position. The text "2"
    // here has to reach the generator as the number 2 set in the record below.
    project.settings["combobox"][*combobox.fieldIndex("selectedItem")] = "2";
    project.settings["combobox"][*combobox.fieldIndex("width")] = "12em";
    const fs::path path = dir_ / "site.json";
    SaveProject(path.string(), project);

    const CommandResult result =
        test::RunCommand(kGen, {"--project", path.string(), "--part", "body"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ComboBoxMenuSettings settings;
    settings.selectedItem = 2;
    settings.width = "12em";
    EXPECT_EQ(result.out, LinesToText(GenerateComboBoxMenu(project.items, settings).bodyCode));
}

// Runs the same project with and without --check. Warnings go to standard error only: the
// generated code must be the same in both runs, the exit code stays 0, and without --check nothing
// is said.
TEST_F(CommandTest, CheckWarnsOneLinePerRiskyValueAndGeneratesAsUsual) {
    // The raw string needs the tilde because the third link contains a bracket followed by a
    // quote, which would end a plain one. That link begins with a blank and mixes upper and lower
    // case, and must be recognised all the same. The first item has nothing to warn about.
    const fs::path project = WriteProject(R"~({
  "items": [
    {"caption": "Home", "link": "/"},
    {"caption": "Fish & Chips", "link": "/fish"},
    {"caption": "Go", "link": " JavaScript:go('x')"},
    {"caption": "Quote", "link": "/a\"b"}
  ],
  "combobox": {"className": "drop down", "fontFamily": "Arial</style>"}
})~");
    const CommandResult plain = test::RunCommand(kGen, {"combobox", "--project", project.string()});
    const CommandResult checked =
        test::RunCommand(kGen, {"combobox", "--check", "--project", project.string()});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(checked.exitCode, 0) << checked.err;
    EXPECT_EQ(plain.err, "");
    EXPECT_EQ(checked.out, plain.out);

    std::vector<std::string> lines;
    std::istringstream err(checked.err);
    for (std::string line; std::getline(err, line);) {
        lines.push_back(line);
    }
    // Three items and two fields give five lines. The check is fatal because the loop below reads
    // lines by index and would run past the end of a shorter list.
    ASSERT_EQ(lines.size(), 5u) << checked.err;
    // Item warnings come first, in list order, then the fields in the order of the template's
    // record: fontFamily before className, although the project names className first. Item 3 has
    // two problems but gets one line, with the reasons joined by a semicolon; its three adjacent
    // literals form one entry, so the list has five.
    const std::vector<std::string> starts{
        R"(larkspan-gen: warning: item 2 ("Fish & Chips"): the caption holds &)",
        R"~(larkspan-gen: warning: item 3 ("Go"): the link " JavaScript:go('x')" starts with )~"
        R"("javascript:", so following it runs the code it holds instead of opening a page; )"
        R"(holds ', which ends the address in the drop-down menu's script)",
        R"(larkspan-gen: warning: item 4 ("Quote"): the link "/a"b" holds ")",
        R"(larkspan-gen: warning: field "fontFamily" ("Arial</style>") holds </style)",
        R"(larkspan-gen: warning: field "className" ("drop down") is not one CSS class name)"};
    // Only the start of each line is compared, which leaves the wording of the advice after it
    // free to change.
    for (std::size_t i = 0; i < starts.size(); ++i) {
        EXPECT_TRUE(lines[i].starts_with(starts[i])) << lines[i] << "\nwanted: " << starts[i];
    }
}

// The counterpart of the strict cases in BadInputTest, where a warning gives exit code 3 and
// leaves the output alone. The start list and the defaults must cause no warning, or --strict
// would fail on untouched settings.
TEST_F(CommandTest, StrictWithoutWarningsWritesTheOutput) {
    const fs::path target = dir_ / "menu.html";
    const CommandResult result =
        test::RunCommand(kGen, {"horizontal", "--strict", "--output", target.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadFile(target),
              LinesToText(GenerateHorizontalMenu(MenuItemList(), HorizontalMenuSettings()).page));
}

// On Linux each write to /dev/full fails as if the disk were full. A short text may sit in a
// buffer and seem written until it is flushed, so the command has to look at the result of the
// flush too. The argument lists cover the help, both listings, a whole page and a single part.
TEST_F(CommandTest, AFullStandardOutputIsAnOutputFailure) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--help"},
                                               {"--list-templates"},
                                               {"vertical", "--list-fields"},
                                               {"horizontal"},
                                               {"combobox", "--check", "--part", "head"}}) {
        // The last argument names the file that takes the place of standard output; the empty one
        // before it is the standard input.
        const CommandResult result = test::RunCommand(kGen, args, {}, "/dev/full");
        EXPECT_EQ(result.exitCode, 1) << args[0];
        // Compared whole: the run with --check must add no warning for the defaults, and a failed
        // write must be reported once.
        EXPECT_EQ(result.err, "larkspan-gen: cannot write to standard output\n") << args[0];
    }
}

// Puts an overlong name in each place a message may quote: an option, a template, a second
// argument, a field, a part and a key in the project file. Each must be cut short, so that the
// message stays readable in a build log.
TEST_F(CommandTest, HugeArgumentsAndKeysKeepTheMessageOneShortLine) {
    // Linux takes a single argument of up to 128 KiB with the usual page size, so 100000
    // characters still reach the command. A much longer text would make the start of the process
    // fail instead.
    const std::string huge(100000, 'x');
    const fs::path project = WriteProject("{\"" + huge + "\": 1}");
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--" + huge},
                                               {huge},
                                               {"horizontal", huge},
                                               {"horizontal", "--set", huge + "=1"},
                                               {"horizontal", "--part", huge},
                                               {"horizontal", "--project", project.string()}}) {
        const CommandResult result = test::RunCommand(kGen, args);
        // The test's own output is cut to 200 bytes as well, since an uncut message would
        // otherwise fill the log.
        EXPECT_EQ(result.exitCode, 2) << result.err.substr(0, 200);
        EXPECT_EQ(CountOf(result.err, "\n"), 1u);
        EXPECT_LT(result.err.size(), 1000u) << result.err.substr(0, 200);
        // The bytes E2 80 A6 are the UTF-8 form of the ellipsis. It has to follow the kept start
        // of the name, so the reader can see that something was left out.
        EXPECT_NE(result.err.find("xxx\xE2\x80\xA6"), std::string::npos) << result.err;
    }
}

TEST_F(CommandTest, ErrorLinesEscapeCharactersThatReorderOrBreakTheLine) {
    // The key is split into several literals because a hex escape takes every hex digit that
    // follows: written in one piece, the letter b would become part of the escape before it. The
    // hidden characters are U+202E, U+2028, U+0085 and U+2066.
    const fs::path project = WriteProject("{\"a\xE2\x80\xAE"
                                          "b\xE2\x80\xA8"
                                          "c\xC2\x85"
                                          "d\xE2\x81\xA6"
                                          "e\": 1}");
    const CommandResult result =
        test::RunCommand(kGen, {"horizontal", "--project", project.string()});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(R"(unknown key "a\u202Eb\u2028c\u0085d\u2066e")"), std::string::npos)
        << result.err;
    // The same rule for a value given with --set. U+2029 is not refused as a line break, so the
    // run succeeds and the value appears, escaped, in the warning about the class name.
    const CommandResult checked = test::RunCommand(
        kGen, {"horizontal", "--check", "--set", "className=\xE2\x80\xAEx y\xE2\x80\xA9"});
    EXPECT_EQ(checked.exitCode, 0) << checked.err;
    EXPECT_NE(checked.err.find(R"(("\u202Ex y\u2029"))"), std::string::npos) << checked.err;
}

} // namespace
} // namespace larkspan

namespace larkspan {
namespace {

// The one-entry list that the theme tests expect from a run without a project. If the start list
// of the command changes, this has to change with it.
MenuItemList HomeOnly() {
    return MenuItemList(std::vector<MenuItem>{{"Home", "/", 0}});
}

// Each theme's preset, written out from its table: the values the theme changes; every other
// look field keeps its default, the "Plain" look.
TEST(ThemeCommandTest, SetThemeGivesThePresetsValuesAndLaterSetsWin) {
    // Options are applied from left to right, and a theme sets all look fields at once. The
    // textColor given before it is therefore lost, while brandCaption, which is no look field,
    // survives. The theme is written "pills" here and listed as "Pills", so case does not matter
    // in its name.
    const CommandResult pills =
        test::RunCommand(kGen, {"navbar", "--set", "textColor=#333333", "--set",
                                "brandCaption=Acme", "--set", "theme=pills", "--part", "page"});
    ASSERT_EQ(pills.exitCode, 0) << pills.err;
    // Written out by hand and not taken from the theme table, so a slip in the table is found.
    // Fields not assigned here are expected at their defaults.
    NavbarSettings expected;
    expected.brandCaption = "Acme"; // not a look field: kept
    expected.textColor = "#1e293b"; // a look field the theme leaves at its default
    expected.hoverBackgroundColor = "#e0e7ff";
    expected.hoverTextColor = "#1e1b4b";
    expected.currentBackgroundColor = "#4338ca";
    expected.currentTextColor = "#ffffff";
    expected.focusColor = "#4338ca";
    expected.borderColor = "#e2e8f0";
    expected.accentColor = "#4338ca";
    expected.brandTextColor = "#312e81";
    expected.cornerRadius = "999px";
    expected.darkBackgroundColor = "#0f172a";
    expected.darkTextColor = "#e2e8f0";
    expected.darkHoverBackgroundColor = "#312e81";
    expected.darkHoverTextColor = "#ffffff";
    expected.darkCurrentBackgroundColor = "#c7d2fe";
    expected.darkCurrentTextColor = "#1e1b4b";
    expected.darkFocusColor = "#a5b4fc";
    expected.darkBorderColor = "#334155";
    expected.darkAccentColor = "#c7d2fe";
    expected.darkBrandTextColor = "#e0e7ff";
    EXPECT_EQ(pills.out, LinesToText(GenerateNavbar(HomeOnly(), expected).page));

    // The other order: here the setting comes after the theme, so buttonTextColor must be
    // "#eeeeee" while the rest of the theme stays, including the separate button colours for dark
    // mode.
    const CommandResult contrast = test::RunCommand(
        kGen, {"jumpmenu", "--set", "theme=Contrast", "--set", "buttonTextColor=#eeeeee"});
    ASSERT_EQ(contrast.exitCode, 0) << contrast.err;
    JumpMenuSettings jump;
    jump.backgroundColor = "#ffffff";
    jump.textColor = "#000000";
    jump.fieldBackgroundColor = "#ffffff";
    jump.borderColor = "#000000";
    jump.buttonBackgroundColor = "#000000";
    jump.buttonTextColor = "#eeeeee"; // the later --set wins
    jump.hoverBackgroundColor = "#ffff00";
    jump.hoverTextColor = "#000000";
    jump.focusColor = "#000000";
    jump.brandTextColor = "#000000";
    jump.cornerRadius = "0";
    jump.darkBackgroundColor = "#000000";
    jump.darkTextColor = "#ffffff";
    jump.darkFieldBackgroundColor = "#000000";
    jump.darkBorderColor = "#ffffff";
    jump.darkButtonBackgroundColor = "#ffffff";
    jump.darkButtonTextColor = "#000000";
    jump.darkHoverBackgroundColor = "#ffff00";
    jump.darkHoverTextColor = "#000000";
    jump.darkFocusColor = "#ffff00";
    jump.darkBrandTextColor = "#ffffff";
    EXPECT_EQ(contrast.out, LinesToText(GenerateJumpMenu(HomeOnly(), jump).page));

    // Plain is every default, whatever was set before it.
    const CommandResult plain =
        test::RunCommand(kGen, {"megamenu", "--set", "accentColor=red", "--set", "cornerRadius=0",
                                "--set", "theme=Plain"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    // Both earlier values, accentColor red and cornerRadius 0, must be gone again, so the expected
    // page uses settings that were not touched at all.
    EXPECT_EQ(plain.out, LinesToText(GenerateMegaMenu(HomeOnly(), {}).page));
}

// The themes belong to a template: dropdown has "Underline" where jumpmenu has "Outline". The
// lists are compared whole, so the names, their spelling and their order are all fixed.
TEST(ThemeCommandTest, ListThemesNamesEachThemeAndAnUnknownOneIsRefusedWithTheChoices) {
    const CommandResult listed = test::RunCommand(kGen, {"dropdown", "--list-themes"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out, "Plain\nUnderline\nPills\nDark bar\nContrast\n");
    EXPECT_EQ(test::RunCommand(kGen, {"jumpmenu", "--list-themes"}).out,
              "Plain\nOutline\nPills\nDark bar\nContrast\n");
    // The original templates have no themes, and no field called theme.
    EXPECT_EQ(test::RunCommand(kGen, {"horizontal", "--list-themes"}).out, "");
    // Where a template has no themes, "theme" is an unknown field like any other and is refused,
    // even with a name that other templates accept.
    EXPECT_EQ(test::RunCommand(kGen, {"horizontal", "--set", "theme=Plain"}).exitCode, 2);

    // A wrong theme name must not fall back to a default look. The message lists the choices of
    // the template in use, in the order of --list-themes, and standard output stays empty so that
    // no page is taken for the wanted one.
    const CommandResult unknown = test::RunCommand(kGen, {"navbar", "--set", "theme=Neon"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("unknown theme \"Neon\": choose \"Plain\", \"Underline\", "
                               "\"Pills\", \"Dark bar\" or \"Contrast\""),
              std::string::npos)
        << unknown.err;
    EXPECT_EQ(unknown.out, "");
}

} // namespace
} // namespace larkspan
