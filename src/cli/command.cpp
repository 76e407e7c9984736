/*
 * Turns a command line into one request and an exit status. Options are registered with the
 * parser, which fills a CommandLine; requests that write no menu are answered first, and the rest
 * go to GenerateMenu, which loads the project, picks a menu and a template, applies settings and
 * then either injects into pages or writes one part. Errors travel as exceptions to
 * WithErrorsReported, which prints them and picks the status. Results go to standard output or the
 * --output file, messages to standard error, so the two can be piped apart.
 */
#include "cli/command.h"

#include "cli/menu_exchange_options.h"
#include "cli/site_options.h"
#include "cli/template_options.h"
#include "exchange/imported_menu.h"
#include "files/whole_file_writer.h"
#include "generator/page_checks.h"
#include "generator/project_menus.h"
#include "generator/template_registry.h"
#include "larkspan_version.h"
#include "model/error.h"
#include "project/project_file.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace larkspan::cli {

namespace {

constexpr const char* kProgram = "larkspan-gen";

// A usage message quotes the arguments it could not use; an argument of any length keeps it
// one readable line.
constexpr std::size_t kUsageMessageBytes = 400;

// The parser reads nothing from this text. Rules kept elsewhere, such as the exit statuses and
// which options go together, are told here a second time, so a change to one of them has to be
// made here as well.
constexpr const char* kFooter =
    R"(Project file (UTF-8 JSON, as the window saves it; every key optional):
  {"format": 1, "template": TEMPLATE,
   "items": [{"caption": "Home", "link": "/"}, {"caption": "Sub", "link": "/s", "level": 1}],
   "site": {"folder": "www", "baseUrl": "https://example.org"},
   "menus": [{"name": "footer", "template": TEMPLATE, "items": [...], TEMPLATE: {...}},
             {"name": "side", "template": TEMPLATE, "itemsFrom": "main"}],
   TEMPLATE: {FIELD: VALUE, ...}, ...}
  "format" is 1, 2 with "site", or 3 with "menus" (newer files are refused; files without it
  are read as 1). "site" holds the pages' folder relative to the project file and the
  address of the published site's root folder (both may be empty). "menus" holds the
  project's other menus, each with a name of lower-case letters, digits and "-" (not "main",
  the project's own menu) and its own items or those of another menu. "template" is the
  template used when no TEMPLATE is given. Each item needs "caption" and "link", both strings,
  and may have "level" 0 (a top entry, the default) or 1 (inside the entry above). Field values
  are strings, selectedItem a JSON integer. Sections of every template are checked, whichever
  template is generated. Without --project the items are one item "Home" linking to "/" and
  every field has its default (see --list-fields).

Each --set FIELD=VALUE overrides a field of the chosen template after the project is read;
it splits at the first "=" and VALUE may be empty. selectedItem (1-based, 0 = none) takes
an optional "-" and decimal digits only, in the signed 32-bit range: no blanks, no "+",
no point or exponent. --set theme=NAME (a name --list-themes gives) sets every colour field
and cornerRadius of a newer template to the theme's look, as its settings page does.

Texts may not hold a line break (CR or LF) or NUL. Templates that write texts verbatim
write every text as typed; templates that escape them write captions, links and labels
HTML-escaped and a javascript:, data: or vbscript: link as "#", and check their class
names, colors, CSS values and language tags: a bad one is an error.
With --check, a warning line goes to standard error for each value the browser would not
take as the template means it, by the template's own rules (for verbatim texts: a link that
runs script once its character references are decoded, a quote in a link a script reads,
"</style" in a setting, a color that is none...), for each pair of colors below WCAG 2's
contrast minimum (4.5:1 for text, 3:1 for the focus indicator) and for an empty item list;
the output is written as usual. --strict also checks, and when there are warnings writes
nothing and exits with 3.
The output is the chosen part's lines, each ended by CR LF, bytes unchanged.
The --output file is written whole or not at all ("-" is a file name there).

