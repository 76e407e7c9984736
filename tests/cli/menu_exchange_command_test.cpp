// larkspan-gen --import and --export, run as a separate process on real files.

#include "project/project_file.h"
#include "run_command.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace larkspan {
namespace {

namespace fs = std::filesystem;
using test::CommandResult;

// Runs larkspan-gen as a child process on small menus and checks its exit code, standard output,
// standard error and written files. The fixture gives each test a fresh temporary folder; tests
// put input files there, pass their paths on the command line, and read results back through
// ParseProject or LoadProject, or compare them as exact text. One page and the item list expected
// from it serve several tests, so a change to either reaches imports, the round trips through
// export formats, and the refusal cases. Tests assert the exit code before they parse output,
// since a failed run has no project to read.
const std::string kGen = LARKSPAN_GEN_PATH;

// The li elements are mostly left unclosed, as HTML allows, so the nesting must come from implied
// end tags. The page also holds an entity in a caption, an icon whose title must stay out of the
// caption "Contact", a fourth menu level and a second nav in the footer. Each of these shows up in
// kPageItems or in a warning, so an edit here needs a matching edit there.
constexpr const char* kPage = R"(<!DOCTYPE html><html lang="en"><head><title>Shop</title></head>
<body><nav><ul>
<li><a href="/">Home</a>
<li><a href="/products/">Products &amp; Offers</a>
  <ul><li><a href="/products/laptops/">Laptops</a>
      <ul><li><a href="/products/laptops/small/">Small</a>
          <ul><li><a href="/products/laptops/small/13/">13 inch</a></ul></ul>
  </ul>
<li><a href="/contact/"><svg aria-hidden="true"><title>mail</title></svg> Contact</a>
</ul></nav>
<footer><nav><ul><li><a href="/privacy/">Privacy</a></ul></nav></footer></body></html>)";

// What the import must make of kPage, in page order with levels from 0. "13 inch" sits three lists
// below the top, which would be level 3, but is expected at 2, the deepest level kept. "Privacy"
// is absent because it belongs to the second nav.
const std::vector<MenuItem> kPageItems{{"Home", "/", 0},
                                       {"Products & Offers", "/products/", 0},
                                       {"Laptops", "/products/laptops/", 1},
                                       {"Small", "/products/laptops/small/", 2},
                                       {"13 inch", "/products/laptops/small/13/", 2},
                                       {"Contact", "/contact/", 0}};

// GoogleTest builds a new fixture object for each test and each parameter, so tests can reuse
// names such as menu.csv without seeing each other's files.
class MenuExchangeCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable string
        // and must end in them. dir_ is set only after the call succeeded; until then it is empty
        // and TearDown has nothing to remove.
        std::string pattern = (fs::temp_directory_path() / "larkspan-exchange-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // Runs also when an ASSERT has ended the test body early, so a failing test leaves no folder
    // behind.
    void TearDown() override { fs::remove_all(dir_); }

    // The stream is a temporary that is closed at the end of its statement, so the bytes are on
    // file before the path is returned and a child process can read them. Binary mode keeps line
    // ends as given. A name with a subfolder needs that folder to exist already, because ofstream
    // creates none.
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return dir_ / name;
    }
    // Returns the bytes unchanged; the empty braces make the end-of-stream iterator. A file that
    // cannot be opened reads as "", so compare with text that is not empty.
    std::string Read(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
};

