/*
 * Turns a flat list of levelled items into trees that store list positions instead of items.
 * NestItems works from the raw levels, GroupItems from those of ShownLevels. Both count before
 * they fill and append in list order, so the newest element is the parent of the next nested item.
 */
#include "generator/menu_nesting.h"

#include <algorithm>

namespace larkspan {

namespace {

// Whether item is nested, given whether a level-0 item stands above it.
bool IsNested(const MenuItemView& item, bool levelZeroSeen) {
    return item.level >= 1 && levelZeroSeen;
}

} // namespace

// Levels 1, 0, 2, 1, 0 give the entries {0, 0}, {1, 2} and {4, 0}.
std::vector<TopEntry> NestItems(MenuItems items) {
    const MenuItems list = items;
    // Counted first, so that the tree takes its memory once.
    std::size_t topEntries = 0;
    bool levelZeroSeen = false;
    for (const MenuItemView item : list) {
        if (!IsNested(item, levelZeroSeen)) {
            ++topEntries;
            levelZeroSeen = levelZeroSeen || item.level <= 0;
        }
    }
    std::vector<TopEntry> tree;
    tree.reserve(topEntries);
    // Starts over so that the second pass decides exactly as the counting pass did.
    levelZeroSeen = false;
    for (int p = 0; p < static_cast<int>(list.size()); ++p) {
        const MenuItemView item = list[static_cast<std::size_t>(p)];
        if (IsNested(item, levelZeroSeen)) {
            ++tree.back().childCount;
        } else {
            tree.push_back({p, 0});
            levelZeroSeen = levelZeroSeen || item.level <= 0;
        }
    }
    return tree;
}

// Shown levels 0, 1, 2, 2, 1, 0 give entries {0, 0, 2} and {5, 2, 0}, and groups {1, 2} and {4,
// 0}.
GroupedItems GroupItems(MenuItems items) {
    const std::vector<int> levels = ShownLevels(items);
    GroupedItems tree;
    tree.entries.reserve(static_cast<std::size_t>(std::count(levels.begin(), levels.end(), 0)));
    tree.groups.reserve(static_cast<std::size_t>(std::count(levels.begin(), levels.end(), 1)));
    // Relies on ShownLevels never skipping a level: back() needs an entry before any 1 and a group
    // before any 2.
    for (int p = 0; p < static_cast<int>(levels.size()); ++p) {
        switch (levels[static_cast<std::size_t>(p)]) {
        case 0:
            tree.entries.push_back({p, static_cast<int>(tree.groups.size()), 0});
            break;
        case 1:
            tree.groups.push_back({p, 0});
            ++tree.entries.back().groupCount;
            break;
        default:
            ++tree.groups.back().childCount;
            break;
        }
    }
    return tree;
}

} // namespace larkspan
