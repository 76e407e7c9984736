#pragma once

#include "generator/position_range.h"
#include "model/menu_items.h"

#include <span>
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

// A top entry of a three-level menu: its groups are the groupCount groups from firstGroup on in
// GroupedItems::groups.
struct GroupedEntry {
    int position = 0;
    int firstGroup = 0;
    int groupCount = 0;

    friend bool operator==(const GroupedEntry&, const GroupedEntry&) = default;
};

// The items as a three-level tree, each item at the level it stands at (ShownLevels): the top
// entries in list order, and every entry's groups in list order in one array, so that a tree of
// a million entries takes two blocks of memory, not one per entry.
struct GroupedItems {
    std::vector<GroupedEntry> entries;
    std::vector<MenuGroup> groups;

    std::span<const MenuGroup> groupsOf(const GroupedEntry& entry) const {
        return std::span<const MenuGroup>(groups).subspan(
            static_cast<std::size_t>(entry.firstGroup), static_cast<std::size_t>(entry.groupCount));
    }
    // One past the last position inside entry.
    int end(const GroupedEntry& entry) const {
        if (entry.groupCount == 0) {
            return entry.position + 1;
        }
        const MenuGroup& last =
            groups[static_cast<std::size_t>(entry.firstGroup + entry.groupCount - 1)];
        return last.position + 1 + last.childCount;
    }
};

GroupedItems GroupItems(MenuItems items);

// The items as a two-level tree, in list order. An item of level 1 or more belongs to the
// nearest level-0 item above it; one with no level-0 item above it is a top entry, like an item
// of level 0 or below.
std::vector<TopEntry> NestItems(MenuItems items);

} // namespace larkspan
