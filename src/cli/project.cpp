/*
 * Turns project JSON and --set assignments into a Project and generates the requested output text
 * from it. LoadProject reads the bytes and passes them to ParseProject, which parses the JSON and
 * fills the item list and the settings records. One table of fields per settings type drives JSON
 * sections, --set and the field listing alike, so the three accept and show the same names. Bad
 * values are reported through BadInput as a CliError, whose constructor passes the message through
 * OneLine.
 */
#include "cli/project.h"

#include "generator/menu_generators.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace larkspan::cli {

namespace {

using Json = nlohmann::ordered_json;

// Being noreturn, it can end a function that returns a value, as in ParseTemplate and ParsePart.
[[noreturn]] void BadInput(const std::string& message) {
    throw CliError(ExitStatus::kBadInput, message);
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The explicit length 3 is needed: built from the bare literal, the view would end before the NUL
// and the search would miss that character.
bool HoldsLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Used only in messages. The checks take their limits from SelectedItemIndex itself, so this text
// has to change together with that type.
constexpr std::string_view kIntegerRange = "an integer from -2147483648 to 2147483647";

// ---------------------------------------------------------------------------------------------
// Field tables: one per settings record, in the record's order. A field is either text or the
// selected-item index; exactly one of the two member pointers is set.

template <class Settings> struct Field {
    // The exact, case-sensitive spelling used as JSON key, in --set and in the listing.
    std::string_view name;
    std::string Settings::*text = nullptr;
    SelectedItemIndex Settings::*index = nullptr;
};

// Text and Index each fill one member pointer and leave the other null, which keeps the rule above
// true for each table entry made with them.
template <class Settings>
constexpr Field<Settings> Text(std::string_view name, std::string Settings::*member) {
    return {name, member, nullptr};
}

template <class Settings>
constexpr Field<Settings> Index(std::string_view name, SelectedItemIndex Settings::*member) {
    return {name, nullptr, member};
}

// Left without a definition, so that using a settings type that has no table fails to compile.
template <class Settings> struct FieldTable;

// A field added to the record also needs a line here; without it, JSON and --set reject the name
// and ListFields leaves it out. The order of the lines is the order of the listing.
template <> struct FieldTable<HorizontalMenuSettings> {
    using S = HorizontalMenuSettings;
    static constexpr std::array fields{
        Text("backgroundColor", &S::backgroundColor),
        Text("textColor", &S::textColor),
        Text("activeBackgroundColor", &S::activeBackgroundColor),
        Text("activeTextColor", &S::activeTextColor),
        Text("borderColor", &S::borderColor),
        Text("separatorColor", &S::separatorColor),
        Text("fontFamily", &S::fontFamily),
        Text("fontStyle", &S::fontStyle),
        Text("fontSize", &S::fontSize),
        Text("fontWeight", &S::fontWeight),
        Text("borderTopWidth", &S::borderTopWidth),
        Text("borderLeftWidth", &S::borderLeftWidth),
        Text("borderBottomWidth", &S::borderBottomWidth),
        Text("borderRightWidth", &S::borderRightWidth),
        Text("className", &S::className),
        Index("selectedItem", &S::selectedItem),
    };
};

// There is no selectedItem here, so giving one for the vertical template is reported as an unknown
// field.
template <> struct FieldTable<VerticalMenuSettings> {
    using S = VerticalMenuSettings;
    static constexpr std::array fields{
        Text("backgroundColor", &S::backgroundColor),
        Text("textColor", &S::textColor),
        Text("activeBackgroundColor", &S::activeBackgroundColor),
        Text("activeTextColor", &S::activeTextColor),
        Text("borderColor", &S::borderColor),
        Text("separatorColor", &S::separatorColor),
        Text("width", &S::width),
        Text("padding", &S::padding),
        Text("fontFamily", &S::fontFamily),
        Text("fontStyle", &S::fontStyle),
        Text("fontSize", &S::fontSize),
        Text("fontWeight", &S::fontWeight),
        Text("borderTopWidth", &S::borderTopWidth),
        Text("borderLeftWidth", &S::borderLeftWidth),
        Text("borderBottomWidth", &S::borderBottomWidth),
        Text("borderRightWidth", &S::borderRightWidth),
        Text("className", &S::className),
    };
};

template <> struct FieldTable<ComboBoxMenuSettings> {
    using S = ComboBoxMenuSettings;
    static constexpr std::array fields{
        Text("backgroundColor", &S::backgroundColor),
        Text("textColor", &S::textColor),
        Text("width", &S::width),
        Text("fontFamily", &S::fontFamily),
        Text("fontStyle", &S::fontStyle),
        Text("fontSize", &S::fontSize),
        Text("fontWeight", &S::fontWeight),
        Text("className", &S::className),
        Index("selectedItem", &S::selectedItem),
    };
};

// Indexed by the value of Template, so the order must match the enumerators. TemplateName casts
// from the enumerator to the index, and ParseTemplate casts back.
constexpr std::array<std::string_view, 3> kTemplateNames{"horizontal", "vertical", "combobox"};

std::string_view TemplateName(Template which) {
    return kTemplateNames[static_cast<std::size_t>(which)];
}

// Calls fn with the settings record of the template, const or not as project is.
template <class P, class Fn> void WithSettings(P& project, Template which, Fn&& fn) {
    // fn is compiled for all three settings types, whichever case runs, so callers pass lambdas
    // taking auto&. A new template needs its own case, or fn would not be called for it.
    switch (which) {
    case Template::kHorizontal:
        fn(project.horizontal);
        return;
    case Template::kVertical:
        fn(project.vertical);
        return;
    case Template::kComboBox:
        fn(project.combobox);
        return;
    }
}

// The pointer leads into a static table, so it stays valid for the whole run; null means that the
// template has no such field.
template <class Settings> const Field<Settings>* FindField(std::string_view name) {
    for (const auto& field : FieldTable<Settings>::fields) {
        if (field.name == name) {
            return &field;
        }
    }
    return nullptr;
}

// context starts every message, e.g. `project.json: "horizontal"` or `--set "x=1"`.
template <class Settings>
const Field<Settings>& RequireField(std::string_view name, const std::string& context,
                                    Template which) {
    const auto* field = FindField<Settings>(name);
    if (field == nullptr) {
        BadInput(context + ": unknown field " + Quoted(name) + " for template " +
                 std::string(TemplateName(which)) + " (--list-fields lists them)");
    }
    return *field;
}

void CheckSingleLine(std::string_view value, const std::string& context, std::string_view what) {
    if (HoldsLineBreakOrNul(value)) {
        BadInput(context + ": " + std::string(what) +
                 " holds a line break or NUL character; values are single lines");
    }
}

template <class Settings>
void SetFromText(Settings& settings, const Field<Settings>& field, std::string_view value,
                 const std::string& context) {
    // Tested first because text is null for an index field, and using it would be undefined.
    if (field.index != nullptr) {
        try {
            settings.*field.index = ParseSelectedItem(value);
        } catch (const CliError& error) {
            // ParseSelectedItem does not know where its value came from, so its message is thrown
            // again with the context in front. It has already been through OneLine, and a second
            // pass leaves it unchanged, since the escapes are plain printable characters.
            BadInput(context + ": " + error.what());
        }
        return;
    }
    CheckSingleLine(value, context, "field " + Quoted(field.name));
    settings.*field.text = std::string(value);
}

template <class Settings>
void SetFromJson(Settings& settings, const Field<Settings>& field, const Json& value,
                 const std::string& context) {
    const std::string what = "field " + Quoted(field.name);
    if (field.index != nullptr) {
        constexpr auto kMin = std::numeric_limits<SelectedItemIndex>::min();
        constexpr auto kMax = std::numeric_limits<SelectedItemIndex>::max();
        bool fits = false;
        // The parser stores non-negative integers as unsigned, and is_number_integer is true for
        // those as well, so this case must come first. Read as int64_t, 18446744073709551615 would
        // turn into -1 and pass the range check; compared as unsigned, it is refused.
        if (value.is_number_unsigned()) {
            fits = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax);
        } else if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            fits = number >= kMin && number <= kMax;
        }
        // Also reached by values that are not integers: 1.0 is stored as a floating-point number
        // and is refused although it is whole, and so are "1" and null.
        if (!fits) {
            BadInput(context + ": " + what + " must be " + std::string(kIntegerRange) + ", not " +
                     value.dump());
        }
        settings.*field.index = value.get<SelectedItemIndex>();
        return;
    }
    // null is refused too; to keep a default, the key has to be left out.
    if (!value.is_string()) {
        BadInput(context + ": " + what + " must be a string, not " + value.type_name());
    }
    const auto& text = value.get_ref<const std::string&>();
    CheckSingleLine(text, context, what);
    settings.*field.text = text;
}