A site's pages: --current PATH marks the item whose link names that page (links compared as
a browser resolves them: relative to the page, index.html equal to its folder, #fragment
ignored, ?query kept; scheme and host only when they are the project's site baseUrl).
--inject PAGE... puts the head and body code for each page's own path below the site root
between <!-- larkspan:head --> and <!-- /larkspan:head --> and between <!-- larkspan:body -->
and <!-- /larkspan:body -->, keeping everything else byte for byte; markers naming a menu of
"menus" (<!-- larkspan:body footer --> ... <!-- /larkspan:body footer -->) take that menu.
--menu NAME writes one named menu instead of the main one. Every page is checked
first: any fault is listed as FILE:LINE: ... and no page is written. Unchanged pages are not
written; --dry-run lists the pages that would change instead.

Exit status: 0 success; 1 a file or stream could not be read or written;
2 bad usage or bad input (option, template, part, field, value, item, JSON or a page's
markers); 3 --strict found risky values; 4 --dry-run found pages that would change.)";

// The line is put together first and written in one call with its length, so a percent sign in a
// message is plain text and not a format.
void Report(const std::string& message) {
    const std::string line = std::string(kProgram) + ": " + OneLine(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// fwrite may only fill a buffer, so a full disk or a closed pipe can show up as late as the flush.
// The flush is therefore tested as well, and it runs even when fwrite fell short. The error thrown
// here becomes the exit status in WithErrorsReported.
void WriteStandardOutput(std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) != 0 || !written) {
        throw Error(ExitStatus::kIoFailure, "cannot write to standard output");
    }
}

// "Templates:" and a paragraph per template for the help text: what it writes and, for a page
// with a script, the script-src source that allows it.
std::string TemplateListing() {
    std::string listing = "Templates:\n";
    for (const MenuTemplate& menuTemplate : Templates()) {
        const TemplateCapabilities& c = menuTemplate.capabilities();
        listing += "  " + menuTemplate.id() + " (" + menuTemplate.title() +
                   "): " + std::string(c.summary) + ".\n    ";
        listing += c.page == PageKind::kHtml5 ? "HTML5 page" : "XHTML 1.0 page";
        listing += c.texts == TextHandling::kEscaped ? ", texts escaped" : ", texts verbatim";
        // A depth of 0 adds nothing, 1 gives ", items nested 1 level deep" and 2 gives ", items
        // nested 2 levels deep".
        if (c.maxDepth > 0) {
            listing += ", items nested " + std::to_string(c.maxDepth) + " level" +
                       (c.maxDepth > 1 ? "s" : "") + " deep";
        }
        if (c.marksCurrentItem) {
            listing += ", marks the selected item";
        }
        listing += ".\n";
        // An empty hash leaves the line out.
        if (const std::string hash = ScriptHashSource(c); !hash.empty()) {
            listing += "    Its script's script-src source: " + hash + "\n";
        }
    }
    return listing + "\n";
}

std::string TemplateIds() {
    std::string ids;
    for (const MenuTemplate& menuTemplate : Templates()) {
        ids += (ids.empty() ? "" : ", ") + menuTemplate.id();
    }
    return ids;
}

// The template named on the command line, or else the one the project names.
const MenuTemplate& ChosenTemplate(const std::string& templateName, const Project& project,
                                   const std::string& projectPath) {
    // A name on the command line wins, and the project's own is then not looked at. When both are
    // empty the message starts with the project's path, or with "<stdin>" when the path is "-".
    if (!templateName.empty()) {
        return ParseTemplate(templateName);
    }
    if (project.templateId.empty()) {
        throw Error(ExitStatus::kBadInput,
                    (projectPath == "-" ? std::string("<stdin>") : projectPath) +
                        ": the project names no \"template\"; give TEMPLATE (see --help)");
    }
    return ParseTemplate(project.templateId);
}

