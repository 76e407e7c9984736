/*
 * Carries menu items between files and the item list. An import picks a path, has ProjectLoader
 * read it while ParseImport() turns the text into items, shows the warnings in MenuImportDialog
 * and hands the items to the ItemsPage last, so that cancelling or failing earlier leaves the list
 * as it was. An export picks a path and a format, fits the file name to the format, then renders
 * and writes the list. Both look first for an answer armed through the static setters.
 */
#include "ui/menu_data_exchange.h"

#include "files/whole_file_writer.h"
#include "generator/page_checks.h"
#include "project/project_file.h"
#include "ui/items_page.h"
#include "ui/menu_import_dialog.h"
#include "ui/message_boxes.h"
#include "ui/next_answer.h"
#include "ui/project_loader.h"
#include "ui/remembered_state.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QStatusBar>
#include <QStringList>
#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <utility>

namespace larkspan::ui {

namespace {

// One slot for the whole process, because setNextImportFile() is static and arms it without an
// exchange object at hand.
NextAnswer<QString>& nextImportFile() {
    static NextAnswer<QString> instance;
    return instance;
}

NextAnswer<std::pair<QString, MenuFormat>>& nextExportFile() {
    static NextAnswer<std::pair<QString, MenuFormat>> instance;
    return instance;
}

// The import filters only narrow what the dialog lists: the reader is chosen from the path and the
// text, never from the filter.
const QString kPageFilter = QStringLiteral("Web pages (*.html *.htm *.xhtml)");
const QString kCsvFilter = QStringLiteral("CSV files (*.csv)");
const QString kProjectFilter = QStringLiteral("Larkspan projects (*.larkspan.json)");
const QString kMenuDataFilter = QStringLiteral("Menu data (*.json *.toml *.yml *.yaml)");
const QString kAnyFilter = QStringLiteral("All files (*)");

// The filter text doubles as the key by which exportMenu() finds the row again, so no two rows may
// share it.
struct ExportChoice {
    MenuFormat format;
    const char* filter;
    const char* suffix;
};

// The first row is the default until another filter is chosen, and the name menus.toml suggested
// in exportMenu() fits it; putting another row first means changing that name too.
constexpr std::array<ExportChoice, 4> kExportChoices{{
    {MenuFormat::kHugo, "Hugo menu, TOML (*.toml)", "toml"},
    {MenuFormat::kJekyll, "Jekyll navigation, YAML (*.yml)", "yml"},
    {MenuFormat::kJson, "JSON menu tree (*.json)", "json"},
    {MenuFormat::kCsv, "CSV: caption, link, level (*.csv)", "csv"},
}};

// The file name for an export of format to path: a name ending in another type's extension
// takes the chosen type's, so that a file's name never belies its contents; a name without an
// extension gets one.
QString ExportPath(const QString& path, MenuFormat format) {
    const ExportChoice* chosen = nullptr;
    for (const ExportChoice& choice : kExportChoices) {
        if (choice.format == format) {
            chosen = &choice;
        }
    }
    if (chosen == nullptr) {
        return path;
    }
    const QFileInfo info(path);
    // Lower case makes MENU.TOML count as toml. The spelling yaml is accepted beside yml, so
    // nav.yaml keeps its name in a Jekyll export.
    const QString suffix = info.suffix().toLower();
    const QString wanted = QLatin1String(chosen->suffix);
    if (suffix == wanted || (wanted == QStringLiteral("yml") && suffix == QStringLiteral("yaml"))) {
        return path;
    }
    // Drops just the last extension: site.menu.toml exported as JSON becomes site.menu.json.
    const QString base = info.completeBaseName();
    const bool otherType =
        suffix == QStringLiteral("yaml") ||
        std::any_of(kExportChoices.begin(), kExportChoices.end(),
                    [&](const ExportChoice& c) { return suffix == QLatin1String(c.suffix); });
    if (!suffix.isEmpty() && !otherType) {
        return path; // a name of the author's own choosing, such as menu.txt
    }
    // Cuts the file name off the path as given, separator kept, so a relative path stays relative:
    // out/menus.toml exported as JSON gives the folder out/ and the result out/menus.json.
    const QString folder = path.left(path.size() - info.fileName().size());
    return folder + (suffix.isEmpty() ? info.fileName() : base) + QLatin1Char('.') + wanted;
}

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// A Larkspan project is read whole, by the project reader; anything else as menu data.
bool IsProject(const QString& path, std::string_view text) {
    if (path.endsWith(QStringLiteral(".larkspan.json"), Qt::CaseInsensitive)) {
        return true;
    }
    // Any other .json file counts as a project when its first character past the blanks is an
    // opening brace; one that starts with a square bracket is menu data. The npos test must come
    // before the indexing, for a text that is empty or all blanks.
    const auto start = text.find_first_not_of(" \t\r\n");
    return path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive) &&
           start != std::string_view::npos && text[start] == '{';
}

// Runs inside the callback given to ProjectLoader::read(), so it must not touch widgets. An Error
// passes through to that callback, which turns it into text. A project comes back with an empty
// warning list.
ImportedMenu ParseImport(const QString& path, std::string_view text) {
    const std::string localPath = LocalPath(path);
    if (IsProject(path, text)) {
        return ImportedMenu{ParseProject(text, localPath).items.items(), {}};
    }
    return ImportMenu(text, GuessMenuFormat(localPath, text), "", localPath);
}

// ImportErrors holds a list of problems, and each gets its own line in the report; another Error
// gives its what() text. Callers must catch by reference, or the cast could not find the derived
// type.
QString ErrorText(const Error& error) {
    if (const auto* problems = dynamic_cast<const ImportErrors*>(&error)) {
        QStringList lines;
        for (const std::string& problem : problems->problems()) {
            lines << QString::fromStdString(problem);
        }
        return lines.join(QLatin1Char('\n'));
    }
    return QString::fromStdString(error.what());
}

} // namespace

