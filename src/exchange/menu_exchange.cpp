/*
 * Takes menu data in and out in whichever format is asked for. Reading goes in steps: the bytes
 * come from a file or standard input, the format may be guessed from the path's ending or the
 * first characters, and the import hands the text to that format's reader. JSON, Hugo and Jekyll
 * data pass through a tree of entries on the way to and from the flat item list, while CSV works
 * on the items directly. Two tables hold the names and the file endings, so lookups need no code
 * per format.
 */
#include "exchange/menu_exchange.h"

#include "exchange/csv_menu.h"
#include "exchange/html_menu_reader.h"
#include "exchange/hugo_menu.h"
#include "exchange/jekyll_menu.h"
#include "exchange/json_menu.h"
#include "exchange/menu_tree.h"
#include "files/whole_file_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace larkspan {

namespace {

constexpr std::array<std::pair<std::string_view, MenuFormat>, 5> kFormatNames{{
    {"html", MenuFormat::kHtml},
    {"csv", MenuFormat::kCsv},
    {"json", MenuFormat::kJson},
    {"hugo", MenuFormat::kHugo},
    {"jekyll", MenuFormat::kJekyll},
}};

constexpr std::array<std::pair<std::string_view, MenuFormat>, 8> kEndings{{
    {".html", MenuFormat::kHtml},
    {".htm", MenuFormat::kHtml},
    {".xhtml", MenuFormat::kHtml},
    {".csv", MenuFormat::kCsv},
    {".json", MenuFormat::kJson},
    {".toml", MenuFormat::kHugo},
    {".yml", MenuFormat::kJekyll},
    {".yaml", MenuFormat::kJekyll},
}};

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
    // The size test must come first, as the start of the compared tail would otherwise lie before
    // the text. Only the text is folded, so the ending has to be lower case: "MENU.YML" matches
    // ".yml".
    return text.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), text.end() - ending.size(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

std::optional<MenuFormat> FindMenuFormat(std::string_view name) {
    for (const auto& [formatName, format] : kFormatNames) {
        if (formatName == name) {
            return format;
        }
    }
    return std::nullopt;
}

std::string_view MenuFormatName(MenuFormat format) {
    for (const auto& [formatName, known] : kFormatNames) {
        if (known == format) {
            return formatName;
        }
    }
    return {};
}

// These are the formats ExportMenu takes; HTML is left out because ExportMenu throws for it.
const std::vector<MenuFormat>& ExportFormats() {
    static const std::vector<MenuFormat> kFormats{MenuFormat::kJson, MenuFormat::kHugo,
                                                  MenuFormat::kJekyll, MenuFormat::kCsv};
    return kFormats;
}

MenuFormat GuessMenuFormat(std::string_view path, std::string_view text) {
    for (const auto& [ending, format] : kEndings) {
        if (EndsWithIgnoringCase(path, ending)) {
            return format;
        }
    }
    // With no known ending the content decides, after a UTF-8 byte order mark and leading white
    // space are passed over.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    const auto start = text.find_first_not_of(" \t\r\n\f");
    // substr throws for a start past the end, so text of white space only is made empty here and
    // ends up as CSV.
    text = start == std::string_view::npos ? std::string_view() : text.substr(start);
    if (text.starts_with('<')) {
        return MenuFormat::kHtml;
    }
    // This test has to stand before the one for a single bracket, or "[[menus.main]]" would be
    // taken for JSON.
    if (text.starts_with("[[")) {
        return MenuFormat::kHugo;
    }
    if (text.starts_with('[') || text.starts_with('{')) {
        return MenuFormat::kJson;
    }
    return MenuFormat::kCsv;
}

std::string ReadMenuData(const std::string& path, std::size_t maxBytes) {
    const bool fromStdin = path == "-";
    const std::string shown = fromStdin ? std::string("standard input") : path;
    ReadOptions options;
    options.maxBytes = maxBytes;
    try {
        const FileBytes bytes = fromStdin ? ReadWholeStream(STDIN_FILENO, shown, options)
                                          : ReadWholeFile(path, options).bytes;
        return std::string(bytes.view());
    } catch (const FileReadError& error) {
        switch (error.fault()) {
        case FileReadFault::kSystem:
            throw Error(ExitStatus::kIoFailure, "cannot read " +
                                                    (fromStdin ? shown : Quoted(path)) + ": " +
                                                    std::strerror(error.systemError()));
        case FileReadFault::kTooLarge:
            // The shift turns bytes into whole MiB, rounded down: 67108864 >> 20 is 64.
            throw Error(ExitStatus::kBadInput,
                        (fromStdin ? std::string("<stdin>") : path) + ": menu data larger than " +
                            std::to_string(maxBytes >> 20) + " MiB is not read");
        default:
            throw Error(ExitStatus::kBadInput, error.what());
        }
    }
}

ImportedMenu ImportMenu(std::string_view text, MenuFormat format, std::string_view elementId,
                        const std::string& sourceName, const CsvOptions& csv) {
    switch (format) {
    case MenuFormat::kHtml:
        return ReadHtmlMenu(text, elementId, sourceName);
    case MenuFormat::kCsv:
        return ReadCsvMenu(text, sourceName, csv);
    case MenuFormat::kJson:
        return TreeToItems(ReadJsonMenu(text, sourceName));
    case MenuFormat::kHugo: {
        std::vector<std::string> warnings;
        ImportedMenu menu = TreeToItems(ReadHugoMenu(text, sourceName, warnings));
        // Warnings from reading the file go before those from flattening the tree, in the order
        // the steps ran.
        menu.warnings.insert(menu.warnings.begin(), warnings.begin(), warnings.end());
        return menu;
    }
    case MenuFormat::kJekyll:
        return TreeToItems(ReadJekyllMenu(text, sourceName));
    }
    // Reached only by a value that is none of the cases above, since each of them returns.
    throw Error(ExitStatus::kBadInput, "unknown menu data format");
}

std::string ExportMenu(const std::vector<MenuItem>& items, MenuFormat format,
                       const CsvOptions& csv) {
    switch (format) {
    case MenuFormat::kCsv:
        // CSV is written from the flat items; the other exported formats nest children and need
        // the tree first.
        return WriteCsvMenu(items, csv);
    case MenuFormat::kJson:
        return WriteJsonMenu(ItemsToTree(items));
    case MenuFormat::kHugo:
        return WriteHugoMenu(ItemsToTree(items));
    case MenuFormat::kJekyll:
        return WriteJekyllMenu(ItemsToTree(items));
    case MenuFormat::kHtml:
        break;
    }
    throw Error(ExitStatus::kBadInput, "menus are not exported as HTML: the templates write it");
}

} // namespace larkspan
