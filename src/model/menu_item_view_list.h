#pragma once

#include "model/menu_items.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace larkspan {

// An item list built once and read many times, without a heap block per text: each item's
// texts either stay views into storage that outlives the list (a file's text kept beside it) or
// are copied into the list's own arena, a few large blocks.
class MenuItemViewList {
public:
    MenuItemViewList() = default;
    MenuItemViewList(const MenuItemViewList&) = delete;
    MenuItemViewList& operator=(const MenuItemViewList&) = delete;
    MenuItemViewList(MenuItemViewList&&) = default;
    MenuItemViewList& operator=(MenuItemViewList&&) = default;

    void Reserve(std::size_t count);
    void Clear();
    // Appends item as it is: its texts must outlive the list.
    void Append(const MenuItemView& item) { views_.push_back(item); }
    // A copy of text in the arena, valid as long as the list.
    std::string_view Keep(std::string_view text);

    MenuItems items() const { return MenuItems(std::span<const MenuItemView>(views_)); }
    std::size_t size() const { return views_.size(); }
    const MenuItemView* data() const { return views_.data(); }
    std::size_t capacity() const { return views_.capacity(); }

private:
    std::vector<MenuItemView> views_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockUsed_ = 0;
    std::size_t blockSize_ = 0;
};

// The items as a MenuItemList of their own strings.
MenuItemList ToMenuItemList(MenuItems items);

} // namespace larkspan
