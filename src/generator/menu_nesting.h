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

// A level-1 entry of a three-level menu and the level-2 entries inside it, which follow it.
struct MenuGroup {
    int position = 0;
    int childCount = 0;

    PositionRange children() const {
        return PositionRange(position + 1, position + 1 + childCount);
    }

    friend bool operator==(const MenuGroup&, const MenuGroup&) = default;
};

// A top entry of a three-level menu and its groups, which take the positions up to end.
struct GroupedEntry {
    int position = 0;
    std::vector<MenuGroup> groups;

    // One past the last position inside the entry.
    int end() const {
        return groups.empty() ? position + 1
                              : groups.back().position + 1 + groups.back().childCount;
    }

    friend bool operator==(const GroupedEntry&, const GroupedEntry&) = default;
};

// The items as a three-level tree, in list order, each item at the level it stands at
// (ShownLevels).
std::vector<GroupedEntry> GroupItems(MenuItems items);

// The items as a two-level tree, in list order. An item of level 1 or more belongs to the
// nearest level-0 item above it; one with no level-0 item above it is a top entry, like an item
// of level 0 or below.
std::vector<TopEntry> NestItems(MenuItems items);

} // namespace larkspan
