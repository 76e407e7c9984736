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

// The items as a tree, in list order: an item of level 1 or more goes inside the nearest
// level-0 item above it; one with none above it is a top entry, as the templates show it.
std::vector<MenuNode> ItemsToTree(const std::vector<MenuItem>& items);

// The tree's entries in order, each at its depth, deeper ones folded (AppendNestedItem).
ImportedMenu TreeToItems(const std::vector<MenuNode>& tree);

} // namespace larkspan