// ---------------------------------------------------------------------------------------------
// Project JSON

// Line and column (both from 1, the column counting characters) of the byte at offset.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t offset) {
    // An offset past the end is cut back to the end, so input that breaks off is reported just
    // behind its last character.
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
    // Cuts at the first ": " and keeps the whole message if there is none. The position in the
    // lead is dropped because ParseJson reports its own, which counts characters.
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
            // Each object gets its own set, so two items may both have a "caption", while one item
            // may not have it twice.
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
        // Returning false would make the parser drop the value.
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

// number counts from 1 and serves only to name the item in messages.
MenuItem ReadItem(const Json& value, std::size_t number, const std::string& source) {
    const std::string context = source + ": item " + std::to_string(number);
    if (!value.is_object()) {
        BadInput(context + " must be an object with \"caption\" and \"link\", not " +
                 value.type_name());
    }
    // Runs before the search for missing keys, so a misspelled "captoin" is named as unknown
    // instead of being reported as a missing "caption".
    for (const auto& [key, member] : value.items()) {
        if (key != "caption" && key != "link") {
            BadInput(context + ": unknown key " + Quoted(key) +
                     " (an item holds \"caption\" and \"link\")");
        }
    }
    MenuItem item;
    // Pairs each key with the member it fills, so both go through the same checks. Both keys are
    // required, but an empty string is accepted.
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
    return item;
}

