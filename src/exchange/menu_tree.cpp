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
    bool topAbove = false;
    for (const MenuItem& item : items) {
        MenuNode node{item.caption, item.link, {}};
        if (item.level > 0 && topAbove) {
            tree.back().children.push_back(std::move(node));
        } else {
            tree.push_back(std::move(node));
            topAbove = item.level <= 0;
        }
    }
    return tree;
}

ImportedMenu TreeToItems(const std::vector<MenuNode>& tree) {
    ImportedMenu menu;
    AppendEntries(menu, tree, 0);
    return menu;
}

} // namespace larkspan
