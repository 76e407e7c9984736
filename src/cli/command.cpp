#include "cli/command.h"

#include "cli/template_options.h"
#include "generator/page_file.h"
#include "generator/template_registry.h"
#include "model/error.h"
#include "project/project_file.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace larkspan::cli {

namespace {

constexpr const char* kProgram = "larkspan-gen";

constexpr const char* kFooter =
    R"(Project file (UTF-8 JSON; every key optional):
  {"items": [{"caption": "Home", "link": "/"}, ...],
   TEMPLATE: {FIELD: VALUE, ...}, ...}
  Each item needs "caption" and "link", both strings, and may have "level": 1 nests it
  in the nearest level-0 item above it (templates with submenus). Field values are strings,
  selectedItem a JSON integer. Sections of every template are checked, whichever
  template is generated. Without --project the items are one item "Home" linking to "/"
  and every field has its default (see --list-fields).

--set FIELD=VALUE overrides a field of the chosen template after the project is read; it
  splits at the first "=" and VALUE may be empty. selectedItem (1-based, 0 = none) takes
  an optional "-" and decimal digits only, in the signed 32-bit range: no blanks, no "+",
  no point or exponent.

No text may hold a line break (CR or LF) or NUL. horizontal, vertical and combobox
write every text verbatim. navbar, dropdown and jumpmenu write captions, links and labels
HTML-escaped and a javascript:, data: or vbscript: link as "#"; their class names, CSS
values and language tags are checked, and a bad one is an error.
The output is the chosen part's lines, each ended by CR LF, bytes unchanged.
--output writes the file whole or not at all ("-" is a file name there).

Exit status: 0 success; 1 a file or stream could not be read or written;
2 bad usage or bad input (template, part, field, value, item or JSON).)";

void Report(const std::string& message) {
    const std::string line = std::string(kProgram) + ": " + OneLine(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void WriteStandardOutput(const std::string& text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) != 0 || !written) {
        throw Error(ExitStatus::kIoFailure, "cannot write to standard output");
    }
}

// "Templates: id (Title), ..." for the help text.
std::string TemplateListing() {
    std::string listing = "Templates:";
    const auto& templates = Templates();
    for (std::size_t i = 0; i < templates.size(); ++i) {
        listing += i == 0 ? " " : ", ";
        listing += templates[i].id() + " (" + templates[i].title() + ")";
    }
    return listing + ".\n\n";
}

std::string TemplateIds() {
    std::string ids;
    for (const MenuTemplate& menuTemplate : Templates()) {
        ids += (ids.empty() ? "" : ", ") + menuTemplate.id();
    }
    return ids;
}

} // namespace

int RunCommand(int argc, const char* const* argv) {
    CLI::App app{"Writes the head code, the body code or the whole XHTML or HTML5 page of a "
                 "navigation menu.",
                 kProgram};
    app.footer(TemplateListing() + kFooter);

    std::string templateName;
    std::string projectPath;
    std::vector<std::string> assignments;
    std::string partName = "page";
    std::string outputPath;
    bool listFields = false;
    bool listTemplates = false;

    auto* templateOption = app.add_option("TEMPLATE", templateName, TemplateIds());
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
    app.add_flag("--list-fields", listFields,
                 "print FIELD=DEFAULT for each field of the template, and nothing else")
        ->excludes(project)
        ->excludes(set)
        ->excludes(part)
        ->excludes(output);
    app.add_flag("--list-templates", listTemplates,
                 "print the id of each template, one a line, and nothing else")
        ->excludes(templateOption)
        ->excludes(project)
        ->excludes(set)
        ->excludes(part)
        ->excludes(output);

    try {
        app.parse(argc, argv);
        if (!listTemplates && templateOption->count() == 0) {
            throw CLI::RequiredError("TEMPLATE");
        }
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) { // --help
            return app.exit(error);
        }
        Report(std::string(error.what()) + " (see --help)");
        return static_cast<int>(ExitStatus::kBadInput);
    }

    try {
        if (listTemplates) {
            WriteStandardOutput(ListTemplates());
            return static_cast<int>(ExitStatus::kSuccess);
        }
        const MenuTemplate& which = ParseTemplate(templateName);
        const Part chosenPart = ParsePart(partName);
        if (listFields) {
            WriteStandardOutput(ListFields(which));
            return static_cast<int>(ExitStatus::kSuccess);
        }
        Project data = project->count() == 0 ? DefaultProject() : LoadProject(projectPath);
        for (const auto& assignment : assignments) {
            ApplySetting(data, which, assignment);
        }
        const std::string text = LinesToText(GeneratePart(data, which, chosenPart));
        if (output->count() > 0) {
            WriteFileAtomically(outputPath, text);
        } else {
            WriteStandardOutput(text);
        }
        return static_cast<int>(ExitStatus::kSuccess);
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
