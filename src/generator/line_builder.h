#pragma once

// Internal helpers of the generators: sizing a line list before it is filled.

#include "model/menu_item_list.h"

#include <cstddef>
#include <string_view>

namespace larkspan::detail {

// The bytes that a line made of these pieces takes in a list's text, "\r\n" included.
template <typename... Pieces> constexpr std::size_t LineBytes(const Pieces&... pieces) {
    return (std::size_t{2} + ... + std::string_view(pieces).size());
}

// The bytes of all captions and links of items together. Only the lengths are read.
inline std::size_t ItemTextBytes(const MenuItemList& items) {
    std::size_t bytes = 0;
    for (const MenuItem& item : items.items()) {
        bytes += item.caption.size() + item.link.size();
    }
    return bytes;
}

} // namespace larkspan::detail