// Counts line breaks, not lines: "a\nb" gives 1. The tests use it as the number of messages on
// standard error, which holds as long as each message is one line ending in a break.
std::size_t LineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(MenuExchangeCommand, ImportsAPageIntoAProjectWithAWarningPerChange) {
    const fs::path page = Write("index.html", kPage);
    const CommandResult result = test::RunCommand(kGen, {"--import", page.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ParseProject(result.out, "out").items.items(), kPageItems);
    // The folded item and the second nav.
    EXPECT_EQ(LineCount(result.err), 2u) << result.err;
    // Messages number items from 1, so "13 inch", at index 4 in kPageItems, is item 5. The level
    // named is the one found in the page, 3, not the 2 it was folded to.
    EXPECT_NE(result.err.find("larkspan-gen: warning: item 5 \"13 inch\" is nested at level 3"),
              std::string::npos)
        << result.err;
}

// A page whose link text is escaped markup: the caption read is the markup itself, which the
// templates that write captions as they are put into the page as tags.
struct MarkupImportCase {
    // Becomes the last part of the test's name, so it must be unique among the rows and made of
    // letters and digits.
    std::string name;
    // Put into the page as it stands, so entities here are decoded by the import: "&lt;img
    // ...&gt;Home" is read as "<img ...>Home".
    std::string linkText;
    // The caption the import reads from it.
    std::string caption;
    // The project's template; "" for none (the default template).
    std::string projectTemplate;
    // Whether exactly one warning is expected; false means that standard error must stay empty.
    bool warns;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. It makes failure messages show the row's name in place of the raw bytes of the struct.
void PrintTo(const MarkupImportCase& row, std::ostream* os) {
    *os << row.name;
}

class MarkupImport : public MenuExchangeCommand,
                     public ::testing::WithParamInterface<MarkupImportCase> {};

TEST_P(MarkupImport, WarnsWhereTheTemplateWritesTheCaptionAsItIs) {
    const MarkupImportCase& row = GetParam();
    const fs::path page = Write("index.html", "<!DOCTYPE html><html><body><nav><ul><li><a "
                                              "href=\"/\">" +
                                                  row.linkText + "</a></ul></nav></body></html>");
    std::vector<std::string> args{"--import", page.string()};
    // Without a project the import falls back to the default template. Otherwise a project with no
    // items is written just to name the template, since that decides whether the warning is due.
    if (!row.projectTemplate.empty()) {
        args.push_back("--project");
        args.push_back(
            Write("p.json", "{\"template\": \"" + row.projectTemplate + "\", \"items\": []}")
                .string());
    }
    const CommandResult result = test::RunCommand(kGen, args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Only the start of the message is compared. It quotes the caption shared by the three markup
    // rows; for the plain row the search must find nothing.
    const std::string warning = "larkspan-gen: warning: item 1 (\"<img src=x onerror=alert(1)>"
                                "Home\"): the caption holds markup, which the ";
    EXPECT_EQ(result.err.find(warning) != std::string::npos, row.warns) << result.err;
    // Fixes the total as well, so an extra message fails the test even when the expected warning
    // is there or rightly absent.
    EXPECT_EQ(LineCount(result.err), row.warns ? 1u : 0u) << result.err;
    // The caption itself is kept as read.
    EXPECT_EQ(ParseProject(result.out, "out").items.items().at(0).caption, row.caption);
}

// The same caption is run against three template choices: the default and "vertical" must warn,
// "navbar" must not. The last row shows that the default template alone raises no warning when the
// caption is plain text.
INSTANTIATE_TEST_SUITE_P(
    Captions, MarkupImport,
    ::testing::Values(MarkupImportCase{"EscapedMarkupForTheDefaultTemplate",
                                       "&lt;img src=x onerror=alert(1)&gt;Home",
                                       "<img src=x onerror=alert(1)>Home", "", true},
                      MarkupImportCase{"EscapedMarkupForAVerbatimProject",
                                       "&lt;img src=x onerror=alert(1)&gt;Home",
                                       "<img src=x onerror=alert(1)>Home", "vertical", true},
                      MarkupImportCase{"EscapedMarkupForAnEscapingProject",
                                       "&lt;img src=x onerror=alert(1)&gt;Home",
                                       "<img src=x onerror=alert(1)>Home", "navbar", false},
                      MarkupImportCase{"PlainText", "Home", "Home", "", false}),
    [](const auto& info) { return info.param.name; });

TEST_F(MenuExchangeCommand, ImportFromStandardInputReplacesTheItemsOfTheProject) {
    // Holds an item that must disappear and a navbar label that must survive the import.
    const fs::path project = Write("site.json", R"({"template": "navbar",
        "items": [{"caption": "Old", "link": "/old"}], "navbar": {"label": "Site"}})");
    const CommandResult result = test::RunCommand(
        kGen,
        {"--import", "-", "--project", project.string(), "--output", (dir_ / "new.json").string()},
        kPage);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // With --output the project goes to the file alone, so standard output must be empty.
    EXPECT_EQ(result.out, "");
    const Project written = LoadProject((dir_ / "new.json").string());
    EXPECT_EQ(written.items.items(), kPageItems);
    EXPECT_EQ(written.templateId, "navbar");
    // Checks everything except the items, which were compared above: the written items are copied
    // into the expected project, so a difference in the JSON can only come from another setting,
    // such as a lost label.
    Project expected = ParseProject(R"({"template": "navbar", "navbar": {"label": "Site"}})", "x");
    expected.items = written.items;
    EXPECT_EQ(ProjectToJson(written), ProjectToJson(expected));
}

TEST_F(MenuExchangeCommand, BadCsvRowsAreEachReportedAndNothingIsWritten) {
    const fs::path csv = Write("menu.csv", "caption,link\nHome,/\n\"Two\nlines\",/x\nA,/a,9x\n");
    // The output exists beforehand, so the last check can tell a file left alone from one emptied
    // or replaced.
    const fs::path output = Write("out.json", "old");
    const CommandResult result =
        test::RunCommand(kGen, {"--import", csv.string(), "--output", output.string()});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    // Compared in full, which fixes the order of the messages and shows that the first bad row
    // does not stop the reading.
    EXPECT_EQ(result.err, "larkspan-gen: " + csv.string() +
                              ": line 3, column 1 (caption): expected one line of text, found a "
                              "line break or NUL character\n"
                              "larkspan-gen: " +
                              csv.string() +
                              ": line 5, column 3 (level): expected a level, a whole number 0 or "
                              "more, found \"9x\"\n");
    EXPECT_EQ(Read("out.json"), "old");
}

// Export to a file of the format's usual name, import that file: the same items.
class MenuExchangeRoundTrip
    : public MenuExchangeCommand,
      public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

// The import gets no --import-format, so the program has to work out the format from the file
// itself. Both runs must be silent: kPageItems goes no deeper than level 2, so nothing needs
// folding on the way.
TEST_P(MenuExchangeRoundTrip, ImportOfTheExportedFileGivesTheSameItems) {
    const auto [format, fileName] = GetParam();
    const fs::path project =
        Write("site.json", ProjectToJson(Project{MenuItemList(kPageItems), "horizontal", {}, {}}));
    const CommandResult exported =
        test::RunCommand(kGen, {"--export", format, "--project", project.string(), "--output",
                                (dir_ / fileName).string()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(exported.err, "");
    const CommandResult imported = test::RunCommand(kGen, {"--import", (dir_ / fileName).string()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    EXPECT_EQ(ParseProject(imported.out, "out").items.items(), kPageItems);
}

// Pairs of --export format and file name. The format also names the test, so it must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Formats, MenuExchangeRoundTrip,
                         ::testing::Values(std::pair{"json", "menu.json"},
                                           std::pair{"hugo", "menus.toml"},
                                           std::pair{"jekyll", "navigation.yml"},
                                           std::pair{"csv", "menu.csv"}),
                         [](const auto& info) { return std::string(info.param.first); });

TEST_F(MenuExchangeCommand, ImportAndExportTogetherConvertAPageForHugo) {
    // Standard input has no file name, so only the content can show that this is an HTML page.
    const CommandResult result =
        test::RunCommand(kGen, {"--import", "-", "--export", "hugo"}, kPage);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(result.out.starts_with("[[menus.main]]\nidentifier = 'item-1'\nname = 'Home'\n"))
        << result.out;
}

// A semicolon sheet with levels from 1 and a formula-looking caption: imported with one warning,
// exported for a spreadsheet with the guard, or raw for a tool that reads bytes.
TEST_F(MenuExchangeCommand, CsvSeparatorsLevelsAndTheFormulaGuard) {
    // The byte order mark is a literal of its own because a hex escape takes in every hex digit
    // after it: joined to "caption", the last escape would swallow the "c" and "a".
    const fs::path csv = Write("menu.csv", "\xEF\xBB\xBF"
                                           "caption;link;level\r\n"
                                           "Home;/;1\r\n"
                                           "'=Totals;/totals/;2\r\n");
    const CommandResult imported = test::RunCommand(kGen, {"--import", csv.string()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(LineCount(imported.err), 1u) << imported.err;
    EXPECT_NE(imported.err.find("warning: " + csv.string() + ": the levels count from 1"),
              std::string::npos)
        << imported.err;
    // Levels 1 and 2 in the sheet become 0 and 1, and the apostrophe that guards "=Totals" is
    // dropped from the caption.
    const std::vector<MenuItem> items{{"Home", "/", 0}, {"=Totals", "/totals/", 1}};
    EXPECT_EQ(ParseProject(imported.out, "out").items.items(), items);

    // The delimiter option applies to the reading and to the writing here. The apostrophe dropped
    // on import is put back, while the levels are written from 0.
    const CommandResult guarded = test::RunCommand(
        kGen, {"--import", csv.string(), "--export", "csv", "--csv-delimiter", "semicolon"});
    ASSERT_EQ(guarded.exitCode, 0) << guarded.err;
    EXPECT_EQ(guarded.out, "caption;link;level\r\nHome;/;0\r\n'=Totals;/totals/;1\r\n");

    // No delimiter is given, so the semicolons are detected on import and the export uses commas.
    const CommandResult raw =
        test::RunCommand(kGen, {"--import", csv.string(), "--export", "csv", "--csv-raw"});
    ASSERT_EQ(raw.exitCode, 0) << raw.err;
    // Raw both ways: the cell read as it is and written as it is.
    EXPECT_EQ(raw.out, "caption,link,level\r\nHome,/,0\r\n'=Totals,/totals/,1\r\n");

    // Given a comma, the semicolon sheet is one column a row, and the message says so.
    const CommandResult wrong =
        test::RunCommand(kGen, {"--import", csv.string(), "--csv-delimiter", "comma"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.err.find(": line 1, column 2 (link): expected a link after the caption, "
                             "separated by \",\" (as given), found the end of the row"),
              std::string::npos)
        << wrong.err;
}

// A page of a site's subfolder, its menu in a sidebar without nav or id, relative links in it.
TEST_F(MenuExchangeCommand, ImportsAPageOfAFolderBySelector) {
    // The second list lies outside the sidebar, so the selector must leave out "Tag". The
    // non-breaking space after "Web" must be trimmed from the caption.
    Write("web.html", R"(<body><div class="layout"><aside class="sidebar"><ul>
<li><a href="../index.html">Home</a></li><li><a href="web.html">Web&nbsp;</a></li></ul></aside>
<ul class="tags"><li><a href="tag.html">Tag</a></ul></div></body>)");
    const CommandResult result =
        test::RunCommand(kGen, {"--import", (dir_ / "web.html").string(), "--import-selector",
                                ".sidebar ul", "--import-base", "services/", "--export", "csv"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              "caption,link,level\r\nHome,/index.html,0\r\nWeb,/services/web.html,0\r\n");
    // Both links share one warning, which gives the count and the first link as its example.
    EXPECT_EQ(result.err,
              "larkspan-gen: warning: 2 links relative to the page were resolved against its "
              "address /services/ (\"../index.html\" is now \"/index.html\"); --import-base "
              "PATH says where the page lives in the site\n");
}

// With a project whose site folder holds the page, the page's place there is its address.
TEST_F(MenuExchangeCommand, APageOfTheProjectsSiteIsReadFromItsPlace) {
    // Has to come before the page is written, because Write does not create folders.
    fs::create_directories(dir_ / "site" / "blog");
    Write("site.json", R"({"template": "horizontal", "items": [], "site": {"folder": "site"}})");
    Write(
        "site/blog/post.html",
        R"(<nav><ul><li><a href="../index.html">Home</a><li><a href="older.html">Older</a></ul></nav>)");
    // No --import-base is given: the page lies at blog/post.html below the site folder, so
    // older.html becomes /blog/older.html. The folder is written as a relative path, and it is
    // found beside the project file.
    const CommandResult result = test::RunCommand(
        kGen, {"--project", (dir_ / "site.json").string(), "--import",
               (dir_ / "site" / "blog" / "post.html").string(), "--export", "csv"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              "caption,link,level\r\nHome,/index.html,0\r\nOlder,/blog/older.html,0\r\n");
    EXPECT_NE(result.err.find("resolved against its address /blog/post.html"), std::string::npos)
        << result.err;
}

// One command line that must be refused. In args, a leading "@" stands for the test's folder,
// whose path is not known when the table is built.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    // In the table, 1 goes with a path that cannot be read (a missing file, a folder) and 2 with
    // wrong options or content that is refused.
    int exitCode;
    std::string message; // a part of standard error
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuExchangeUsage : public MenuExchangeCommand,
                          public ::testing::WithParamInterface<UsageCase> {};

// Writes the input files for all rows, whichever one is running, then checks that the run prints
// nothing on standard output and exactly one line on standard error.
TEST_P(MenuExchangeUsage, RefusesWithAReason) {
    Write("index.html", kPage);
    Write("menu.csv", "Home,/\n");
    Write("plain.html", "<p>No menu</p>");
    Write("aliases.yml", "- &a\n  title: x\n  url: /\n- {title: y, url: /y, children: [*a, *a]}\n");
    std::string deep = "<nav><ul>";
    for (int i = 0; i < 600; ++i) {
        deep += "<li><a href=/>x</a><ul>";
    }
    Write("deep.html", deep);
    std::vector<std::string> args;
    for (const std::string& arg : GetParam().args) {
        // "@index.html" becomes the path of that file in the test's folder, and "@" alone becomes
        // the folder itself.
        args.push_back(arg.starts_with("@") ? (dir_ / arg.substr(1)).string() : arg);
    }
    const CommandResult result = test::RunCommand(kGen, args);
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
    EXPECT_EQ(LineCount(result.err), 1u) << result.err;
}

// The /dev/zero row also guards against a hang: the device never reports an end, so it must be
// refused before its content is read. Messages are matched in part, so a row can leave out the
// temporary path, which differs in each run.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuExchangeUsage,
    ::testing::Values(
        UsageCase{"ExportAsHtml",
                  {"--export", "html"},
                  2,
                  "unknown --export format \"html\": choose json, hugo, jekyll or csv"},
        UsageCase{"UnknownImportFormat",
                  {"--import", "@index.html", "--import-format", "xml"},
                  2,
                  "unknown --import-format format \"xml\""},
        UsageCase{"IdWithoutImport", {"--import-id", "main"}, 2, "--import-id requires --import"},
        UsageCase{
            "IdForCsv", {"--import", "@menu.csv", "--import-id", "main"}, 2, "is read as csv"},
        UsageCase{"ImportWithTemplate", {"navbar", "--import", "@index.html"}, 2, "excludes"},
        UsageCase{"ExportWithPart", {"--export", "csv", "--part", "body"}, 2, "excludes"},
        UsageCase{"MissingFile", {"--import", "@gone.html"}, 1, "No such file or directory"},
        UsageCase{"Folder", {"--import", "@"}, 1, "Is a directory"},
        UsageCase{"Device",
                  {"--import", "/dev/zero"},
                  2,
                  R"(cannot read "/dev/zero": it is a device, not a regular file)"},
        UsageCase{"PageWithoutMenu",
                  {"--import", "@plain.html"},
                  2,
                  "found no menu: no nav element or list (ul, ol) holds links (a)"},
        UsageCase{"UnknownCsvDelimiter",
                  {"--import", "@menu.csv", "--csv-delimiter", "pipe"},
                  2,
                  "unknown --csv-delimiter \"pipe\": choose comma, semicolon or tab"},
        UsageCase{"CsvRawWithoutImportOrExport",
                  {"--csv-raw"},
                  2,
                  "--csv-delimiter and --csv-raw go with --import or --export"},
        UsageCase{"CsvDelimiterWithTemplate", {"navbar", "--csv-delimiter", "tab"}, 2, "excludes"},
        UsageCase{"YamlAliases",
                  {"--import", "@aliases.yml"},
                  2,
                  "aliases.yml: line 4, column 34: YAML aliases (*name) are not read"},
        UsageCase{"SelectorForCsv",
                  {"--import", "@menu.csv", "--import-selector", "nav"},
                  2,
                  "--import-selector is for an HTML page, and"},
        UsageCase{"BaseForCsv",
                  {"--import", "@menu.csv", "--import-base", "services/"},
                  2,
                  "--import-base is for an HTML page, and"},
        UsageCase{"SelectorWithId",
                  {"--import", "@index.html", "--import-selector", "nav", "--import-id", "x"},
                  2,
                  "excludes"},
        UsageCase{"UnsupportedSelector",
                  {"--import", "@index.html", "--import-selector", "nav > ul"},
                  2,
                  "--import-selector \"nav > ul\": \">\" is not supported"},
        UsageCase{"BaseWithAnotherScheme",
                  {"--import", "@index.html", "--import-base", "ftp://example.org/x/"},
                  2,
                  "give the page's path in the site (services/) or its http or https address"},
        UsageCase{"DeepPage",
                  {"--import", "@deep.html"},
                  2,
                  "deep.html: elements nest more than 512 deep (line 1)"},
        UsageCase{"NoSuchId",
                  {"--import", "@index.html", "--import-id", "side"},
                  2,
                  "no element has the id \"side\""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace larkspan