// What the command line asks for, filled in as it is parsed.
struct CommandLine {
    std::string templateName;
    std::string projectPath;
    std::vector<std::string> assignments;
    // Stays "page" unless --part is given, so the default output is the whole page.
    std::string partName = "page";
    std::string outputPath;
    bool listFields = false;
    bool listTemplates = false;
    bool listThemes = false;
    bool check = false;
    bool strict = false;
    bool help = false;
    bool version = false;
    std::string menuName;
    bool listMenus = false;
    MenuExchangeOptions exchange;
    SiteOptions site;
    // The options whose presence counts or that exclude others; the parser owns them.
    CLI::Option* templateOption = nullptr;
    // These pointers are null until the Add functions have run. Their count() tells whether an
    // option was given at all, which the value alone cannot: an empty projectPath could mean
    // either.
    CLI::Option* project = nullptr;
    CLI::Option* set = nullptr;
    CLI::Option* part = nullptr;
    CLI::Option* output = nullptr;
    CLI::Option* checkFlag = nullptr;
    CLI::Option* strictFlag = nullptr;
    CLI::Option* listFieldsFlag = nullptr;
    CLI::Option* listTemplatesFlag = nullptr;
    CLI::Option* listThemesFlag = nullptr;
};

constexpr int Status(ExitStatus status) {
    return static_cast<int>(status);
}

// Help, version and the options that choose and shape the generated text.
void AddGeneratingOptions(CLI::App& app, CommandLine& line) {
    // Help and version are ordinary flags, so that a mistake elsewhere on the line is reported,
    // not hidden, and a failed write of their text is reported too.
    app.set_help_flag();
    app.add_flag("-h,--help", line.help, "print this help and nothing else");
    app.add_flag("--version", line.version, "print the version and exit");
    line.templateOption = app.add_option(
        "TEMPLATE", line.templateName,
        TemplateIds() + "; with --project it defaults to the project's \"template\"");
    line.project = app.add_option("--project", line.projectPath,
                                  "read items and fields from this JSON file, \"-\" for "
                                  "standard input")
                       ->type_name("FILE");
    // An option bound to a vector would otherwise go on taking the words after it. In "--set a=1
    // horizontal" the template name would then become a second assignment; with extra arguments
    // off, each --set takes one value and may be repeated.
    line.set =
        app.add_option("--set", line.assignments, "set one field of the template (repeatable)")
            ->type_name("FIELD=VALUE")
            ->allow_extra_args(false);
    line.part = app.add_option("--part", line.partName, "the text to write (default page)")
                    ->type_name("head|body|page");
    line.output =
        app.add_option("--output", line.outputPath, "write to this file instead of standard output")
            ->type_name("FILE");
    line.checkFlag = app.add_flag("--check", line.check,
                                  "also print a warning on standard error for each value the "
                                  "browser would not take as plain text");
    line.strictFlag = app.add_flag("--strict", line.strict,
                                   "check, and when there are warnings write nothing and exit "
                                   "with 3");
}

// --list-fields, --list-themes and --list-templates: each prints a listing and goes with no
// option of generating.
void AddListingFlags(CLI::App& app, CommandLine& line) {
    line.listFieldsFlag =
        app.add_flag("--list-fields", line.listFields,
                     "print FIELD=DEFAULT for each field of the template, and nothing else");
    line.listThemesFlag =
        app.add_flag("--list-themes", line.listThemes,
                     "print the name of each theme of the template (for --set theme=NAME), one a "
                     "line, and nothing else")
            ->excludes(line.listFieldsFlag);
    // Excludes TEMPLATE, unlike the two flags above, because this listing covers all templates
    // while those describe a chosen one.
    line.listTemplatesFlag =
        app.add_flag("--list-templates", line.listTemplates,
                     "print the id of each template, one a line, and nothing else")
            ->excludes(line.templateOption)
            ->excludes(line.listThemesFlag);
    // Pairs 3 flags with 6 options, 18 exclusions in all. A new option that shapes the generated
    // text belongs in the inner list, or it would be accepted beside a listing and have no effect.
    for (CLI::Option* flag : {line.listFieldsFlag, line.listThemesFlag, line.listTemplatesFlag}) {
        for (CLI::Option* other :
             {line.project, line.set, line.part, line.output, line.checkFlag, line.strictFlag}) {
            flag->excludes(other);
        }
    }
}

