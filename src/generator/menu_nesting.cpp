#include "generator/menu_nesting.h"

namespace larkspan {

namespace {

// Whether item is nested, given whether a level-0 item stands above it.
bool IsNested(const MenuItemView& item, bool levelZeroSeen) {
    return item.level >= 1 && levelZeroSeen;
}

} // namespace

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

std::vector<GroupedEntry> GroupItems(MenuItems items) {
    const std::vector<int> levels = ShownLevels(items);
    std::vector<GroupedEntry> tree;
    for (int p = 0; p < static_cast<int>(levels.size()); ++p) {
        switch (levels[static_cast<std::size_t>(p)]) {
        case 0:
            tree.push_back({p, {}});
            break;
        case 1:
            tree.back().groups.push_back({p, 0});
            break;
        default:
            ++tree.back().groups.back().childCount;
            break;
        }
    }
    return tree;
}

} // namespace larkspan
