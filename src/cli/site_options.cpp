/*
 * Declares the site options on the command line parser and carries them out. AddSiteOptions binds
 * the parsed values to a SiteOptions and settles which options need or exclude one another.
 * ApplyCurrentPage turns --current into an item number in the project's stored template values.
 * RunInjection takes the other route: it plans all the pages first, reports problems and warnings
 * on standard error, and only then lists or writes pages, naming the changed ones on standard
 * output.
 */
#include "cli/site_options.h"

#include "generator/page_checks.h"
#include "generator/template_registry.h"
#include "model/error.h"
#include "site/site_address.h"
#include "site/site_injection.h"

#include <cstdio>
#include <filesystem>

namespace larkspan::cli {

namespace {

// Flushes after each line. A failed write to standard output throws, since the list of pages is
// the result of the run and must not end early unnoticed; a failure on standard error is dropped.
void PrintLine(std::FILE* stream, const std::string& text) {
    const std::string line = OneLine(text) + "\n";
    if (std::fwrite(line.data(), 1, line.size(), stream) != line.size() ||
        std::fflush(stream) != 0) {
        if (stream == stdout) {
            throw Error(ExitStatus::kIoFailure, "cannot write to standard output");
        }
    }
}

void Warn(const std::string& message) {
    PrintLine(stderr, "larkspan-gen: warning: " + message);
}

// --site-root, else the project's site folder (relative to the project file), else the project
// file's folder.
std::string SiteRoot(const SiteOptions& options, const Project& project,
                     const std::string& projectPath) {
    if (!options.siteRoot.empty()) {
        return options.siteRoot;
    }
    namespace fs = std::filesystem;
    // With "-" there is no project file to start from, so the working folder is used.
    // "menus/site.json" with site folder "public" gives "menus/public"; an absolute site folder
    // replaces the project's folder altogether.
    const fs::path projectFolder =
        projectPath == "-" ? fs::path(".") : fs::path(projectPath).parent_path();
    const fs::path folder = projectFolder / fs::path(project.site.folder);
    // A bare file name such as "site.json" has an empty parent path, so with no site folder set
    // the result is empty and has to be spelled ".".
    return folder.empty() ? std::string(".") : folder.string();
}

// True when the template has a selected item field and its value reads 0, which stands for no
// choice by hand.
bool MarksCurrentItemFromPages(const Project& project, const MenuTemplate& menuTemplate) {
    const auto field = SelectedItemFieldIndex(menuTemplate);
    return field && SelectedItemFromText(SettingsFor(project, menuTemplate)[*field]) == 0;
}

} // namespace

void AddSiteOptions(CLI::App& app, SiteOptions& options, CLI::Option* project,
                    const std::vector<CLI::Option*>& excludedByAll,
                    const std::vector<CLI::Option*>& excludedByInjection) {
    auto* current = app.add_option("--current", options.currentPage,
                                   "mark the item linking to this page of the site as current "
                                   "(e.g. /products/; a selectedItem set wins)")
                        ->type_name("PATH");
    // expected(1, -1) lets a single --inject take one page or more, without an upper limit. It
    // excludes --current because the current item is worked out for each page from that page's own
    // address.
    auto* inject = app.add_option("--inject", options.injectPages,
                                  "put the head and body code for each page's own address "
                                  "between its larkspan markers")
                       ->type_name("PAGE")
                       ->expected(1, -1)
                       ->needs(project)
                       ->excludes(current);
    auto* root = app.add_option("--site-root", options.siteRoot,
                                "the folder of the site's \"/\" (default the project's site "
                                "folder, else the project file's folder)")
                     ->type_name("DIR")
                     ->needs(inject);
    auto* dryRun = app.add_flag("--dry-run", options.dryRun,
                                "with --inject: write nothing, list the pages that would change "
                                "and exit with 4 when any would")
                       ->needs(inject);
    auto* requireMarkers =
        app.add_flag("--require-markers", options.requireMarkers,
                     "with --inject: refuse the run when a page holds no larkspan markers "
                     "(by default such a page is skipped with a line saying so)")
            ->needs(inject);
    // CLI11 records an exclusion on both options, so it is enough to set it from this side. The
    // lists passed in must not contain the options declared here, as an option cannot exclude
    // itself.
    for (CLI::Option* other : excludedByAll) {
        for (CLI::Option* mine : {current, inject, root, dryRun, requireMarkers}) {
            mine->excludes(other);
        }
    }
    for (CLI::Option* other : excludedByInjection) {
        inject->excludes(other);
    }
}

std::vector<std::string> ApplyCurrentPage(const SiteOptions& options, Project& project,
                                          MenuItems items, const MenuTemplate& menuTemplate) {
    if (options.currentPage.empty()) {
        return {};
    }
    // Both are read before the template is looked at, so a bad baseUrl or page address is an error
    // even with a template that marks no current item.
    const SiteOrigin origin(project.site.baseUrl);
    const std::string address = PageAddress(options.currentPage, origin);
    const auto field = SelectedItemFieldIndex(menuTemplate);
    if (!field) {
        return {"--current: template " + menuTemplate.id() + " marks no current item"};
    }
    FieldValues& values = project.settings[menuTemplate.id()];
    // operator[] adds an empty entry for a template without stored values. Filling it with the
    // defaults makes the index below valid; they stay stored even when no item is found to link to
    // the page.
    if (values.size() != menuTemplate.fields().size()) {
        values = menuTemplate.defaults();
    }
    if (SelectedItemFromText(values[*field]) != 0) {
        return {}; // chosen by hand
    }
    const SelectedItemIndex number = CurrentItemNumber(items, address, origin);
    if (number == 0) {
        return {"--current: no item links to " + Quoted(address) + "; no item is marked current"};
    }
    values[*field] = std::to_string(number);
    return {};
}

// The order of the exits matters: problems in the pages come first, then warnings under strict,
// then the dry run, and writing comes last. An earlier exit therefore leaves the pages as they
// were.
int RunInjection(const SiteOptions& options, const Project& project,
                 const MenuTemplate& menuTemplate, const std::string& projectPath, bool check,
                 bool strict) {
    InjectionRules rules;
    rules.requireMarkers = options.requireMarkers;
    const InjectionPlan plan = PlanInjection(project, menuTemplate, options.injectPages,
                                             SiteRoot(options, project, projectPath), rules);
    if (!plan.problems.empty()) {
        for (const std::string& problem : plan.problems) {
            PrintLine(stderr, problem);
        }
        PrintLine(stderr, "larkspan-gen: " + std::to_string(plan.problems.size()) +
                              (plan.problems.size() == 1 ? " problem" : " problems") +
                              " in the pages; no page was written");
        return static_cast<int>(ExitStatus::kBadInput);
    }
    for (const std::string& page : plan.skipped) {
        PrintLine(stderr, "larkspan-gen: " + page +
                              ": skipped, it holds no larkspan markers (--require-markers "
                              "refuses such pages)");
    }
    // check alone prints the warnings and goes on; strict prints the same ones and also stops the
    // run when there are any. Skipped pages, reported above, do not count.
    if (check || strict) {
        std::size_t count = 0;
        for (const CheckWarning& warning :
             CheckMenu(menuTemplate, project.items, SettingsFor(project, menuTemplate))) {
            Warn(warning.message);
            ++count;
        }
        for (const std::string& dead : plan.deadLinks) {
            Warn(dead);
            ++count;
        }
        // Only when the item is to come from each page's address is a page without one worth a
        // warning; an item chosen by hand makes the address irrelevant.
        if (MarksCurrentItemFromPages(project, menuTemplate)) {
            for (const PageUpdate& page : plan.pages) {
                if (page.currentItem == 0) {
                    Warn(page.path + ": no item links to " + Quoted(page.address) +
                         "; no item is marked current");
                    ++count;
                }
            }
        }
        if (strict && count > 0) {
            return static_cast<int>(ExitStatus::kWarnings);
        }
    }
    // Prints the paths in the same form as a real run, and the exit status tells a script whether
    // there was any.
    if (options.dryRun) {
        bool anyChange = false;
        for (const PageUpdate& page : plan.pages) {
            if (page.changed) {
                PrintLine(stdout, page.path);
                anyChange = true;
            }
        }
        return static_cast<int>(anyChange ? ExitStatus::kPagesWouldChange : ExitStatus::kSuccess);
    }
    // done counts from 1, so the first report, with done = 1, reads plan.pages[0]. Unchanged pages
    // pass without a line.
    WriteInjection(plan, [&](std::size_t done, std::size_t) {
        if (plan.pages[done - 1].changed) {
            PrintLine(stdout, plan.pages[done - 1].path);
        }
        return true;
    });
    return static_cast<int>(ExitStatus::kSuccess);
}

} // namespace larkspan::cli
