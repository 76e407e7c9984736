#include "cli/command.h"

#include "cli/menu_exchange_options.h"
#include "cli/site_options.h"
#include "cli/template_options.h"
#include "exchange/imported_menu.h"
#include "generator/page_checks.h"
#include "generator/page_file.h"
#include "generator/template_registry.h"
#include "larkspan_version.h"
#include "model/error.h"
#include "project/project_file.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace larkspan::cli {

namespace {

constexpr const char* kProgram = "larkspan-gen";

// A usage message quotes the arguments it could not use; an argument of any length keeps it
// one readable line.
constexpr std::size_t kUsageMessageBytes = 400;

constexpr const char* kFooter =
    R"(Project file (UTF-8 JSON, as the window saves it; every key optional):
  {"format": 1, "template": TEMPLATE,
   "items": [{"caption": "Home", "link": "/"}, {"caption": "Sub", "link": "/s", "level": 1}],
   "site": {"folder": "www", "baseUrl": "https://example.org"},
   TEMPLATE: {FIELD: VALUE, ...}, ...}
  "format" is 1, or 2 with "site" (newer files are refused; files without it are read as 1).
  "site" holds the pages' folder relative to the project file and the published site's
  scheme and host (both may be empty). "template" is the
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
names, colours, CSS values and language tags: a bad one is an error.
With --check, a warning line goes to standard error for each value the browser would not
take as the template means it, by the template's own rules (for verbatim texts: a link that
runs script once its character references are decoded, a quote in a link a script reads,
"</style" in a setting, a colour that is none...), for each pair of colours below WCAG 2's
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
and <!-- /larkspan:body -->, keeping everything else byte for byte. Every page is checked
first: any fault is listed as FILE:LINE: ... and no page is written. Unchanged pages are not
written; --dry-run lists the pages that would change instead.

Exit status: 0 success; 1 a file or stream could not be read or written;
2 bad usage or bad input (option, template, part, field, value, item, JSON or a page's
markers); 3 --strict found risky values; 4 --dry-run found pages that would change.)";