// --import/--export and the site's options.
void AddExchangeAndSiteOptions(CLI::App& app, CommandLine& line) {
    // Takes the option pointers that AddGeneratingOptions and AddListingFlags stored in line, so
    // both must have run before this.
    line.exchange.AddTo(app,
                        {line.templateOption, line.set, line.part, line.checkFlag, line.strictFlag,
                         line.listFieldsFlag, line.listThemesFlag, line.listTemplatesFlag});
    auto* menuOption =
        app.add_option("--menu", line.menuName,
                       "generate the project's menu of this name (from its \"menus\"; main is "
                       "the project's own) instead of the main one")
            ->type_name("NAME")
            ->needs(line.project)
            ->excludes(line.listFieldsFlag)
            ->excludes(line.listThemesFlag)
            ->excludes(line.listTemplatesFlag);
    // Has to come before the get_option calls below: CLI11 throws when asked for a name that has
    // not been added yet.
    AddSiteOptions(app, line.site, line.project,
                   {line.listFieldsFlag, line.listThemesFlag, line.listTemplatesFlag},
                   {line.part, line.output});
    // --inject fills every menu's markers; --menu picks one menu to write.
    app.get_option("--inject")->excludes(menuOption);
    auto* listMenusFlag = app.add_flag("--list-menus", line.listMenus,
                                       "print the name of each menu of the --project, main "
                                       "first, one a line, and nothing else")
                              ->needs(line.project)
                              ->excludes(menuOption);
    // TEMPLATE, --check and --strict are not in this list, so they may stand beside --list-menus.
    // A template name given there is still looked up before the listing is made.
    for (CLI::Option* other : {line.set, line.part, line.output, line.listFieldsFlag,
                               line.listThemesFlag, line.listTemplatesFlag}) {
        listMenusFlag->excludes(other);
    }
    app.get_option("--inject")->excludes(listMenusFlag);
    // Importing or exporting menu data generates no menu, so no page is injected or marked.
    for (const char* siteOption : {"--current", "--inject", "--site-root", "--dry-run", "--menu"}) {
        for (const char* exchangeOption : {"--import", "--export"}) {
            app.get_option(siteOption)->excludes(app.get_option(exchangeOption));
        }
    }
}

// Parses the arguments into line. A command line that cannot be used is reported, and its exit
// status returned.
std::optional<int> Parse(CLI::App& app, const CommandLine& line, int argc,
                         const char* const* argv) {
    try {
        app.parse(argc, argv);
        // Decides when TEMPLATE may be left out. With "--project p.json" alone it may, as the
        // project can name one. With "--project p.json --list-fields" it may not, since that
        // listing reads the command line's name only. --list-menus needs no case of its own: it
        // requires --project, so the last condition is already false.
        if (!line.help && !line.version && !line.listTemplates && !line.exchange.requested() &&
            line.templateOption->count() == 0 &&
            (line.project->count() == 0 || line.listFields || line.listThemes)) {
            // Thrown inside the try block so that it is reported in the same form, and with the
            // same status, as the parser's own errors.
            throw CLI::RequiredError("TEMPLATE");
        }
    } catch (const CLI::ParseError& error) {
        Report(Excerpt(error.what(), kUsageMessageBytes) + " (see --help)");
        return Status(ExitStatus::kBadInput);
    }
    return std::nullopt;
}

// Writes text to the --output file, or else to standard output.
void WriteResult(const CommandLine& line, std::string_view text) {
    // The presence of the option decides, not the text of the path.
    if (line.output->count() > 0) {
        WriteFileAtomically(line.outputPath, text);
    } else {
        WriteStandardOutput(text);
    }
}

