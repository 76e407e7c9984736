#pragma once

#include "model/menu_item_list.h"

#include <cstddef>
#include <memory>

namespace larkspan {

// One change of the item list, holding only what changed: enough to make it again or take it
// back on the list it was made on. Undo steps keep these instead of copies of the list, so a
// step costs memory in proportion to the change.
struct ItemEdit {
    // kReplaceAll: the whole list was replaced from outside the page (see ItemsPage::setItems).
    enum class Kind { kAdd, kEdit, kDelete, kMoveUp, kMoveDown, kIndent, kOutdent, kReplaceAll };
    Kind kind = Kind::kEdit;
    // kAdd: where the item went in; kDelete: where it was taken from; kEdit, kIndent and
    // kOutdent: the item changed; moves: the first row of the moved rows before the move.
    int row = 0;
    // Moves: how many rows moved together (an entry and the entries inside it) and where the
    // first of them landed. kIndent and kOutdent: how many rows from row on went one level
    // deeper or one level up together; kOutdent: where the first of them landed, after the
    // other entries of their former parent.
    int count = 1;
    int target = 0;
    // kDelete: how many rows after the deleted one went one level up with it, third-level
    // items that would otherwise stand two levels below the item above them.
    int outdented = 0;
    // The item as it was (all kinds but kAdd) and as it is (all kinds but kDelete); moves
    // keep neither.
    MenuItem before;
    MenuItem after;
    // kReplaceAll: the lists before and after.
    std::shared_ptr<const MenuItemList> listBefore;
    std::shared_ptr<const MenuItemList> listAfter;
    // The current row before and after the change: undo shows the one before, redo the other.
    int currentBefore = -1;
    int currentAfter = -1;

    // The memory the edit holds, its texts included.
    std::size_t bytes() const;
};

} // namespace larkspan
