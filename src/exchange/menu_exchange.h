#pragma once

// Menu data in and out: what larkspan-gen --import and --export and the window's Import and
// Export Menu Data commands do, without the user interface.

#include "exchange/csv_menu.h"
#include "exchange/imported_menu.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace larkspan {

enum class MenuFormat { kHtml, kCsv, kJson, kHugo, kJekyll };

// "html", "csv", "json", "hugo" or "jekyll"; nothing for any other name.
std::optional<MenuFormat> FindMenuFormat(std::string_view name);
std::string_view MenuFormatName(MenuFormat format);

// The formats menus are written in: every one but html.
const std::vector<MenuFormat>& ExportFormats();

// The format a file holds, by its name's ending (.html .htm .xhtml, .csv, .json, .toml for
// Hugo, .yml .yaml for Jekyll); for other names by its first characters: "<" HTML, "[[" Hugo,
// "[" or "{" JSON, anything else CSV.
MenuFormat GuessMenuFormat(std::string_view path, std::string_view text);

// Import reads no more than this, so an endless source cannot fill the memory.
inline constexpr std::size_t kMaxMenuDataBytes = std::size_t{64} << 20;

// The bytes of the file at path, or of standard input when path is "-". Throws Error:
// kIoFailure when it cannot be read, kBadInput when it holds more than maxBytes.
std::string ReadMenuData(const std::string& path, std::size_t maxBytes = kMaxMenuDataBytes);

// The items of menu data in the given format. For HTML, elementId names the element whose
// lists are the menu (empty: the first nav that holds one). sourceName names the data in
// messages; csv says how CSV is separated and guarded. Throws Error (kBadInput), ImportErrors
// for a CSV file's bad rows.
ImportedMenu ImportMenu(std::string_view text, MenuFormat format, std::string_view elementId,
                        const std::string& sourceName, const CsvOptions& csv = {});

// The items as menu data in the given format, which Import reads back into the same items.
// csv says how CSV is separated and guarded. Throws Error (kBadInput) for html, which is read
// only.
std::string ExportMenu(const std::vector<MenuItem>& items, MenuFormat format,
                       const CsvOptions& csv = {});

} // namespace larkspan