template <class Settings>
void ReadSection(Settings& settings, const Json& section, std::string_view key, Template which,
                 const std::string& source) {
    const std::string context = source + ": " + Quoted(key);
    if (!section.is_object()) {
        BadInput(context + " must be an object of fields, not " + section.type_name());
    }
    // Only the fields named in the section are written; the others keep the value the record
    // already had. which is used for the message alone, as the table follows from Settings.
    for (const auto& [name, value] : section.items()) {
        SetFromJson(settings, RequireField<Settings>(name, context, which), value, context);
    }
}

} // namespace

Template ParseTemplate(std::string_view name) {
    for (std::size_t i = 0; i < kTemplateNames.size(); ++i) {
        if (kTemplateNames[i] == name) {
            return static_cast<Template>(i);
        }
    }
    BadInput("unknown template " + Quoted(name) + ": choose horizontal, vertical or combobox");
}

Part ParsePart(std::string_view name) {
    if (name == "head") {
        return Part::kHead;
    }
    if (name == "body") {
        return Part::kBody;
    }
    if (name == "page") {
        return Part::kPage;
    }
    BadInput("unknown part " + Quoted(name) + ": choose head, body or page");
}

// Parses with from_chars, whose result does not depend on the locale, and accepts the text only if
// it was used up to its last character.
SelectedItemIndex ParseSelectedItem(std::string_view text) {
    SelectedItemIndex value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    // from_chars takes an optional "-" and digits only: no blanks, "+", point or exponent.
    if (text.empty() || error != std::errc{} || stop != end) {
        BadInput("selectedItem must be " + std::string(kIntegerRange) + " in decimal digits, not " +
                 Quoted(text));
    }
    return value;
}

Project ParseProject(std::string_view json, std::string_view sourceName) {
    const std::string source(sourceName);
    const Json root = ParseJson(json, source);
    if (!root.is_object()) {
        BadInput(source + ": the project must be a JSON object, not " + root.type_name());
    }
    // Starts from the defaults, so a key that is absent from the JSON leaves its part of the
    // project at the default.
    Project project;
    for (const auto& [key, value] : root.items()) {
        if (key == "items") {
            if (!value.is_array()) {
                BadInput(source + ": \"items\" must be an array, not " + value.type_name());
            }
            std::vector<MenuItem> items;
            for (std::size_t i = 0; i < value.size(); ++i) {
                items.push_back(ReadItem(value[i], i + 1, source));
            }
            // Takes the place of the start list instead of adding to it.
            project.items = MenuItemList(std::move(items));
            continue;
        }
        // Checked before ParseTemplate, whose message would speak of an unknown template when the
        // user has mistyped a key of the project.
        if (key != "horizontal" && key != "vertical" && key != "combobox") {
            BadInput(source + ": unknown key " + Quoted(key) +
                     " (a project holds \"items\", \"horizontal\", \"vertical\", \"combobox\")");
        }
        const Template which = ParseTemplate(key);
        // The generic lambda receives the record for this key, and its type selects the field
        // table inside ReadSection.
        WithSettings(project, which,
                     [&](auto& settings) { ReadSection(settings, value, key, which, source); });
    }
    return project;
}

