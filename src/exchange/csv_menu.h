#pragma once

#include "exchange/imported_menu.h"

#include <string>
#include <string_view>
#include <vector>

namespace larkspan {

// Reads menu items from CSV (RFC 4180): rows of caption,link or caption,link,level, with or
// without a header row "caption,link[,level]", UTF-8 with or without a byte order mark.
// Quoted fields may hold commas, doubled quotes and line breaks; rows end in CR LF or LF; empty
// rows are skipped. A level deeper than the menu holds is folded with a warning. Throws
// ImportErrors with one message per bad row, naming its line, when any row is bad.
ImportedMenu ReadCsvMenu(std::string_view csv, const std::string& sourceName);

// The items as CSV that ReadCsvMenu reads back: a header row "caption,link,level", one row per
// item, fields quoted when they hold a comma, a quote, a line break or blanks at an end, rows
// ended by CR LF.
std::string WriteCsvMenu(const std::vector<MenuItem>& items);

} // namespace larkspan
