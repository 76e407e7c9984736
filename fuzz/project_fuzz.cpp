// Feeds arbitrary bytes to ParseProject and to ParseProjectForGenerating, which must agree. A
// refusal must be an Error with one bounded line;
// anything else (a crash, a sanitizer report, another exception) is a finding. What is read must
// write, read back equal and write the same bytes again, and CheckMenu must take it.
// The project files' JSON parser must also accept and refuse what nlohmann::json's parser does,
// refusing at the same byte with the same message.

#include "generator/page_checks.h"
#include "generator/template_registry.h"
#include "project/json_event_parser.h"
#include "project/project_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Quoted texts and the parser's excerpt are bounded, and OneLine at most quadruples a byte.
constexpr std::size_t kMaxMessageBytes = 4096;

[[noreturn]] void Finding(const char* what, std::string_view detail) {
    std::fprintf(stderr, "%s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// Where and why a parse refused, or nothing when it accepted.
struct Refusal {
    bool refused = false;
    std::size_t offset = 0; // the last byte read
    std::string message;

    friend bool operator==(const Refusal&, const Refusal&) = default;
};

constexpr const char* kOutOfRange = "number out of range";

class EventSink {
public:
    void Null(std::size_t) {}
    void Boolean(std::size_t, bool) {}
    void Number(std::size_t, std::size_t, larkspan::JsonNumberKind, std::int64_t) {}
    void String(std::size_t, std::string_view) {}
    void Key(std::size_t, std::string_view) {}
    void StartObject(std::size_t) {}
    void EndObject(std::size_t) {}
    void StartArray(std::size_t) {}
    void EndArray(std::size_t) {}
    [[noreturn]] void SyntaxError(std::size_t offset, const std::string& message) {
        throw Refusal{true, offset, message};
    }
    [[noreturn]] void NumberOutOfRange(std::size_t, std::size_t end) {
        throw Refusal{true, end - 1, kOutOfRange};
    }
};

class ReferenceSink {
public:
    using Json = nlohmann::json;
    Refusal refusal;

    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(Json::number_integer_t) { return true; }
    bool number_unsigned(Json::number_unsigned_t) { return true; }
    bool number_float(Json::number_float_t, const Json::string_t&) { return true; }
    bool string(Json::string_t&) { return true; }
    bool binary(Json::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(Json::string_t&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& error) {
        std::string_view message = error.what();
        message.remove_prefix(message.find("] ") + 2);
        if (message.starts_with("parse error")) {
            message.remove_prefix(message.find(": ") + 2);
        }
        refusal = {true, position == 0 ? 0 : position - 1,
                   error.id == 406 ? kOutOfRange : std::string(message)};
        return false;
    }
};

void CompareWithTheReferenceParser(std::string_view text) {
    Refusal ours;
    try {
        EventSink sink;
        larkspan::JsonEventParser(text, sink).Parse();
    } catch (const Refusal& refusal) {
        ours = refusal;
    }
    ReferenceSink reference;
    nlohmann::json::sax_parse(text.begin(), text.end(), &reference);
    if (!(ours == reference.refusal)) {
        Finding("the parsers disagree", ours.message + " / " + reference.refusal.message);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace larkspan;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CompareWithTheReferenceParser(text);
    // The reader larkspan-gen uses, keeping item texts as views, must read or refuse alike.
    std::optional<ProjectForGenerating> viewed;
    std::string viewedRefusal;
    try {
        viewed.emplace(ParseProjectForGenerating(text, "fuzz.json"));
    } catch (const Error& error) {
        viewedRefusal = error.what();
    }
    Project project;
    try {
        project = ParseProject(text, "fuzz.json");
    } catch (const Error& error) {
        const std::string_view message = error.what();
        if (error.status() != ExitStatus::kBadInput) {
            Finding("refused with another status", message);
        }
        if (message.size() > kMaxMessageBytes || OneLine(message) != message) {
            Finding("message not one short line", message);
        }
        if (viewed || viewedRefusal != message) {
            Finding("the viewing reader refused otherwise", viewedRefusal);
        }
        return 0;
    }
    if (!viewed) {
        Finding("the viewing reader refused what was read", viewedRefusal);
    }
    if (ToMenuItemList(viewed->items()).items() != project.items.items()) {
        Finding("the viewing reader read other items", text);
    }
    const std::string json = ProjectToJson(project);
    const Project again = ParseProject(json, "written.json");
    if (!(again == project)) {
        Finding("read back differently", json);
    }
    if (ProjectToJson(again) != json) {
        Finding("written differently the second time", json);
    }
    for (const MenuTemplate& menuTemplate : Templates()) {
        CheckMenu(menuTemplate, project.items, SettingsFor(project, menuTemplate));
    }
    return 0;
}
