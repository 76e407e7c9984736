#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace larkspan {

// One menu entry. Both texts are held exactly as typed: never trimmed, checked or escaped.
struct MenuItem {
    std::string caption;
    std::string link;
    // 0 for a top entry, 1 for an entry inside the nearest level-0 entry above it, 2 for one
    // inside the nearest level-1 entry above it (see ShownLevels). Templates without nesting
    // ignore it.
    int level = 0;

    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

// The deepest level an item may have.
inline constexpr int kDeepestItemLevel = 2;

// Names at most one item, counting from 1; 0 (or anything outside 1..Count) names none.
using SelectedItemIndex = std::int32_t;

// The ordered item list and its current item. Positions count from 0; currentIndex is -1
// when no item is current. Operations with a position out of bounds change nothing.
class MenuItemList {
public:
    // The start list: one item, "Home" linking to "/", and no current item.
    MenuItemList();
    explicit MenuItemList(std::vector<MenuItem> items);

    int Count() const;
    // Precondition 0 <= p < Count(); throws std::out_of_range otherwise.
    const MenuItem& ItemAt(int p) const;

    void Append(MenuItem item);
    // Puts item at position p (0..Count()), the items from p on one place further down.
    void Insert(int p, MenuItem item);
    void ReplaceAt(int p, MenuItem item);
    void RemoveAt(int p);
    void MoveUp(int p);
    void MoveDown(int p);
    // Moves the count items from first on so that the first of them lands at position to, the
    // others keeping their order. Out of bounds changes nothing.
    void MoveRows(int first, int count, int to);

    int currentIndex() const { return current_; }
    // A value outside -1..Count()-1 is ignored.
    void setCurrentIndex(int index);

    const std::vector<MenuItem>& items() const { return items_; }

    friend bool operator==(const MenuItemList&, const MenuItemList&) = default;

private:
    std::vector<MenuItem> items_;
    int current_ = -1;
};

// The level each item stands at in the tree, in list order: its own level, unless there is no
// entry above for it to be inside. A level-1 item with no level-0 item above it is a top entry;
// a level-2 item with no level-1 item between it and the nearest level-0 item above it stands at
// level 1 (at 0 with none); a level outside 0..kDeepestItemLevel counts as the nearest in range.
// So each item stands at most one level deeper than the item above it.
std::vector<int> ShownLevels(const std::vector<MenuItem>& items);

// ShownLevels(items)[p], found from the items above p back to the nearest level-0 item only.
int ShownLevelAt(const std::vector<MenuItem>& items, int p);

// The index that a selected-item field's text names: its value when the whole text is an
// optional "-" and decimal digits within range, 0 (none) otherwise.
SelectedItemIndex SelectedItemFromText(std::string_view text);

// True when the item at 0-based position p of a list of count items is the one that
// selectedItem names.
bool IsSelectedItem(SelectedItemIndex selectedItem, int p, int count);

// "[none]" followed by every caption in list order: Count() + 1 entries.
std::vector<std::string> SelectedItemChoices(const MenuItemList& list);

} // namespace larkspan