// The window is the QObject parent and so deletes this object; the items page is used but not
// owned. The template function is called anew at each import, so it can answer with the template
// of that moment.
MenuDataExchange::MenuDataExchange(QWidget* window, ItemsPage* items,
                                   std::function<const MenuTemplate*()> projectTemplate)
    : QObject(window), window_(window), items_(items),
      projectTemplate_(std::move(projectTemplate)) {}

bool MenuDataExchange::importMenu() {
    std::optional<QString> path;
    // Two layers of optional: the outer one is empty when nothing was armed, and the dialog is
    // shown; the inner one is empty for Cancel, which leaves path empty and returns false below.
    if (std::optional<std::optional<QString>> answer = nextImportFile().take()) {
        path = std::move(*answer);
    } else {
        QFileDialog dialog(window_);
        dialog.setObjectName(QStringLiteral("ImportFileDialog"));
        dialog.setWindowTitle(QStringLiteral("Import Menu Items"));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters(
            {kPageFilter, kCsvFilter, kProjectFilter, kMenuDataFilter, kAnyFilter});
        const QString folder = RememberedState::lastFolder(RememberedState::Folder::kProjects);
        dialog.setDirectory(folder.isEmpty() ? QDir::homePath() : folder);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            path = dialog.selectedFiles().constFirst();
        }
    }
    if (!path || path->isEmpty()) {
        return false;
    }
    // Remembered before the file is read, so the next dialog opens here even if this import fails.
    RememberedState::setLastFolder(RememberedState::Folder::kProjects,
                                   QFileInfo(*path).absolutePath());
    // Read and parsed off the window's thread, with Cancel, as a project is opened: a large
    // or slow file, or a named pipe, never holds the window.
    struct Parsed {
        ImportedMenu menu;
        QString error;
    };
    // Shared, so that the callback holds its own reference and never points into this function's
    // stack frame, however long the loader keeps it.
    auto parsed = std::make_shared<Parsed>();
    const QString chosen = *path;
    const ProjectLoader::Reading reading = ProjectLoader::read(
        window_, chosen,
        {QStringLiteral("a file of menu data"), QStringLiteral("Importing"), kMaxMenuDataBytes},
        [parsed, chosen](std::string_view text) {
            try {
                parsed->menu = ParseImport(chosen, text);
            } catch (const Error& error) {
                parsed->error = ErrorText(error);
            }
        });
    if (reading.cancelled) {
        return false;
    }
    // A read error wins over a parse error; success is an empty string from both.
    if (const QString error = reading.error.isEmpty() ? parsed->error : reading.error;
        !error.isEmpty()) {
        ShowErrorReport(window_, error);
        return false;
    }
    ImportedMenu& menu = parsed->menu;
    QStringList warnings;
    for (const std::string& warning : menu.warnings) {
        warnings << QString::fromStdString(warning);
    }
    // Captions a template writes as they are, markup and scripts included.
    if (const MenuTemplate* chosen = projectTemplate_ ? projectTemplate_() : nullptr) {
        const MenuItemList read(menu.items);
        for (const CheckWarning& warning : CaptionMarkupWarnings(*chosen, read)) {
            warnings << QString::fromStdString(warning.message);
        }
    }
    const std::optional<ImportPlacement> placement =
        MenuImportDialog::ask(window_, *path, static_cast<int>(menu.items.size()), warnings);
    if (!placement) {
        return false;
    }
    // Moved out last, because the caption check and the count above still need the items.
    items_->importItems(std::move(menu.items), *placement == ImportPlacement::kAppend);
    return true;
}

