#include "exchange/csv_menu.h"

#include "model/utf8.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>
#include <variant>

namespace larkspan {

namespace {

// A message for every bad row would flood the terminal for a file that is no menu at all.
constexpr std::size_t kMostProblems = 50;

struct CsvField {
    std::string text;
    bool quoted = false;
};

struct CsvRow {
    std::size_t line = 0; // where the row starts, from 1
    std::vector<CsvField> fields;
    std::optional<std::string> problem; // a quoting mistake found while reading it
    std::size_t problemColumn = 0;      // the column it is in, from 1
};

// Splits the text into rows by RFC 4180, leniently about line ends (CR LF, LF or CR).
class CsvRows {
public:
    CsvRows(std::string_view text, char delimiter) : text_(text), delimiter_(delimiter) {}

    bool AtEnd() const { return at_ >= text_.size(); }

    CsvRow Next() {
        CsvRow row;
        row.line = line_;
        CsvField field;
        bool afterQuote = false;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == delimiter_) {
                ++at_;
                row.fields.push_back(std::move(field));
                field = {};
                afterQuote = false;
            } else if (c == '\r' || c == '\n') {
                SkipLineEnd();
                break;
            } else if (afterQuote) {
                Fail(row, "text after the closing quote of a field; a quote inside a quoted "
                          "field is written twice (\"\")");
                SkipToRowEnd();
                break;
            } else if (c == '"' && field.text.empty() && !field.quoted) {
                const std::size_t openedOn = line_;
                ++at_;
                field.quoted = true;
                if (!ReadQuoted(field.text)) {
                    Fail(row, "the quoted field opened on line " + std::to_string(openedOn) +
                                  " is never closed");
                    break;
                }
                afterQuote = true;
            } else if (c == '"') {
                Fail(row, "a quote inside a field that does not start with one; quote the "
                          "whole field and write the quote twice (\"\")");
                SkipToRowEnd();
                break;
            } else {
                field.text += c;
                ++at_;
            }
        }
        row.fields.push_back(std::move(field));
        return row;
    }

private:
    static void Fail(CsvRow& row, std::string message) {
        if (!row.problem) {
            row.problem = std::move(message);
            row.problemColumn = row.fields.size() + 1;
        }
    }

    void SkipLineEnd() {
        if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') {
            ++at_;
        }
        ++at_;
        ++line_;
    }

    // After a mistake the row ends at the next line end; quotes there no longer count.
    void SkipToRowEnd() {
        while (at_ < text_.size() && text_[at_] != '\r' && text_[at_] != '\n') {
            ++at_;
        }
        if (at_ < text_.size()) {
            SkipLineEnd();
        }
    }

    // The rest of a quoted field after its opening quote; false when the text ends first.
    bool ReadQuoted(std::string& out) {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '"') {
                if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
                    out += '"';
                    at_ += 2;
                    continue;
                }
                ++at_;
                return true;
            }
            if (c == '\n' || (c == '\r' && !(at_ + 1 < text_.size() && text_[at_ + 1] == '\n'))) {
                ++line_;
            }
            out += c;
            ++at_;
        }
        return false;
    }

    std::string_view text_;
    char delimiter_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
};

bool IsBlank(const CsvRow& row) {
    return !row.problem && std::all_of(row.fields.begin(), row.fields.end(),
                                       [](const auto& f) { return f.text.empty() && !f.quoted; });
}

std::string Lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

constexpr std::string_view kColumnNames[] = {"caption", "link", "level"};

// Spreadsheets write empty cells up to the widest row of the sheet: empty columns after the
// last one a menu row has are no data.
void DropTrailingEmptyColumns(CsvRow& row) {
    while (row.fields.size() > std::size(kColumnNames) && row.fields.back().text.empty()) {
        row.fields.pop_back();
    }
}

bool IsHeader(const CsvRow& row) {
    const auto& kNames = kColumnNames;
    if (row.problem || row.fields.size() < 2 || row.fields.size() > 3) {
        return false;
    }
    for (std::size_t i = 0; i < row.fields.size(); ++i) {
        if (Lowercase(Trimmed(row.fields[i].text)) != kNames[i]) {
            return false;
        }
    }
    return true;
}

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

// What is wrong with a caption or link, or nothing.
std::optional<std::string> TextProblem(std::string_view text) {
    if (!IsUtf8(text)) {
        return "expected UTF-8 text, found other bytes; save the file as UTF-8";
    }
    if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        return "expected one line of text, found a line break or NUL character";
    }
    return std::nullopt;
}

