#include "model/menu_item_list.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>

namespace larkspan {

MenuItemList::MenuItemList() : items_{MenuItem{"Home", "/"}} {}

MenuItemList::MenuItemList(std::vector<MenuItem> items) : items_(std::move(items)) {}

int MenuItemList::Count() const {
    return static_cast<int>(items_.size());
}

const MenuItem& MenuItemList::ItemAt(int p) const {
    if (p < 0 || p >= Count()) {
        throw std::out_of_range("menu item position out of range");
    }
    return items_[static_cast<std::size_t>(p)];
}

void MenuItemList::Append(MenuItem item) {
    items_.push_back(std::move(item));
}

void MenuItemList::Insert(int p, MenuItem item) {
    if (p >= 0 && p <= Count()) {
        items_.insert(items_.begin() + p, std::move(item));
    }
}

void MenuItemList::ReplaceAt(int p, MenuItem item) {
    if (p >= 0 && p < Count()) {
        items_[static_cast<std::size_t>(p)] = std::move(item);
    }
}

void MenuItemList::RemoveAt(int p) {
    if (p >= 0 && p < Count()) {
        items_.erase(items_.begin() + p);
        current_ = -1;
    }
}

void MenuItemList::MoveUp(int p) {
    if (p > 0 && p < Count()) {
        std::swap(items_[static_cast<std::size_t>(p)], items_[static_cast<std::size_t>(p - 1)]);
        current_ = p - 1;
    }
}

void MenuItemList::MoveDown(int p) {
    if (p >= 0 && p < Count() - 1) {
        std::swap(items_[static_cast<std::size_t>(p)], items_[static_cast<std::size_t>(p + 1)]);
        current_ = p + 1;
    }
}

void MenuItemList::MoveRows(int first, int count, int to) {
    if (first < 0 || count <= 0 || to < 0 || first + count > Count() || to + count > Count()) {
        return;
    }
    const auto begin = items_.begin();
    if (to < first) {
        std::rotate(begin + to, begin + first, begin + first + count);
    } else if (to > first) {
        std::rotate(begin + first, begin + first + count, begin + to + count);
    }
}

void MenuItemList::setCurrentIndex(int index) {
    if (index >= -1 && index < Count()) {
        current_ = index;
    }
}

bool IsSelectedItem(SelectedItemIndex selectedItem, int p, int count) {
    return selectedItem > 0 && selectedItem <= count && selectedItem == p + 1;
}

std::vector<std::string> SelectedItemChoices(const MenuItemList& list) {
    std::vector<std::string> choices;
    choices.reserve(static_cast<std::size_t>(list.Count()) + 1);
    choices.emplace_back("[none]");
    for (const MenuItem& item : list.items()) {
        choices.push_back(item.caption);
    }
    return choices;
}

SelectedItemIndex SelectedItemFromText(std::string_view text) {
    SelectedItemIndex value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    return error == std::errc{} && stop == end ? value : 0;
}

} // namespace larkspan