bool MenuDataExchange::exportMenu() {
    std::optional<std::pair<QString, MenuFormat>> target;
    if (std::optional<std::optional<std::pair<QString, MenuFormat>>> answer =
            nextExportFile().take()) {
        target = std::move(*answer);
    } else {
        QFileDialog dialog(window_);
        dialog.setObjectName(QStringLiteral("ExportFileDialog"));
        dialog.setWindowTitle(QStringLiteral("Export Menu Data"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        QStringList filters;
        for (const ExportChoice& choice : kExportChoices) {
            filters << QLatin1String(choice.filter);
        }
        dialog.setNameFilters(filters);
        const QString folder = RememberedState::lastFolder(RememberedState::Folder::kProjects);
        dialog.setDirectory(folder.isEmpty() ? QDir::homePath() : folder);
        dialog.selectFile(QStringLiteral("menus.toml"));
        // Keeps the default suffix in step with the filter: a name typed as menu under the CSV
        // filter comes back as menu.csv. The connection ends with the dialog, so the captured
        // reference stays valid.
        connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
            for (const ExportChoice& choice : kExportChoices) {
                if (f == QLatin1String(choice.filter)) {
                    dialog.setDefaultSuffix(QLatin1String(choice.suffix));
                }
            }
        });
        // filterSelected reports a choice by the user, not the filter shown at first, so the first
        // suffix is set by hand.
        dialog.setDefaultSuffix(QLatin1String(kExportChoices.front().suffix));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            MenuFormat format = kExportChoices.front().format;
            for (const ExportChoice& choice : kExportChoices) {
                if (dialog.selectedNameFilter() == QLatin1String(choice.filter)) {
                    format = choice.format;
                }
            }
            target = std::pair{dialog.selectedFiles().constFirst(), format};
        }
    }
    if (!target || target->first.isEmpty()) {
        return false;
    }
    // Kept to tell at the end whether ExportPath() changed the name.
    const QString asked = target->first;
    target->first = ExportPath(asked, target->second);
    RememberedState::setLastFolder(RememberedState::Folder::kProjects,
                                   QFileInfo(target->first).absolutePath());
    try {
        // ExportMenu() runs first, as an argument, so an Error from it leaves the file untouched.
        WriteFileAtomically(LocalPath(target->first),
                            ExportMenu(items_->items().items(), target->second));
    } catch (const Error& error) {
        ShowErrorReport(window_, ErrorText(error));
        return false;
    } catch (const FileWriteError& error) {
        ShowErrorReport(window_, QString::fromStdString(error.what()));
        return false;
    }
    if (target->first != asked) {
        // The notice needs a status bar; under a window of another kind the export still succeeds,
        // without it.
        if (auto* window = qobject_cast<QMainWindow*>(window_)) {
            window->statusBar()->showMessage(
                QStringLiteral("Exported as \"%1\": the file name takes the chosen type's "
                               "extension.")
                    .arg(QFileInfo(target->first).fileName()),
                8000);
        }
    }
    return true;
}

// Passing std::nullopt arms Cancel; it does not disarm the slot. Arming again replaces an answer
// not yet taken.
void MenuDataExchange::setNextImportFile(std::optional<QString> path) {
    nextImportFile().arm(std::move(path));
}

void MenuDataExchange::setNextExportFile(std::optional<std::pair<QString, MenuFormat>> target) {
    nextExportFile().arm(std::move(target));
}

} // namespace larkspan::ui
