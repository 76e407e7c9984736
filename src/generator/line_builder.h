#pragma once

// Internal helpers of the generators: sizing a line list before it is filled, and finding the
// selected item.

#include "model/menu_items.h"

#include <cstddef>
#include <string_view>

namespace larkspan::detail {

// The bytes that a line made of these pieces takes in a list's text, "\r\n" included.
template <typename... Pieces> constexpr std::size_t LineBytes(const Pieces&... pieces) {
    return (std::size_t{2} + ... + std::string_view(pieces).size());
}

// The bytes of all captions and links of items together. Only the lengths are read.
inline std::size_t ItemTextBytes(MenuItems items) {
    std::size_t bytes = 0;
    for (const MenuItemView item : items) {
        bytes += item.caption.size() + item.link.size();
    }
    return bytes;
}

// The 0-based position of the item that selectedItem names in a list of count items, or -1
// when it names none: the one position for which IsSelectedItem holds, found once rather than
// asked for every item.
inline int SelectedPosition(SelectedItemIndex selectedItem, int count) {
    return selectedItem > 0 && IsSelectedItem(selectedItem, selectedItem - 1, count)
               ? selectedItem - 1
               : -1;
}

} // namespace larkspan::detail