// A cell a spreadsheet would run as a formula, or one that only looks guarded: the guard ' is
// added to both, so that reading it back takes exactly one ' away.
bool NeedsGuard(std::string_view cell) {
    while (cell.starts_with('\'')) {
        cell.remove_prefix(1);
    }
    return !cell.empty() &&
           std::string_view("=+-@\t\r").find(cell.front()) != std::string_view::npos;
}

// Whether the cell starts with the guard a writer put there.
bool IsGuarded(std::string_view cell) {
    return cell.starts_with('\'') && NeedsGuard(cell.substr(1));
}

std::string DelimiterName(char delimiter) {
    return delimiter == '\t' ? std::string("a tab") : Quoted(std::string(1, delimiter));
}

std::string ColumnName(std::size_t column) {
    return "column " + std::to_string(column) +
           (column <= std::size(kColumnNames) ? " (" + std::string(kColumnNames[column - 1]) + ")"
                                              : std::string());
}

// The row's level (nothing when the cell is empty), or a message saying why it has none.
std::variant<std::optional<int>, std::string> RowLevel(std::string_view text) {
    text = Trimmed(text);
    if (text.empty()) {
        return std::optional<int>();
    }
    int level = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
    if (error == std::errc::result_out_of_range && !text.starts_with('-')) {
        return std::optional<int>(std::numeric_limits<int>::max());
    }
    if (error != std::errc{} || end != text.data() + text.size() || level < 0) {
        return "expected a level, a whole number 0 or more, found " + Quoted(text);
    }
    return std::optional<int>(level);
}

// How well the first rows read as menu rows with this separator: the rows that have a caption,
// a link and at most a level, how many columns those rows have in all, then how many columns
// all of them have (so that a file of bad rows is told about in its own separator).
std::tuple<int, std::size_t, std::size_t> DelimiterFit(std::string_view text, char delimiter) {
    constexpr int kRowsLookedAt = 50;
    CsvRows rows(text, delimiter);
    int looked = 0;
    int fitting = 0;
    std::size_t columns = 0;
    std::size_t allColumns = 0;
    while (!rows.AtEnd() && looked < kRowsLookedAt) {
        CsvRow row = rows.Next();
        if (IsBlank(row)) {
            continue;
        }
        ++looked;
        DropTrailingEmptyColumns(row);
        allColumns += row.fields.size();
        if (row.problem || row.fields.size() < 2 || row.fields.size() > 3) {
            continue;
        }
        if (row.fields.size() == 3 && !IsHeader(row) &&
            std::holds_alternative<std::string>(RowLevel(row.fields[2].text))) {
            continue;
        }
        ++fitting;
        columns += row.fields.size();
    }
    return {fitting, columns, allColumns};
}

// The separator that reads the most first rows as menu rows; a tie goes to the one listed first.
char DetectDelimiter(std::string_view text) {
    char best = kCsvDelimiters[0];
    std::tuple<int, std::size_t, std::size_t> bestFit{-1, 0, 0};
    for (const char delimiter : kCsvDelimiters) {
        const auto fit = DelimiterFit(text, delimiter);
        if (fit > bestFit) {
            best = delimiter;
            bestFit = fit;
        }
    }
    return best;
}

bool NeedsQuotes(std::string_view text, char delimiter) {
    return text.find_first_of("\"\r\n") != std::string_view::npos ||
           text.find(delimiter) != std::string_view::npos ||
           (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
                              text.back() == '\t'));
}

void AppendField(std::string& csv, std::string_view text, char delimiter) {
    if (!NeedsQuotes(text, delimiter)) {
        csv += text;
        return;
    }
    csv += '"';
    for (const char c : text) {
        if (c == '"') {
            csv += '"';
        }
        csv += c;
    }
    csv += '"';
}

} // namespace

char CsvDelimiterNamed(std::string_view name) {
    if (name == "," || name == "comma") {
        return ',';
    }
    if (name == ";" || name == "semicolon") {
        return ';';
    }
    if (name == "\t" || name == "tab" || name == "\\t") {
        return '\t';
    }
    return 0;
}

