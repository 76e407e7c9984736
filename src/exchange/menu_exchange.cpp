#include "exchange/menu_exchange.h"

#include "exchange/csv_menu.h"
#include "exchange/html_menu_reader.h"
#include "exchange/hugo_menu.h"
#include "exchange/jekyll_menu.h"
#include "exchange/json_menu.h"
#include "exchange/menu_tree.h"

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
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    const auto start = text.find_first_not_of(" \t\r\n\f");
    text = start == std::string_view::npos ? std::string_view() : text.substr(start);
    if (text.starts_with('<')) {
        return MenuFormat::kHtml;
    }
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
    const std::string what = fromStdin ? std::string("standard input") : Quoted(path);
    const auto ioFailure = [&](int error) {
        return Error(ExitStatus::kIoFailure, "cannot read " + what + ": " + std::strerror(error));
    };
    const int fd = fromStdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw ioFailure(errno);
    }
    std::string text;
    int failure = 0;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        failure = errno;
    } else if (S_ISDIR(info.st_mode)) {
        failure = EISDIR;
    }
    std::array<char, 65536> buffer{};
    while (failure == 0 && text.size() <= maxBytes) {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count > 0) {
            text.append(buffer.data(), static_cast<std::size_t>(count));
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            failure = errno;
        }
    }
    if (!fromStdin) {
        ::close(fd);
    }
    if (failure != 0) {
        throw ioFailure(failure);
    }
    if (text.size() > maxBytes) {
        throw Error(ExitStatus::kBadInput, (fromStdin ? std::string("<stdin>") : path) +
                                               ": menu data larger than " +
                                               std::to_string(maxBytes >> 20) + " MiB is not read");
    }
    return text;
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
        menu.warnings.insert(menu.warnings.begin(), warnings.begin(), warnings.end());
        return menu;
    }
    case MenuFormat::kJekyll:
        return TreeToItems(ReadJekyllMenu(text, sourceName));
    }
    throw Error(ExitStatus::kBadInput, "unknown menu data format");
}

std::string ExportMenu(const std::vector<MenuItem>& items, MenuFormat format,
                       const CsvOptions& csv) {
    switch (format) {
    case MenuFormat::kCsv:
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
