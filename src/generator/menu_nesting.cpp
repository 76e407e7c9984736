#include "generator/menu_nesting.h"

namespace larkspan {

std::vector<TopEntry> NestItems(const MenuItemList& items) {
    std::vector<TopEntry> tree;
    bool levelZeroSeen = false;
    for (int p = 0; p < items.Count(); ++p) {
        const bool nested = items.ItemAt(p).level >= 1 && levelZeroSeen;
        if (nested) {
            tree.back().children.push_back(p);
        } else {
            tree.push_back({p, {}});
            levelZeroSeen = levelZeroSeen || items.ItemAt(p).level <= 0;
        }
    }
    return tree;
}

} // namespace larkspan
