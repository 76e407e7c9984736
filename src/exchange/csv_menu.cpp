#include "exchange/csv_menu.h"

#include "model/utf8.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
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
};

// Splits the text into rows by RFC 4180, leniently about line ends (CR LF, LF or CR).
class CsvRows {
public:
    explicit CsvRows(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ >= text_.size(); }

    CsvRow Next() {
        CsvRow row;
        row.line = line_;
        CsvField field;
        bool afterQuote = false;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == ',') {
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

bool IsHeader(const CsvRow& row) {
    constexpr std::string_view kNames[] = {"caption", "link", "level"};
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
std::optional<std::string> TextProblem(std::string_view text, std::string_view what) {
    if (!IsUtf8(text)) {
        return "the " + std::string(what) + " is not UTF-8 text; save the file as UTF-8";
    }
    if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        return "the " + std::string(what) +
               " holds a line break or NUL character; menu texts are single lines";
    }
    return std::nullopt;
}

// The row's level, or a message saying why it has none.
std::variant<int, std::string> RowLevel(std::string_view text) {
    text = Trimmed(text);
    if (text.empty()) {
        return 0;
    }
    int level = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
    if (error == std::errc::result_out_of_range && !text.starts_with('-')) {
        return std::numeric_limits<int>::max();
    }
    if (error != std::errc{} || end != text.data() + text.size() || level < 0) {
        return "the level " + Quoted(text) + " is not a whole number 0 or more";
    }
    return level;
}

bool NeedsQuotes(std::string_view text) {
    return text.find_first_of(",\"\r\n") != std::string_view::npos ||
           (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
                              text.back() == '\t'));
}

void AppendField(std::string& csv, std::string_view text) {
    if (!NeedsQuotes(text)) {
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

ImportedMenu ReadCsvMenu(std::string_view csv, const std::string& sourceName) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (csv.starts_with(kBom)) {
        csv.remove_prefix(kBom.size());
    }
    ImportedMenu menu;
    std::vector<std::string> problems;
    std::size_t badRows = 0;
    const auto report = [&](std::size_t line, const std::string& message) {
        if (++badRows <= kMostProblems) {
            problems.push_back(sourceName + ": line " + std::to_string(line) + ": " + message);
        }
    };
    CsvRows rows(csv);
    bool first = true;
    while (!rows.AtEnd()) {
        CsvRow row = rows.Next();
        if (IsBlank(row)) {
            continue;
        }
        if (std::exchange(first, false) && IsHeader(row)) {
            continue;
        }
        if (row.problem) {
            report(row.line, *row.problem);
            continue;
        }
        if (row.fields.size() < 2 || row.fields.size() > 3) {
            report(row.line, "expected caption,link or caption,link,level, found " +
                                 std::to_string(row.fields.size()) +
                                 (row.fields.size() == 1 ? " field" : " fields"));
            continue;
        }
        if (auto problem = TextProblem(row.fields[0].text, "caption")) {
            report(row.line, *problem);
            continue;
        }
        if (auto problem = TextProblem(row.fields[1].text, "link")) {
            report(row.line, *problem);
            continue;
        }
        const auto level = RowLevel(row.fields.size() == 3 ? row.fields[2].text : "");
        if (const auto* message = std::get_if<std::string>(&level)) {
            report(row.line, *message);
            continue;
        }
        if (badRows == 0) {
            AppendNestedItem(
                menu, MenuItem{std::move(row.fields[0].text), std::move(row.fields[1].text), 0},
                static_cast<std::size_t>(std::get<int>(level)));
        }
    }
    if (badRows > kMostProblems) {
        problems.push_back(sourceName + ": " + std::to_string(badRows - kMostProblems) +
                           " more bad rows");
    }
    if (!problems.empty()) {
        throw ImportErrors(std::move(problems));
    }
    return menu;
}

std::string WriteCsvMenu(const std::vector<MenuItem>& items) {
    std::string csv = "caption,link,level\r\n";
    for (const MenuItem& item : items) {
        AppendField(csv, item.caption);
        csv += ',';
        AppendField(csv, item.link);
        csv += ',';
        csv += std::to_string(item.level);
        csv += "\r\n";
    }
    return csv;
}

} // namespace larkspan
