#pragma once

#include "exchange/imported_menu.h"
#include "model/menu_item_list.h"

#include <string>
#include <vector>

namespace larkspan {

// One entry of menu data as site generators nest it: any depth, children in order.
struct MenuNode {
    std::string caption;
    std::string link;
    std::vector<MenuNode> children;

    friend bool operator==(const MenuNode&, const MenuNode&) = default;
};

// The items as a tree, in list order, each at the level it stands at (ShownLevels), as the
// three-level templates show it.
std::vector<MenuNode> ItemsToTree(const std::vector<MenuItem>& items);

// The tree's entries in order, each at its depth, deeper ones folded (AppendNestedItem).
ImportedMenu TreeToItems(const std::vector<MenuNode>& tree);

} // namespace larkspan
