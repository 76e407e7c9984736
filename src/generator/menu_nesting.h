#pragma once

#include "model/menu_item_list.h"

#include <vector>

namespace larkspan {

// A top entry of a two-level menu and the entries nested in it, as 0-based list positions.
struct TopEntry {
    int position = 0;
    std::vector<int> children;

    friend bool operator==(const TopEntry&, const TopEntry&) = default;
};

// The items as a two-level tree, in list order. An item of level 1 or more belongs to the
// nearest level-0 item above it; one with no level-0 item above it is a top entry, like an item
// of level 0 or below.
std::vector<TopEntry> NestItems(const MenuItemList& items);

} // namespace larkspan
