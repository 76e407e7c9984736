/*
 * Turns a menu tree into JSON text and back through nlohmann's ordered document type. Both
 * directions walk the nested lists recursively; the reader checks the shape of every list and
 * entry before using it and passes down a text that tells where it is, so a fault names its entry.
 * The first fault ends the reading with an Error.
 */
#include "exchange/json_menu.h"

#include <nlohmann/json.hpp>

namespace larkspan {

namespace {

using Json = nlohmann::ordered_json;

// Menu data is a few levels deep; a deeper file is no menu, and reading it would only spend
// the stack.
constexpr std::size_t kDeepestEntry = 100;

Json ToJson(const std::vector<MenuNode>& nodes) {
    Json list = Json::array();
    for (const MenuNode& node : nodes) {
        // The ordered type keeps keys as inserted, so caption, link and children come out in this
        // order; a leaf gets an empty list.
        list.push_back(Json{
            {"caption", node.caption}, {"link", node.link}, {"children", ToJson(node.children)}});
    }
    return list;
}

class JsonMenuReader {
public:
    explicit JsonMenuReader(const std::string& sourceName) : source_(sourceName) {}

    std::vector<MenuNode> Entries(const Json& list, const std::string& where, std::size_t depth) {
        if (!list.is_array()) {
            Fail(where + " is not a list of menu entries ({\"caption\", \"link\", "
                         "\"children\"})");
        }
        if (depth > kDeepestEntry) {
            Fail(where + " is nested deeper than " + std::to_string(kDeepestEntry) + " levels");
        }
        std::vector<MenuNode> nodes;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string entry = where + " entry " + std::to_string(i + 1);
            const Json& value = list[i];
            if (!value.is_object()) {
                Fail(entry + " is not an object with \"caption\" and \"link\"");
            }
            MenuNode node{Text(value, "caption", entry), Text(value, "link", entry), {}};
            // The key may be left out, but a null is not a list and fails in Entries.
            if (const auto children = value.find("children"); children != value.end()) {
                node.children = Entries(*children, entry + " children:", depth + 1);
            }
            nodes.push_back(std::move(node));
        }
        return nodes;
    }

private:
    std::string Text(const Json& entry, const char* key, const std::string& where) {
        const auto found = entry.find(key);
        if (found == entry.end() || !found->is_string()) {
            Fail(where + " needs \"" + key + "\" as a string");
        }
        return found->get<std::string>();
    }

    [[noreturn]] void Fail(const std::string& message) {
        throw Error(ExitStatus::kBadInput, source_ + ": " + message);
    }

    const std::string& source_;
};

} // namespace

std::string WriteJsonMenu(const std::vector<MenuNode>& tree) {
    // Text outside ASCII is written as it is, and the strict handler makes dump throw on a text
    // that is not valid UTF-8 rather than replace bytes.
    return ToJson(tree).dump(2, ' ', false, Json::error_handler_t::strict) + "\n";
}

std::vector<MenuNode> ReadJsonMenu(std::string_view json, const std::string& sourceName) {
    Json document;
    try {
        document = Json::parse(json);
    } catch (const Json::parse_error& error) {
        throw Error(ExitStatus::kBadInput, sourceName + ": invalid JSON: " + error.what());
    }
    return JsonMenuReader(sourceName).Entries(document, "the menu", 0);
}

} // namespace larkspan
