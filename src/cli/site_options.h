#pragma once

// larkspan-gen's site options: --current marks the item that links to a page, --inject puts the
// menu into a site's pages between their markers.

#include "generator/menu_template.h"
#include "model/menu_items.h"
#include "model/project.h"

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace larkspan::cli {

struct SiteOptions {
    std::string currentPage;
    std::vector<std::string> injectPages;
    std::string siteRoot;
    bool dryRun = false;
    bool requireMarkers = false;

    bool injecting() const { return !injectPages.empty(); }
};

// Declares --current, --inject, --site-root, --dry-run and --require-markers, bound to options.
// project is
// --project, which --inject needs; none of them goes with an option of excludedByAll, and
// --inject not with one of excludedByInjection.
void AddSiteOptions(CLI::App& app, SiteOptions& options, CLI::Option* project,
                    const std::vector<CLI::Option*>& excludedByAll,
                    const std::vector<CLI::Option*>& excludedByInjection);

// With --current, sets the template's selected item to the first of items linking to the page,
// unless the project or --set chose one already. Returns the warnings --check prints: no item links
// to the page, or the template marks no current item. Throws Error (kBadInput) for a bad page
// address or baseUrl.
std::vector<std::string> ApplyCurrentPage(const SiteOptions& options, Project& project,
                                          MenuItems items, const MenuTemplate& menuTemplate);

// --inject: checks every page, then writes those whose menu changes (or with --dry-run lists
// them). A page without markers is skipped with a line on standard error, unless
// --require-markers makes it a problem. Returns the exit status; throws Error and FileWriteError as
// the rest of the command.
int RunInjection(const SiteOptions& options, const Project& project,
                 const MenuTemplate& menuTemplate, const std::string& projectPath, bool check,
                 bool strict);

} // namespace larkspan::cli
