#pragma once

#include "exchange/imported_menu.h"

#include <string>
#include <string_view>
#include <vector>

namespace larkspan {

// How CSV menu data is separated and guarded.
struct CsvOptions {
    // The column separator: ',', ';' or '\t'; 0 reads it from the first rows (the header or the
    // first lines, quotes respected) and writes ','.
    char delimiter = 0;
    // Whether a cell that a spreadsheet would take as a formula (one starting with = + - @, a
    // tab or a CR) is written with a leading ', as spreadsheets themselves mark text, and read
    // without it. Off, cells are written and read byte for byte.
    bool guardFormulas = true;
};

// The separators CsvOptions takes, in the order a tie between them is settled.
inline constexpr char kCsvDelimiters[] = {',', ';', '\t'};

// The separator a name gives: ",", ";", a tab, "comma", "semicolon" or "tab"; 0 for any other.
char CsvDelimiterNamed(std::string_view name);

// Reads menu items from CSV (RFC 4180, as spreadsheets write it): rows of caption,link or
// caption,link,level, with or without a header row "caption,link[,level]", UTF-8 with or
// without a byte order mark, separated by commas, semicolons or tabs. Quoted fields may hold
// separators, doubled quotes and line breaks; rows end in CR LF or LF; empty rows and empty
// columns after the third are skipped. Levels that all count from 1 are read one lower, with a
// warning; a level deeper than the menu holds is folded with a warning. Throws ImportErrors
// with one message per bad row, naming its line, its column and what was expected, when any
// row is bad.
ImportedMenu ReadCsvMenu(std::string_view csv, const std::string& sourceName,
                         const CsvOptions& options = {});

// The items as CSV that ReadCsvMenu reads back: a header row "caption,link,level", one row per
// item, fields quoted when they hold the separator, a quote, a line break or blanks at an end,
// rows ended by CR LF.
std::string WriteCsvMenu(const std::vector<MenuItem>& items, const CsvOptions& options = {});

} // namespace larkspan