// Answers the requests that write no menu (help, version, the template list, menu data) and
// returns their exit status; nullopt when a menu is asked for.
std::optional<int> RunNonMenuRequest(const CLI::App& app, const CommandLine& line) {
    // The order of these tests is the order of precedence: help wins over version, and both win
    // over whatever else is on the line. Neither reads a project, so they work when the project
    // file is missing or broken.
    if (line.help) {
        WriteStandardOutput(app.help());
        return Status(ExitStatus::kSuccess);
    }
    if (line.version) {
        WriteStandardOutput(std::string(kProgram) + " " + LARKSPAN_VERSION + "\n");
        return Status(ExitStatus::kSuccess);
    }
    if (line.listTemplates) {
        WriteStandardOutput(ListTemplates());
        return Status(ExitStatus::kSuccess);
    }
    if (line.templateOption->count() > 0) {
        ParseTemplate(line.templateName); // a bad name is reported before the project is read
    }
    if (line.exchange.requested()) {
        std::vector<std::string> warnings;
        // An empty path stands for no project. Warnings are printed before the data is written,
        // and they do not change the exit status.
        const std::string data =
            line.exchange.Run(line.project->count() > 0 ? line.projectPath : "", warnings);
        for (const std::string& warning : warnings) {
            Report("warning: " + warning);
        }
        WriteResult(line, data);
        return Status(ExitStatus::kSuccess);
    }
    if (line.listMenus) {
        std::string listing;
        // Loads the project in full, not with LoadProjectForGenerating, because only the names of
        // the menus are wanted and no items are generated.
        for (const std::string& name : MenuNames(LoadProject(line.projectPath))) {
            listing += name + "\n";
        }
        WriteStandardOutput(listing);
        return Status(ExitStatus::kSuccess);
    }
    return std::nullopt;
}

// Reports the warnings of --check and --strict; true when --strict is to stop the output.
bool ReportWarnings(const CommandLine& line, const MenuTemplate& which, const Project& data,
                    MenuItems items, const std::vector<std::string>& pageWarnings) {
    // Both groups of warnings are printed in any case; only --strict turns them into a stop. Two
    // warnings under --check give false and the output follows, while the same two under --strict
    // give true and the caller returns kWarnings.
    const auto warnings = CheckMenu(which, items, SettingsFor(data, which));
    for (const CheckWarning& warning : warnings) {
        Report("warning: " + warning.message);
    }
    for (const std::string& warning : pageWarnings) {
        Report("warning: " + warning);
    }
    return line.strict && !(warnings.empty() && pageWarnings.empty());
}

