#include "exchange/hugo_menu.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <toml++/toml.h>

namespace larkspan {

namespace {

constexpr std::int64_t kWeightStep = 10;

void AppendEntries(toml::array& entries, const std::vector<MenuNode>& nodes,
                   const std::string& parent) {
    for (const MenuNode& node : nodes) {
        const std::int64_t position = static_cast<std::int64_t>(entries.size()) + 1;
        const std::string identifier = "item-" + std::to_string(position);
        toml::table entry{{"name", node.caption},
                          {"url", node.link},
                          {"weight", position * kWeightStep},
                          {"identifier", identifier}};
        if (!parent.empty()) {
            entry.insert("parent", parent);
        }
        entries.push_back(std::move(entry));
        AppendEntries(entries, node.children, identifier);
    }
}

struct HugoEntry {
    std::string name;
    std::string url;
    std::int64_t weight = 0;
    std::string identifier; // the name when the entry has none, as Hugo keys it
    std::string parent;
    std::size_t order = 0;
};

std::string TextOf(const toml::table& entry, std::string_view key) {
    return entry[key].value_or(std::string());
}

// Hugo's order: by weight, entries without one (weight 0) after those with one, then by name.
bool ComesBefore(const HugoEntry& a, const HugoEntry& b) {
    const auto key = [](const HugoEntry& e) { return std::tuple(e.weight == 0, e.weight, e.name); };
    return key(a) < key(b);
}

toml::table ParseToml(std::string_view toml, const std::string& sourceName) {
    try {
        return toml::parse(toml, sourceName);
    } catch (const toml::parse_error& error) {
        const auto& where = error.source().begin;
        throw Error(ExitStatus::kBadInput,
                    sourceName + ": invalid TOML: " + std::string(error.description()) + " (line " +
                        std::to_string(where.line) + ", column " + std::to_string(where.column) +
                        ")");
    }
}

// The entries of the main menu, in Hugo's order.
std::vector<HugoEntry> MainMenuEntries(const toml::table& document, const std::string& sourceName) {
    // Hugo takes "menu" as well as "menus".
    const toml::array* list = document["menus"]["main"].as_array();
    if (list == nullptr) {
        list = document["menu"]["main"].as_array();
    }
    if (list == nullptr) {
        throw Error(ExitStatus::kBadInput,
                    sourceName + ": no main menu: expected [[menus.main]] entries");
    }
    std::vector<HugoEntry> entries;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const toml::table* table = list->get(i)->as_table();
        if (table == nullptr) {
            throw Error(ExitStatus::kBadInput, sourceName + ": menus.main entry " +
                                                   std::to_string(i + 1) + " is not a table");
        }
        HugoEntry entry{TextOf(*table, "name"),
                        TextOf(*table, "url"),
                        (*table)["weight"].value_or(std::int64_t{0}),
                        TextOf(*table, "identifier"),
                        TextOf(*table, "parent"),
                        i};
        if (entry.url.empty()) {
            entry.url = TextOf(*table, "pageRef");
        }
        if (entry.identifier.empty()) {
            entry.identifier = entry.name;
        }
        entries.push_back(std::move(entry));
    }
    std::stable_sort(entries.begin(), entries.end(), ComesBefore);
    return entries;
}

// The entries grouped under their parents: top entries, and the entries below each identifier.
struct EntryFamilies {
    std::vector<const HugoEntry*> roots;
    std::map<std::string, std::vector<const HugoEntry*>> childrenOf;
};

// An entry whose parent is not there (or is itself) becomes a top entry, with a warning.
EntryFamilies GroupUnderParents(const std::vector<HugoEntry>& entries,
                                std::vector<std::string>& warnings) {
    std::set<std::string> identifiers;
    for (const HugoEntry& entry : entries) {
        identifiers.insert(entry.identifier);
    }
    EntryFamilies families;
    for (const HugoEntry& entry : entries) {
        if (entry.parent.empty()) {
            families.roots.push_back(&entry);
        } else if (!identifiers.contains(entry.parent) || entry.parent == entry.identifier) {
            warnings.push_back("menu entry " + Quoted(entry.name) + " names the parent " +
                               Quoted(entry.parent) +
                               ", which is not there; it becomes a top "
                               "entry");
            families.roots.push_back(&entry);
        } else {
            families.childrenOf[entry.parent].push_back(&entry);
        }
    }
    return families;
}

// The tree of entries, built with a stack of its own: parents may chain as long as the file is.
// Parents in a loop are reached from no top entry; they become top entries themselves.
std::vector<MenuNode> BuildTree(const std::vector<HugoEntry>& entries,
                                const EntryFamilies& families, std::vector<std::string>& warnings) {
    std::set<const HugoEntry*> placed;
    std::vector<MenuNode> tree;
    struct Work {
        const HugoEntry* entry;
        std::vector<MenuNode>* into;
    };
    std::vector<Work> stack;
    const auto pushAll = [&](const std::vector<const HugoEntry*>& group,
                             std::vector<MenuNode>* into) {
        for (auto it = group.rbegin(); it != group.rend(); ++it) {
            stack.push_back({*it, into});
        }
    };
    pushAll(families.roots, &tree);
    std::size_t nextUnplaced = 0;
    while (!stack.empty() || placed.size() < entries.size()) {
        if (stack.empty()) {
            while (placed.contains(&entries[nextUnplaced])) {
                ++nextUnplaced;
            }
            warnings.push_back("menu entry " + Quoted(entries[nextUnplaced].name) +
                               " is in a loop of parents; it becomes a top entry");
            stack.push_back({&entries[nextUnplaced], &tree});
        }
        const Work work = stack.back();
        stack.pop_back();
        if (!placed.insert(work.entry).second) {
            continue;
        }
        work.into->push_back(MenuNode{work.entry->name, work.entry->url, {}});
        const auto found = families.childrenOf.find(work.entry->identifier);
        if (found != families.childrenOf.end()) {
            // Depth first: a list gets its next entry only after everything below the entry
            // before it is placed, so no list on the stack moves while it is there.
            pushAll(found->second, &work.into->back().children);
        }
    }
    return tree;
}

} // namespace

std::string WriteHugoMenu(const std::vector<MenuNode>& tree) {
    toml::array entries;
    AppendEntries(entries, tree, "");
    toml::table document{{"menus", toml::table{{"main", std::move(entries)}}}};
    std::ostringstream text;
    text << document << '\n';
    return text.str();
}

std::vector<MenuNode> ReadHugoMenu(std::string_view toml, const std::string& sourceName,
                                   std::vector<std::string>& warnings) {
    const std::vector<HugoEntry> entries = MainMenuEntries(ParseToml(toml, sourceName), sourceName);
    return BuildTree(entries, GroupUnderParents(entries, warnings), warnings);
}

} // namespace larkspan
