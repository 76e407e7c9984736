#include "exchange/jekyll_menu.h"

#include "model/error.h"

#include <yaml-cpp/yaml.h>

namespace larkspan {

namespace {

constexpr std::size_t kDeepestEntry = 100;

void EmitEntries(YAML::Emitter& out, const std::vector<MenuNode>& nodes) {
    out << YAML::BeginSeq;
    for (const MenuNode& node : nodes) {
        out << YAML::BeginMap;
        out << YAML::Key << "title" << YAML::Value << YAML::DoubleQuoted << node.caption;
        out << YAML::Key << "url" << YAML::Value << YAML::DoubleQuoted << node.link;
        if (!node.children.empty()) {
            out << YAML::Key << "children" << YAML::Value;
            EmitEntries(out, node.children);
        }
        out << YAML::EndMap;
    }
    out << YAML::EndSeq;
}

class JekyllMenuReader {
public:
    explicit JekyllMenuReader(const std::string& sourceName) : source_(sourceName) {}

    std::vector<MenuNode> Entries(const YAML::Node& list, const std::string& where,
                                  std::size_t depth) {
        if (!list.IsSequence()) {
            Fail(where + " is not a list of entries with title, url and children");
        }
        if (depth > kDeepestEntry) {
            Fail(where + " is nested deeper than " + std::to_string(kDeepestEntry) + " levels");
        }
        std::vector<MenuNode> nodes;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string entry = where + " entry " + std::to_string(i + 1);
            const YAML::Node value = list[i];
            if (!value.IsMap()) {
                Fail(entry + " is not a mapping with title and url");
            }
            MenuNode node{Text(value, "title", entry), Text(value, "url", entry), {}};
            if (const YAML::Node children = value["children"]; children && !children.IsNull()) {
                node.children = Entries(children, entry + " children:", depth + 1);
            }
            nodes.push_back(std::move(node));
        }
        return nodes;
    }

private:
    std::string Text(const YAML::Node& entry, const char* key, const std::string& where) {
        const YAML::Node value = entry[key];
        if (!value || !value.IsScalar()) {
            Fail(where + " needs " + key + " as a text");
        }
        return value.Scalar();
    }

    [[noreturn]] void Fail(const std::string& message) {
        throw Error(ExitStatus::kBadInput, source_ + ": " + message);
    }

    const std::string& source_;
};

} // namespace

std::string WriteJekyllMenu(const std::vector<MenuNode>& tree) {
    YAML::Emitter out;
    out.SetOutputCharset(YAML::EmitNonAscii);
    if (tree.empty()) {
        out << YAML::Flow;
    }
    EmitEntries(out, tree);
    return std::string(out.c_str(), out.size()) + "\n";
}

std::vector<MenuNode> ReadJekyllMenu(std::string_view yaml, const std::string& sourceName) {
    YAML::Node document;
    try {
        document = YAML::Load(std::string(yaml));
    } catch (const YAML::Exception& error) {
        throw Error(ExitStatus::kBadInput, sourceName + ": invalid YAML: " + error.what());
    }
    return JekyllMenuReader(sourceName).Entries(document, "the menu", 0);
}

} // namespace larkspan