// Generates the menu the command line asks for from the project and writes the chosen part,
// or injects it into the site's pages.
int GenerateMenu(const CommandLine& line) {
    // Parsed ahead of the listings and the project, so a bad part name is noticed before any file
    // is read.
    const Part chosenPart = ParsePart(line.partName);
    if (line.listFields) {
        WriteStandardOutput(ListFields(ParseTemplate(line.templateName)));
        return Status(ExitStatus::kSuccess);
    }
    if (line.listThemes) {
        WriteStandardOutput(ListThemes(ParseTemplate(line.templateName)));
        return Status(ExitStatus::kSuccess);
    }
    // A project file's item texts stay in its text: a heap block per caption and link
    // would cost a large menu more than generating it.
    std::optional<ProjectForGenerating> loaded;
    if (line.project->count() > 0) {
        loaded.emplace(LoadProjectForGenerating(line.projectPath));
    }
    // Only the project member is moved out. loaded itself has to live until the output is written,
    // because items is taken from it on the next line and its texts stay there. Without a project,
    // items is made from data.items instead.
    Project data = loaded ? std::move(loaded->project) : DefaultProject();
    MenuItems items = loaded ? loaded->items() : MenuItems(data.items);
    std::string source = line.projectPath;
    // Asking for the main menu by name is the same as not giving --menu.
    if (!line.menuName.empty() && line.menuName != kMainMenuName) {
        // The named menu alone, as if it were the project's own.
        if (loaded) {
            // MenuProject receives data and not items, so the main menu's items are copied in
            // first. A menu with "itemsFrom": "main" would otherwise have nothing to take them
            // from.
            data.items = ToMenuItemList(items);
        }
        data = MenuProject(data, line.menuName);
        // Made anew because data was just replaced; the earlier items belong to the main menu.
        items = MenuItems(data.items);
        source += ": menu " + Quoted(line.menuName);
    }
    // Chosen after the switch to a named menu, so that without TEMPLATE on the command line the
    // template of that menu is used and not the main one's.
    const MenuTemplate& which = ChosenTemplate(line.templateName, data, line.projectPath);
    // Applied in the order given, so the later of two settings for a field stands. A colour set
    // after theme=NAME is kept, while one set before it is overwritten by the theme.
    for (const auto& assignment : line.assignments) {
        ApplySetting(data, which, assignment);
    }
    // Comes after the assignments, so it judges the values that will really be used, with project
    // and --set combined.
    if (loaded) {
        RequireValidSettings(data, which, source);
    }
    if (line.site.injecting()) {
        // RunInjection is handed data alone, so the items have to be in it.
        if (loaded) {
            data.items = ToMenuItemList(items);
        }
        // Pages may hold markers for any of these menus, so each is checked with its own template
        // before RunInjection starts. The menu's name goes into the source text, so that an error
        // tells which one is at fault.
        for (const NamedMenu& named : data.menus) {
            RequireValidSettings(MenuProject(data, named.name), *FindTemplate(named.templateId),
                                 line.projectPath + ": menu " + Quoted(named.name));
        }
        return RunInjection(line.site, data, which, line.projectPath, line.check, line.strict);
    }
    // Runs before the check and the generation, which both work from the same data. Its warnings
    // count for --strict like the menu's own, but are printed only under --check or --strict.
    const auto pageWarnings = ApplyCurrentPage(line.site, data, items, which);
    if ((line.check || line.strict) && ReportWarnings(line, which, data, items, pageWarnings)) {
        return Status(ExitStatus::kWarnings);
    }
    // Written straight from the generator's buffer: a copy of a large page costs as much as
    // writing it.
    const Lines part = GeneratePart(data, items, which, chosenPart);
    WriteResult(line, part.text());
    return Status(ExitStatus::kSuccess);
}

// Runs request, reporting any error it throws and returning that error's exit status.
int WithErrorsReported(const std::function<int()>& request) {
    try {
        return request();
    } catch (const ImportErrors& errors) {
        for (const std::string& problem : errors.problems()) {
            Report(problem);
        }
        return Status(errors.status());
    } catch (const Error& error) {
        Report(error.what());
        return Status(error.status());
    } catch (const FileWriteError& error) {
        Report(error.what());
        return Status(ExitStatus::kIoFailure);
    } catch (const std::exception& error) {
        Report(error.what());
        return Status(ExitStatus::kIoFailure);
    }
}

} // namespace

// The three Add functions depend on this order, as each uses option pointers stored by the ones
// before it. They also bind the parser to the fields of line, so line must stay in place until
// parsing is done.
int RunCommand(int argc, const char* const* argv) {
    CLI::App app{"Writes the head code, the body code or the whole page of a navigation menu.",
                 kProgram};
    app.footer(TemplateListing() + kFooter);
    CommandLine line;
    AddGeneratingOptions(app, line);
    AddListingFlags(app, line);
    AddExchangeAndSiteOptions(app, line);
    // Parse reports its own errors, so it can stay outside WithErrorsReported.
    if (const std::optional<int> refused = Parse(app, line, argc, argv)) {
        return *refused;
    }
    // Covers writing the help and version texts too, so a failed write of either is reported and
    // changes the exit status.
    return WithErrorsReported([&] {
        if (const std::optional<int> status = RunNonMenuRequest(app, line)) {
            return *status;
        }
        return GenerateMenu(line);
    });
}

} // namespace larkspan::cli