ImportedMenu ReadCsvMenu(std::string_view csv, const std::string& sourceName,
                         const CsvOptions& options) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (csv.starts_with(kBom)) {
        csv.remove_prefix(kBom.size());
    }
    const char delimiter = options.delimiter != 0 ? options.delimiter : DetectDelimiter(csv);
    const std::string separated =
        " separated by " + DelimiterName(delimiter) +
        (options.delimiter != 0 ? std::string(" (as given)")
                                : std::string(" (found in the first rows)"));
    struct Row {
        std::size_t line;
        MenuItem item;
        std::optional<int> level;
    };
    std::vector<Row> read;
    std::vector<std::string> problems;
    std::size_t badRows = 0;
    const auto report = [&](std::size_t line, std::size_t column, const std::string& message) {
        if (++badRows <= kMostProblems) {
            problems.push_back(sourceName + ": line " + std::to_string(line) + ", " +
                               ColumnName(column) + ": " + message);
        }
    };
    const auto cell = [&](std::string& text) {
        if (options.guardFormulas && IsGuarded(text)) {
            text.erase(0, 1);
        }
        return std::move(text);
    };
    CsvRows rows(csv, delimiter);
    bool first = true;
    while (!rows.AtEnd()) {
        CsvRow row = rows.Next();
        if (IsBlank(row)) {
            continue;
        }
        DropTrailingEmptyColumns(row);
        if (std::exchange(first, false) && IsHeader(row)) {
            continue;
        }
        if (row.problem) {
            report(row.line, row.problemColumn, *row.problem);
            continue;
        }
        if (row.fields.size() < 2) {
            report(row.line, 2,
                   "expected a link after the caption," + separated + ", found the end of the row");
            continue;
        }
        if (row.fields.size() > 3) {
            report(row.line, 4,
                   "expected at most three columns (caption, link, level)" + separated +
                       ", found " + std::to_string(row.fields.size()) + " columns with text");
            continue;
        }
        bool good = true;
        for (std::size_t column = 0; column < 2 && good; ++column) {
            if (auto problem = TextProblem(row.fields[column].text)) {
                report(row.line, column + 1, *problem);
                good = false;
            }
        }
        if (!good) {
            continue;
        }
        const auto level = RowLevel(row.fields.size() == 3 ? row.fields[2].text : "");
        if (const auto* message = std::get_if<std::string>(&level)) {
            report(row.line, 3, *message);
            continue;
        }
        if (badRows == 0) {
            // Rows are kept until the levels are known: the limit is checked here, not later.
            if (read.size() >= kMostImportedItems) {
                throw Error(ExitStatus::kBadInput, sourceName + ": " + TooManyItemsMessage());
            }
            read.push_back({row.line,
                            MenuItem{cell(row.fields[0].text), cell(row.fields[1].text), 0},
                            std::get<std::optional<int>>(level)});
        }
    }
    if (badRows > kMostProblems) {
        problems.push_back(sourceName + ": " + std::to_string(badRows - kMostProblems) +
                           " more bad rows");
    }
    if (!problems.empty()) {
        throw ImportErrors(std::move(problems));
    }
    ImportedMenu menu;
    // A sheet whose every row counts its level from 1 means its top rows by 1.
    const bool countsFromOne =
        !read.empty() &&
        std::all_of(read.begin(), read.end(),
                    [](const Row& r) { return r.level.has_value() && *r.level >= 1; }) &&
        std::any_of(read.begin(), read.end(), [](const Row& r) { return *r.level == 1; });
    if (countsFromOne) {
        menu.warnings.push_back(sourceName +
                                ": the levels count from 1 (no row is at level 0), so each is "
                                "read one lower: rows at level 1 are the top of the menu");
    }
    for (Row& row : read) {
        const int level = row.level.value_or(0) - (countsFromOne ? 1 : 0);
        AppendNestedItem(menu, std::move(row.item), static_cast<std::size_t>(level));
    }
    return menu;
}

std::string WriteCsvMenu(const std::vector<MenuItem>& items, const CsvOptions& options) {
    const char d = options.delimiter != 0 ? options.delimiter : ',';
    const auto append = [&](std::string& csv, const std::string& text) {
        if (options.guardFormulas && NeedsGuard(text)) {
            AppendField(csv, "'" + text, d);
        } else {
            AppendField(csv, text, d);
        }
    };
    std::string csv = std::string("caption") + d + "link" + d + "level\r\n";
    for (const MenuItem& item : items) {
        append(csv, item.caption);
        csv += d;
        append(csv, item.link);
        csv += d;
        csv += std::to_string(item.level);
        csv += "\r\n";
    }
    return csv;
}

} // namespace larkspan
