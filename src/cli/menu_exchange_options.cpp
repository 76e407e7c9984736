#include "cli/menu_exchange_options.h"

#include "exchange/menu_exchange.h"
#include "generator/page_checks.h"
#include "generator/template_registry.h"
#include "project/project_file.h"

namespace larkspan::cli {

namespace {

[[noreturn]] void BadInput(const std::string& message) {
    throw Error(ExitStatus::kBadInput, message);
}

MenuFormat ParseFormat(const std::string& name, const std::string& option, bool exportOnly) {
    const auto format = FindMenuFormat(name);
    if (!format || (exportOnly && *format == MenuFormat::kHtml)) {
        BadInput("unknown " + option + " format " + Quoted(name) + ": choose " +
                 (exportOnly ? "json, hugo, jekyll or csv" : "html, csv, json, hugo or jekyll"));
    }
    return *format;
}

} // namespace

void MenuExchangeOptions::AddTo(CLI::App& app, const std::vector<CLI::Option*>& others) {
    import_ = app.add_option("--import", importPath_,
                             "read the menu of an HTML page (its first nav), a CSV file "
                             "(caption,link[,level]) or exported menu data, and write a project "
                             "holding its items (\"-\" reads standard input)")
                  ->type_name("FILE");
    app.add_option("--import-id", importId_,
                   "with --import of a page: take the lists of the element with this id "
                   "instead of the first nav")
        ->type_name("ID")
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
        if (csv.delimiter == 0) {
            BadInput("unknown --csv-delimiter " + Quoted(csvDelimiter_) +
                     ": choose comma, semicolon or tab");
        }
    }

    Project project = projectPath.empty() ? DefaultProject() : LoadProject(projectPath);
    if (import_->count() > 0) {
        const std::string text = ReadMenuData(importPath_);
        const std::string source = importPath_ == "-" ? "<stdin>" : importPath_;
        const MenuFormat format = importFormat.value_or(GuessMenuFormat(importPath_, text));
        if (!importId_.empty() && format != MenuFormat::kHtml) {
            BadInput("--import-id picks an element of an HTML page, and " + Quoted(source) +
                     " is read as " + std::string(MenuFormatName(format)));
        }
        ImportedMenu menu = ImportMenu(text, format, importId_, source, csv);
        warnings = std::move(menu.warnings);
        project.items = MenuItemList(std::move(menu.items));
        // The project's template (the default one without --project) decides whether a
        // caption's markup lands in the page as it is.
        const MenuTemplate* chosen = FindTemplate(project.templateId);
        for (CheckWarning& warning : CaptionMarkupWarnings(
                 chosen != nullptr ? *chosen : Templates().front(), MenuItems(project.items))) {
            warnings.push_back(std::move(warning.message));
        }
    }
    if (exportFormat) {
        return ExportMenu(project.items.items(), *exportFormat, csv);
    }
    return ProjectToJson(project);
}

} // namespace larkspan::cli
