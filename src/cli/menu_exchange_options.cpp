/*
 * Adds the menu import and export options to the command line and carries out the request they
 * describe. AddTo must run before the command line is parsed, and requested() and Run() after it,
 * since the option pointers are null until AddTo sets them. Run checks the option values, loads or
 * creates a project, and replaces its items when --import is given. It returns menu data with
 * --export, otherwise the whole project as JSON.
 */
#include "cli/menu_exchange_options.h"

#include "exchange/html_menu_reader.h"
#include "exchange/html_selector.h"
#include "exchange/menu_exchange.h"
#include "generator/page_checks.h"
#include "generator/template_registry.h"
#include "project/project_file.h"

#include <filesystem>
#include <system_error>

namespace larkspan::cli {

namespace {

[[noreturn]] void BadInput(const std::string& message) {
    throw Error(ExitStatus::kBadInput, message);
}

// exportOnly rules out HTML, which can be read but not written.
MenuFormat ParseFormat(const std::string& name, const std::string& option, bool exportOnly) {
    const auto format = FindMenuFormat(name);
    if (!format || (exportOnly && *format == MenuFormat::kHtml)) {
        BadInput("unknown " + option + " format " + Quoted(name) + ": choose " +
                 (exportOnly ? "json, hugo, jekyll or csv" : "html, csv, json, hugo or jekyll"));
    }
    return *format;
}

// Where the imported page lives in the project's site: its path below the site folder when the
// project has one and the page is inside it, else the root.
PageAddress PlaceInSite(const std::string& pagePath, const Project& project,
                        const std::string& projectPath) {
    namespace fs = std::filesystem;
    PageAddress page;
    // Standard input has no place on disk, and without a project file there is no directory to
    // find the site folder from, so these cases keep the root.
    if (pagePath == "-" || projectPath.empty() || projectPath == "-" ||
        project.site.folder.empty()) {
        return page;
    }
    std::error_code error;
    // The folder is taken from the project file's directory, though an absolute site.folder
    // replaces that directory when joined. Both paths are made canonical because
    // lexically_relative compares components without looking at the disk, so a symlink or ".."
    // would mislead it.
    const fs::path root = fs::weakly_canonical(
        fs::absolute(fs::path(projectPath).parent_path() / project.site.folder, error), error);
    const fs::path file = fs::weakly_canonical(fs::absolute(pagePath, error), error);
    if (error) {
        return page;
    }
    const fs::path relative = file.lexically_relative(root);
    // A first component of ".." means the page lies outside the site folder. With root /w/site,
    // the page /w/site/services/a.html gives services/a.html and so the path /services/a.html,
    // while /w/a.html gives ../a.html and keeps the root.
    if (relative.empty() || *relative.begin() == "..") {
        return page;
    }
    page.path = "/" + relative.generic_string();
    return page;
}

} // namespace

// The parser keeps references to the members passed here, so this object must stay alive and in
// place until parsing is done.
void MenuExchangeOptions::AddTo(CLI::App& app, const std::vector<CLI::Option*>& others) {
    import_ = app.add_option("--import", importPath_,
                             "read the menu of an HTML page (its first nav), a CSV file "
                             "(caption,link[,level]) or exported menu data, and write a project "
                             "holding its items (\"-\" reads standard input)")
                  ->type_name("FILE");
    CLI::Option* importId =
        app.add_option("--import-id", importId_,
                       "with --import of a page: take the menu from the element with this id "
                       "instead of the first nav")
            ->type_name("ID")
            ->needs(import_);
    app.add_option("--import-selector", importSelector_,
                   "with --import of a page: take the menu from the first element holding links "
                   "that this selector matches (tag, #id, .class, descendant: \"div.sidebar\")")
        ->type_name("CSS")
        ->needs(import_)
        ->excludes(importId);
    app.add_option("--import-base", importBase_,
                   "with --import of a page: where the page lives in the site (\"services/\", "
                   "or its full address); its relative links are resolved against it (default: "
                   "its place below the --project's site folder, else the site root)")
        ->type_name("PATH")
        ->needs(import_);
    app.add_option("--import-format", importFormat_,
                   "with --import: the file's format, when its name does not tell it")
        ->type_name("html|csv|json|hugo|jekyll")
        ->needs(import_);
    export_ = app.add_option("--export", exportFormat_,
                             "write the items (of --project, or of --import) as menu data: a "
                             "JSON tree, a Hugo site configuration's [[menus.main]] entries, "
                             "Jekyll's _data/navigation.yml or CSV")
                  ->type_name("json|hugo|jekyll|csv");
    // The two CSV options have no needs(), because either --import or --export will do for them;
    // Run checks that instead.
    CLI::Option* delimiter = csvDelimiterOption_ =
        app.add_option("--csv-delimiter", csvDelimiter_,
                       "with --import or --export of CSV: the column separator (comma, semicolon "
                       "or tab); without it an import finds it in the first rows")
            ->type_name("comma|semicolon|tab");
    CLI::Option* raw = csvRawOption_ =
        app.add_flag("--csv-raw", csvRaw_,
                     "with --import or --export of CSV: cells as they are, without "
                     "the ' written before a cell starting with = + - @ (which "
                     "keeps spreadsheets from running it as a formula) or taken "
                     "away on reading");
    for (CLI::Option* other : others) {
        import_->excludes(other);
        export_->excludes(other);
        delimiter->excludes(other);
        raw->excludes(other);
    }
}

// A CSV option on its own counts too, so that it reaches Run and gets a message there.
bool MenuExchangeOptions::requested() const {
    return import_->count() > 0 || export_->count() > 0 || csvDelimiterOption_->count() > 0 ||
           csvRawOption_->count() > 0;
}

std::string MenuExchangeOptions::Run(const std::string& projectPath,
                                     std::vector<std::string>& warnings) const {
    if (import_->count() == 0 && export_->count() == 0) {
        BadInput("--csv-delimiter and --csv-raw go with --import or --export");
    }
    // Both formats are checked before any file is read.
    std::optional<MenuFormat> exportFormat;
    if (export_->count() > 0) {
        exportFormat = ParseFormat(exportFormat_, "--export", true);
    }
    std::optional<MenuFormat> importFormat;
    if (import_->count() > 0 && !importFormat_.empty()) {
        importFormat = ParseFormat(importFormat_, "--import-format", false);
    }
    CsvOptions csv;
    csv.guardFormulas = !csvRaw_;
    if (!csvDelimiter_.empty()) {
        csv.delimiter = CsvDelimiterNamed(csvDelimiter_);
        // Zero marks a name that is not known; without the option csv.delimiter keeps its default.
        if (csv.delimiter == 0) {
            BadInput("unknown --csv-delimiter " + Quoted(csvDelimiter_) +
                     ": choose comma, semicolon or tab");
        }
    }

    // So are the page's options.
    PageAddress page;
    if (!importBase_.empty()) {
        page = ParsePageAddress(importBase_);
    }
    if (!importSelector_.empty()) {
        // Built only for the check its constructor makes; the reader gets the selector as text
        // later.
        HtmlSelector{importSelector_};
    }

    Project project = projectPath.empty() ? DefaultProject() : LoadProject(projectPath);
    if (import_->count() > 0) {
        const std::string text = ReadMenuData(importPath_);
        const std::string source = importPath_ == "-" ? "<stdin>" : importPath_;
        const MenuFormat format = importFormat.value_or(GuessMenuFormat(importPath_, text));
        // These options fit only HTML, but the format may have been guessed from the path and the
        // text, so this test has to wait until the data is read.
        for (const auto& [option, value] : {std::pair{"--import-id", &importId_},
                                            std::pair{"--import-selector", &importSelector_},
                                            std::pair{"--import-base", &importBase_}}) {
            if (!value->empty() && format != MenuFormat::kHtml) {
                BadInput(std::string(option) + " is for an HTML page, and " + Quoted(source) +
                         " is read as " + std::string(MenuFormatName(format)));
            }
        }
        ImportedMenu menu;
        if (format == MenuFormat::kHtml) {
            // Needs the loaded project for its site folder; an address given with --import-base
            // takes precedence.
            if (importBase_.empty()) {
                page = PlaceInSite(importPath_, project, projectPath);
            }
            const HtmlImportOptions options{importId_, importSelector_, page};
            menu = ReadHtmlMenu(text, options, source);
        } else {
            menu = ImportMenu(text, format, importId_, source, csv);
        }
        warnings = std::move(menu.warnings);
        // Only the items are replaced; the rest of the project stays as loaded.
        project.items = MenuItemList(std::move(menu.items));
        // The project's template (the default one without --project) decides whether a
        // caption's markup lands in the page as it is.
        const MenuTemplate* chosen = FindTemplate(project.templateId);
        // An id that FindTemplate does not find falls back to the first registered template. The
        // check looks at the new items, so it has to follow their assignment.
        for (CheckWarning& warning : CaptionMarkupWarnings(
                 chosen != nullptr ? *chosen : Templates().front(), MenuItems(project.items))) {
            warnings.push_back(std::move(warning.message));
        }
    }
    // With both --import and --export, only the imported items are written, not the project around
    // them.
    if (exportFormat) {
        return ExportMenu(project.items.items(), *exportFormat, csv);
    }
    return ProjectToJson(project);
}

} // namespace larkspan::cli
