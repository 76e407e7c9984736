#pragma once

#include "generator/position_range.h"
#include "model/menu_items.h"

#include <vector>

namespace larkspan {

// A top entry of a two-level menu and the entries nested in it. The nested entries are the
// childCount items right after it in the list, so positions are all it takes.
struct TopEntry {
    int position = 0;
    int childCount = 0;

    // The 0-based list positions of the nested entries, in order.
    PositionRange children() const {
        return PositionRange(position + 1, position + 1 + childCount);
    }

    friend bool operator==(const TopEntry&, const TopEntry&) = default;
};

// The items as a two-level tree, in list order. An item of level 1 or more belongs to the
// nearest level-0 item above it; one with no level-0 item above it is a top entry, like an item
// of level 0 or below.
std::vector<TopEntry> NestItems(MenuItems items);

} // namespace larkspan
