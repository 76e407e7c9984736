/*
 * Stores copied texts back to back in large blocks so that many short ones share a heap
 * allocation, and converts a view list into one that owns its strings. Views returned by Keep
 * point into those blocks and end with Clear.
 */
#include "model/menu_item_view_list.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace larkspan {

namespace {

// Large enough that a list of escaped texts takes few blocks, small enough not to matter for a
// short one.
constexpr std::size_t kBlockBytes = 64 * 1024;

} // namespace

void MenuItemViewList::Reserve(std::size_t count) {
    views_.reserve(count);
}

void MenuItemViewList::Clear() {
    views_.clear();
    blocks_.clear();
    blockUsed_ = 0;
    blockSize_ = 0;
}

std::string_view MenuItemViewList::Keep(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    // What is left of the old block stays unused: with 60,000 of 65,536 bytes taken, a text of
    // 10,000 starts a new one. A text above kBlockBytes gets a block of its own size. Growing
    // blocks_ moves only the pointers, so earlier views stay valid.
    if (blockSize_ - blockUsed_ < text.size()) {
        blockSize_ = std::max(kBlockBytes, text.size());
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockSize_));
        blockUsed_ = 0;
    }
    char* const kept = blocks_.back().get() + blockUsed_;
    std::memcpy(kept, text.data(), text.size());
    blockUsed_ += text.size();
    return {kept, text.size()};
}

MenuItemList ToMenuItemList(MenuItems items) {
    std::vector<MenuItem> list;
    list.reserve(items.size());
    for (const MenuItemView item : items) {
        list.push_back(MenuItem{std::string(item.caption), std::string(item.link), item.level});
    }
    return MenuItemList(std::move(list));
}

} // namespace larkspan
