#include "exchange/menu_tree.h"

namespace larkspan {

namespace {

void AppendEntries(ImportedMenu& menu, const std::vector<MenuNode>& nodes, std::size_t depth) {
    for (const MenuNode& node : nodes) {
        AppendNestedItem(menu, MenuItem{node.caption, node.link, 0}, depth);
        AppendEntries(menu, node.children, depth + 1);
    }
}

} // namespace

std::vector<MenuNode> ItemsToTree(const std::vector<MenuItem>& items) {
    std::vector<MenuNode> tree;
    const std::vector<int> levels = ShownLevels(items);
    for (std::size_t p = 0; p < items.size(); ++p) {
        // Each item stands at most one level below the one above, so its parent is the last
        // node of the level above.
        std::vector<MenuNode>* siblings = &tree;
        for (int level = 0; level < levels[p]; ++level) {
            siblings = &siblings->back().children;
        }
        siblings->push_back({items[p].caption, items[p].link, {}});
    }
    return tree;
}

ImportedMenu TreeToItems(const std::vector<MenuNode>& tree) {
    ImportedMenu menu;
    AppendEntries(menu, tree, 0);
    return menu;
}

} // namespace larkspan