Project LoadProject(const std::string& path) {
    const bool fromStdin = path == "-";
    const std::string source = fromStdin ? "<stdin>" : path;
    // Takes the error number as an argument because later calls such as close may change errno. It
    // only builds the exception; the callers throw it.
    const auto ioFailure = [&](int error) {
        const std::string what = fromStdin ? std::string("the project from standard input")
                                           : "project file " + Quoted(path);
        return CliError(ExitStatus::kIoFailure,
                        "cannot read " + what + ": " + std::strerror(error));
    };

    const int fd = fromStdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw ioFailure(errno);
    }
    std::string text;
    int failure = 0;
    struct stat info {};
    // Opening a directory for reading succeeds, so it is recognized here and reported as EISDIR
    // before anything is read.
    if (::fstat(fd, &info) != 0) {
        failure = errno;
    } else if (S_ISDIR(info.st_mode)) {
        failure = EISDIR;
    }
    std::array<char, 65536> buffer{};
    // Keeps reading until end of input, since a single read may return less than the buffer holds,
    // above all from a pipe. An earlier failure skips the loop.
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
    // Standard input was not opened here and stays open. The failure is thrown only after this
    // step, so the descriptor is closed first.
    if (!fromStdin) {
        ::close(fd);
    }
    if (failure != 0) {
        throw ioFailure(failure);
    }
    return ParseProject(text, source);
}

void ApplySetting(Project& project, Template which, std::string_view assignment) {
    const std::string context = "--set " + Quoted(assignment);
    // Only the first "=" splits, so "className=a=b" sets className to "a=b", and "className=" sets
    // it to the empty string.
    const auto equals = assignment.find('=');
    if (equals == std::string_view::npos) {
        BadInput(context + ": expected FIELD=VALUE");
    }
    const auto name = assignment.substr(0, equals);
    const auto value = assignment.substr(equals + 1);
    WithSettings(project, which, [&](auto& settings) {
        using Settings = std::remove_reference_t<decltype(settings)>;
        // Settings decides which table is searched, so a field is accepted only if the chosen
        // template has it.
        SetFromText(settings, RequireField<Settings>(name, context, which), value, context);
    });
}

std::string ListFields(Template which) {
    // A fresh Project, so the listing shows the built-in defaults and not the values of a loaded
    // project.
    const Project defaults;
    std::string listing;
    WithSettings(defaults, which, [&](const auto& settings) {
        using Settings = std::remove_cvref_t<decltype(settings)>;
        for (const auto& field : FieldTable<Settings>::fields) {
            listing += field.name;
            listing += '=';
            // Each line has the FIELD=VALUE form that ApplySetting takes.
            listing += field.index != nullptr ? std::to_string(settings.*field.index)
                                              : settings.*field.text;
            listing += '\n';
        }
    });
    return listing;
}

// The generator builds all parts at once from the items and the record of the chosen template; the
// second switch then picks one of them.
Lines GeneratePart(const Project& project, Template which, Part part) {
    GeneratedCode code;
    switch (which) {
    case Template::kHorizontal:
        code = GenerateHorizontalMenu(project.items, project.horizontal);
        break;
    case Template::kVertical:
        code = GenerateVerticalMenu(project.items, project.vertical);
        break;
    case Template::kComboBox:
        code = GenerateComboBoxMenu(project.items, project.combobox);
        break;
    }
    switch (part) {
    case Part::kHead:
        // A member of a local object is not moved implicitly on return, so without std::move the
        // lines would be copied.
        return std::move(code.headCode);
    case Part::kBody:
        return std::move(code.bodyCode);
    // Leaves the switch for the return at the end, which gives the function a result on every
    // path.
    case Part::kPage:
        break;
    }
    return std::move(code.page);
}

namespace {

// Length of the well-formed UTF-8 sequence starting at text[i], or 0 if there is none.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The high bits of the first byte tell the length: 0xC3 matches the pattern for two bytes. A
    // continuation byte such as 0xA9 matches none of them and gives 0.
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 lie beyond U+10FFFF. The
    // size test must come before the loop, which reads up to text[i + length - 1].
    if (length == 0 || lead == 0xC0 || lead == 0xC1 || lead > 0xF4 || i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

} // namespace

// Walks the message by whole UTF-8 sequences where it can, and byte by byte where it must escape.
// A backslash in the message is copied as it is.
std::string OneLine(std::string_view message) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string line;
    line.reserve(message.size());
    for (std::size_t i = 0; i < message.size();) {
        const char c = message[i];
        const auto byte = static_cast<unsigned char>(c);
        const std::size_t length = Utf8SequenceLength(message, i);
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else if (length == 0 || byte < 0x20 || byte == 0x7F) {
            line += "\\x";
            line += kHex[byte >> 4];
            line += kHex[byte & 0x0F];
        } else {
            // Copies the character whole and steps over all its bytes; continue skips the single
            // step below, which is meant for escaped bytes.
            line.append(message.substr(i, length));
            i += length;
            continue;
        }
        ++i;
    }
    return line;
}

} // namespace larkspan::cli