void Report(const std::string& message) {
    const std::string line = std::string(kProgram) + ": " + OneLine(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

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
        if (c.maxDepth > 0) {
            listing += ", items nested " + std::to_string(c.maxDepth) + " level" +
                       (c.maxDepth > 1 ? "s" : "") + " deep";
        }
        if (c.marksCurrentItem) {
            listing += ", marks the selected item";
        }
        listing += ".\n";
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

} // namespace

int RunCommand(int argc, const char* const* argv) {
    CLI::App app{"Writes the head code, the body code or the whole page of a navigation menu.",
                 kProgram};
    app.footer(TemplateListing() + kFooter);

    std::string templateName;
    std::string projectPath;
    std::vector<std::string> assignments;
    std::string partName = "page";
    std::string outputPath;
    bool listFields = false;
    bool listTemplates = false;
    bool listThemes = false;
    bool check = false;
    bool strict = false;
    bool help = false;
    bool version = false;

    // Help and version are ordinary flags, so that a mistake elsewhere on the line is reported,
    // not hidden, and a failed write of their text is reported too.
    app.set_help_flag();
    app.add_flag("-h,--help", help, "print this help and nothing else");
    app.add_flag("--version", version, "print the version and exit");
    auto* templateOption = app.add_option(
        "TEMPLATE", templateName,
        TemplateIds() + "; with --project it defaults to the project's \"template\"");
    auto* project = app.add_option("--project", projectPath,
                                   "read items and fields from this JSON file, \"-\" for "
                                   "standard input")
                        ->type_name("FILE");
    auto* set = app.add_option("--set", assignments, "set one field of the template (repeatable)")
                    ->type_name("FIELD=VALUE")
                    ->allow_extra_args(false);
    auto* part = app.add_option("--part", partName, "the text to write (default page)")
                     ->type_name("head|body|page");
    auto* output =
        app.add_option("--output", outputPath, "write to this file instead of standard output")
            ->type_name("FILE");
    auto* checkFlag = app.add_flag("--check", check,
                                   "also print a warning on standard error for each value the "
                                   "browser would not take as plain text");
    auto* strictFlag = app.add_flag("--strict", strict,
                                    "check, and when there are warnings write nothing and exit "
                                    "with 3");
    auto* listFieldsFlag =
        app.add_flag("--list-fields", listFields,
                     "print FIELD=DEFAULT for each field of the template, and nothing else")
            ->excludes(project)
            ->excludes(set)
            ->excludes(part)
            ->excludes(output)
            ->excludes(checkFlag)
            ->excludes(strictFlag);
    auto* listThemesFlag =
        app.add_flag("--list-themes", listThemes,
                     "print the name of each theme of the template (for --set theme=NAME), one a "
                     "line, and nothing else")
            ->excludes(project)
            ->excludes(set)
            ->excludes(part)
            ->excludes(output)
            ->excludes(checkFlag)
            ->excludes(strictFlag)
            ->excludes(listFieldsFlag);
    auto* listTemplatesFlag =
        app.add_flag("--list-templates", listTemplates,
                     "print the id of each template, one a line, and nothing else")
            ->excludes(templateOption)
            ->excludes(listThemesFlag)
            ->excludes(project)
            ->excludes(set)
            ->excludes(part)
            ->excludes(output)
            ->excludes(checkFlag)
            ->excludes(strictFlag);
    MenuExchangeOptions exchange;
    exchange.AddTo(app, {templateOption, set, part, checkFlag, strictFlag, listFieldsFlag,
                         listThemesFlag, listTemplatesFlag});
    SiteOptions site;
    AddSiteOptions(app, site, project, {listFieldsFlag, listThemesFlag, listTemplatesFlag},
                   {part, output});
    // Importing or exporting menu data generates no menu, so no page is injected or marked.
    for (const char* siteOption : {"--current", "--inject", "--site-root", "--dry-run"}) {
        for (const char* exchangeOption : {"--import", "--export"}) {
            app.get_option(siteOption)->excludes(app.get_option(exchangeOption));
        }
    }

    try {
        app.parse(argc, argv);
        if (!help && !version && !listTemplates && !exchange.requested() &&
            templateOption->count() == 0 && (project->count() == 0 || listFields || listThemes)) {
            throw CLI::RequiredError("TEMPLATE");
        }
    } catch (const CLI::ParseError& error) {
        Report(Excerpt(error.what(), kUsageMessageBytes) + " (see --help)");
        return static_cast<int>(ExitStatus::kBadInput);
    }

    try {
        if (help) {
            WriteStandardOutput(app.help());
            return static_cast<int>(ExitStatus::kSuccess);
        }
        if (version) {
            WriteStandardOutput(std::string(kProgram) + " " + LARKSPAN_VERSION + "\n");
            return static_cast<int>(ExitStatus::kSuccess);
        }
        if (listTemplates) {
            WriteStandardOutput(ListTemplates());
            return static_cast<int>(ExitStatus::kSuccess);
        }
        if (templateOption->count() > 0) {
            ParseTemplate(templateName); // a bad name is reported before the project is read
        }
        if (exchange.requested()) {
            std::vector<std::string> warnings;
            const std::string data =
                exchange.Run(project->count() > 0 ? projectPath : "", warnings);
            for (const std::string& warning : warnings) {
                Report("warning: " + warning);
            }
            if (output->count() > 0) {
                WriteFileAtomically(outputPath, data);
            } else {
                WriteStandardOutput(data);
            }
            return static_cast<int>(ExitStatus::kSuccess);
        }
        const Part chosenPart = ParsePart(partName);
        if (listFields) {
            WriteStandardOutput(ListFields(ParseTemplate(templateName)));
            return static_cast<int>(ExitStatus::kSuccess);
        }
        if (listThemes) {
            WriteStandardOutput(ListThemes(ParseTemplate(templateName)));
            return static_cast<int>(ExitStatus::kSuccess);
        }
        // A project file's item texts stay in its text: a heap block per caption and link
        // would cost a large menu more than generating it.
        std::optional<ProjectForGenerating> loaded;
        if (project->count() > 0) {
            loaded.emplace(LoadProjectForGenerating(projectPath));
        }
        Project data = loaded ? std::move(loaded->project) : DefaultProject();
        const MenuItems items = loaded ? loaded->items() : MenuItems(data.items);
        const MenuTemplate& which = ChosenTemplate(templateName, data, projectPath);
        for (const auto& assignment : assignments) {
            ApplySetting(data, which, assignment);
        }
        if (loaded) {
            RequireValidSettings(data, which, projectPath);
        }
        if (site.injecting()) {
            if (loaded) {
                data.items = ToMenuItemList(items);
            }
            return RunInjection(site, data, which, projectPath, check, strict);
        }
        const auto pageWarnings = ApplyCurrentPage(site, data, items, which);
        if (check || strict) {
            const auto warnings = CheckMenu(which, items, SettingsFor(data, which));
            for (const CheckWarning& warning : warnings) {
                Report("warning: " + warning.message);
            }
            for (const std::string& warning : pageWarnings) {
                Report("warning: " + warning);
            }
            if (strict && !(warnings.empty() && pageWarnings.empty())) {
                return static_cast<int>(ExitStatus::kWarnings);
            }
        }
        // Written straight from the generator's buffer: a copy of a large page costs as much as
        // writing it.
        const Lines part = GeneratePart(data, items, which, chosenPart);
        const std::string_view text = part.text();
        if (output->count() > 0) {
            WriteFileAtomically(outputPath, text);
        } else {
            WriteStandardOutput(text);
        }
        return static_cast<int>(ExitStatus::kSuccess);
    } catch (const ImportErrors& errors) {
        for (const std::string& problem : errors.problems()) {
            Report(problem);
        }
        return static_cast<int>(errors.status());
    } catch (const Error& error) {
        Report(error.what());
        return static_cast<int>(error.status());
    } catch (const FileWriteError& error) {
        Report(error.what());
        return static_cast<int>(ExitStatus::kIoFailure);
    } catch (const std::exception& error) {
        Report(error.what());
        return static_cast<int>(ExitStatus::kIoFailure);
    }
}

} // namespace larkspan::cli
