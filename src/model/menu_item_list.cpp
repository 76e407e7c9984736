/*
 * Keeps the ordered menu entries with a current position, and works out from the flat list how
 * deep each entry stands in the menu tree. Levels are stored as given and only interpreted on
 * reading, so moving or removing an entry can change the shown level of those below it without
 * touching their data. Selected-item indexes count from 1 and list positions from 0; the helpers
 * at the end convert between the two.
 */
#include "model/menu_item_list.h"

#include "model/menu_items.h"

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
        // Leaves no current item, whichever one was removed; a caller that wants one sets it
        // again.
        current_ = -1;
    }
}

void MenuItemList::MoveUp(int p) {
    if (p > 0 && p < Count()) {
        std::swap(items_[static_cast<std::size_t>(p)], items_[static_cast<std::size_t>(p - 1)]);
        // The current position follows the moved item, so calling again with currentIndex()
        // carries it further up.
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
    // Both moves rotate only the span between the old and new places. With A B C D E, first 1,
    // count 2 and to 2, the span B C D becomes D B C, giving A D B C E with B at position 2. When
    // to equals first nothing moves.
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

namespace {

int LevelInRange(const MenuItem& item) {
    return std::clamp(item.level, 0, kDeepestItemLevel);
}

} // namespace

namespace {

// ShownLevels over count items whose levels levelAt gives.
template <typename LevelAt> std::vector<int> ShownLevelsOf(std::size_t count, LevelAt levelAt) {
    std::vector<int> shown;
    shown.reserve(count);
    bool levelZeroAbove = false;
    // Whether a level-1 item stands between the nearest level-0 item above and here.
    bool levelOneAbove = false;
    // Levels 1, 0, 2, 1, 2 show as 0, 0, 1, 1, 2: the first has no level-0 item above it, the
    // third no level-1 item since the last level 0, and the fifth has both. A level-1 item shown
    // at 0 does not set levelOneAbove, so what follows it stays at 0 too.
    for (std::size_t i = 0; i < count; ++i) {
        const int level = std::clamp(levelAt(i), 0, kDeepestItemLevel);
        if (level == 0) {
            levelZeroAbove = true;
            levelOneAbove = false;
            shown.push_back(0);
        } else if (!levelZeroAbove) {
            shown.push_back(0);
        } else if (level == 1) {
            levelOneAbove = true;
            shown.push_back(1);
        } else {
            shown.push_back(levelOneAbove ? 2 : 1);
        }
    }
    return shown;
}

} // namespace

std::vector<int> ShownLevels(const std::vector<MenuItem>& items) {
    return ShownLevelsOf(items.size(), [&](std::size_t i) { return items[i].level; });
}

std::vector<int> ShownLevels(MenuItems items) {
    return ShownLevelsOf(items.size(), [&](std::size_t i) { return items[i].level; });
}

// Gives what ShownLevels would for p without building the whole vector: it walks upwards, noting
// any level-1 item, until a level-0 item settles the answer. A position out of bounds gives 0.
int ShownLevelAt(const std::vector<MenuItem>& items, int p) {
    if (p < 0 || p >= static_cast<int>(items.size())) {
        return 0;
    }
    const int level = LevelInRange(items[static_cast<std::size_t>(p)]);
    if (level == 0) {
        return 0;
    }
    bool levelOneAbove = false;
    for (int q = p - 1; q >= 0; --q) {
        const int above = LevelInRange(items[static_cast<std::size_t>(q)]);
        if (above == 0) {
            return level == 1 || !levelOneAbove ? 1 : 2;
        }
        levelOneAbove = levelOneAbove || above == 1;
    }
    return 0;
}

// The test for selectedItem > 0 keeps 0, which means none, from matching p = -1.
bool IsSelectedItem(SelectedItemIndex selectedItem, int p, int count) {
    return selectedItem > 0 && selectedItem <= count && selectedItem == p + 1;
}

// The leading "[none]" makes an entry's place in the result equal its SelectedItemIndex: entry 3
// is the item at position 2.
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
    // from_chars accepts neither leading spaces nor "+", and stops at the first character that is
    // not a digit. So "3" gives 3, while "3x", an empty text and a number too large for the type
    // give 0.
    const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    return error == std::errc{} && stop == end ? value : 0;
}

} // namespace larkspan
