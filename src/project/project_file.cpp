#include "project/project_file.h"

#include "generator/template_registry.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace larkspan {

namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void BadInput(const std::string& message) {
    throw Error(ExitStatus::kBadInput, message);
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

constexpr std::string_view kIntegerRange = "an integer from -2147483648 to 2147483647";

void SetFromJson(FieldValues& values, std::size_t index, const Field& field, const Json& value,
                 const std::string& context) {
    const std::string what = "field " + Quoted(field.name);
    if (field.kind == FieldKind::kSelectedItem) {
        constexpr auto kMin = std::numeric_limits<SelectedItemIndex>::min();
        constexpr auto kMax = std::numeric_limits<SelectedItemIndex>::max();
        bool fits = false;
        if (value.is_number_unsigned()) {
            fits = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax);
        } else if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            fits = number >= kMin && number <= kMax;
        }
        if (!fits) {
            BadInput(context + ": " + what + " must be " + std::string(kIntegerRange) + ", not " +
                     value.dump());
        }
        values[index] = std::to_string(value.get<SelectedItemIndex>());
        return;
    }
    if (!value.is_string()) {
        BadInput(context + ": " + what + " must be a string, not " + value.type_name());
    }
    const auto& text = value.get_ref<const std::string&>();
    CheckSingleLine(text, context, what);
    RequireValidFieldValue(field, text, context);
    values[index] = text;
}

// Line and column (both from 1, the column counting characters) of the byte at offset.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) { // UTF-8 continuation bytes share their character
            ++column;
        }
    }
    return {line, column};
}

// The parser's own explanation, without its "[json.exception...] parse error at ...:" lead.
std::string ParseErrorDetail(const nlohmann::json::parse_error& error) {
    std::string_view message = error.what();
    if (const auto colon = message.find(": "); colon != std::string_view::npos) {
        message.remove_prefix(colon + 2);
    }
    return std::string(message);
}

Json ParseJson(std::string_view text, const std::string& source) {
    // Objects being read, innermost last, with the keys seen so far: a repeated key would
    // otherwise silently replace the earlier value.
    std::vector<std::set<std::string>> keysSeen;
    const Json::parser_callback_t rejectDuplicateKeys = [&](int, Json::parse_event_t event,
                                                            Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
            keysSeen.emplace_back();
            break;
        case Json::parse_event_t::object_end:
            keysSeen.pop_back();
            break;
        case Json::parse_event_t::key:
            if (!keysSeen.back().insert(parsed.get<std::string>()).second) {
                BadInput(source + ": duplicate key " + Quoted(parsed.get<std::string>()));
            }
            break;
        default:
            break;
        }
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), rejectDuplicateKeys);
    } catch (const nlohmann::json::parse_error& error) {
        // error.byte counts the bytes read, the offending one included.
        const auto [line, column] = LineAndColumn(text, error.byte == 0 ? 0 : error.byte - 1);
        BadInput(source + ": invalid JSON at line " + std::to_string(line) + ", column " +
                 std::to_string(column) + ": " + ParseErrorDetail(error));
    }
}

MenuItem ReadItem(const Json& value, std::size_t number, const std::string& source) {
    const std::string context = source + ": item " + std::to_string(number);
    if (!value.is_object()) {
        BadInput(context + " must be an object with \"caption\" and \"link\", not " +
                 value.type_name());
    }
    for (const auto& [key, member] : value.items()) {
        if (key != "caption" && key != "link" && key != "level") {
            BadInput(context + ": unknown key " + Quoted(key) +
                     " (an item holds \"caption\", \"link\" and optionally \"level\")");
        }
    }
    MenuItem item;
    const std::array<std::pair<std::string_view, std::string*>, 2> texts{
        {{"caption", &item.caption}, {"link", &item.link}}};
    for (const auto& [key, target] : texts) {
        const auto found = value.find(std::string(key));
        if (found == value.end()) {
            BadInput(context + " has no " + Quoted(key));
        }
        if (!found->is_string()) {
            BadInput(context + ": " + Quoted(key) + " must be a string, not " + found->type_name());
        }
        *target = found->get<std::string>();
        CheckSingleLine(*target, context, Quoted(key));
    }
    if (const auto level = value.find("level"); level != value.end()) {
        if (!level->is_number_integer() || (*level != 0 && *level != 1)) {
            BadInput(context + ": \"level\" must be 0 or 1, not " + level->dump());
        }
        item.level = level->get<int>();
    }
    return item;
}

void ReadSection(FieldValues& values, const MenuTemplate& menuTemplate, const Json& section,
                 const std::string& source) {
    const std::string context = source + ": " + Quoted(menuTemplate.id());
    if (!section.is_object()) {
        BadInput(context + " must be an object of fields, not " + section.type_name());
    }
    for (const auto& [name, value] : section.items()) {
        const Field& field = RequireField(menuTemplate, name, context);
        SetFromJson(values, *menuTemplate.fieldIndex(name), field, value, context);
    }
}

std::string TopLevelKeys() {
    std::string keys = "\"items\"";
    for (const MenuTemplate& menuTemplate : Templates()) {
        keys += ", " + Quoted(menuTemplate.id());
    }
    return keys;
}

} // namespace

const Field& RequireField(const MenuTemplate& menuTemplate, std::string_view name,
                          const std::string& context) {
    const auto index = menuTemplate.fieldIndex(name);
    if (!index) {
        BadInput(context + ": unknown field " + Quoted(name) + " for template " +
                 menuTemplate.id() + " (--list-fields lists them)");
    }
    return menuTemplate.fields()[*index];
}

void CheckSingleLine(std::string_view value, const std::string& context, std::string_view what) {
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        BadInput(context + ": " + std::string(what) +
                 " holds a line break or NUL character; values are single lines");
    }
}

Project ParseProject(std::string_view json, std::string_view sourceName) {
    const std::string source(sourceName);
    const Json root = ParseJson(json, source);
    if (!root.is_object()) {
        BadInput(source + ": the project must be a JSON object, not " + root.type_name());
    }
    Project project = DefaultProject();
    for (const auto& [key, value] : root.items()) {
        if (key == "items") {
            if (!value.is_array()) {
                BadInput(source + ": \"items\" must be an array, not " + value.type_name());
            }
            std::vector<MenuItem> items;
            items.reserve(value.size());
            for (std::size_t i = 0; i < value.size(); ++i) {
                items.push_back(ReadItem(value[i], i + 1, source));
            }
            project.items = MenuItemList(std::move(items));
            continue;
        }
        const MenuTemplate* menuTemplate = FindTemplate(key);
        if (menuTemplate == nullptr) {
            BadInput(source + ": unknown key " + Quoted(key) + " (a project holds " +
                     TopLevelKeys() + ")");
        }
        ReadSection(project.settings[key], *menuTemplate, value, source);
    }
    return project;
}

Project LoadProject(const std::string& path) {
    const bool fromStdin = path == "-";
    const std::string source = fromStdin ? "<stdin>" : path;
    const auto ioFailure = [&](int error) {
        const std::string what = fromStdin ? std::string("the project from standard input")
                                           : "project file " + Quoted(path);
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
    while (failure == 0) {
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
    return ParseProject(text, source);
}

} // namespace larkspan
