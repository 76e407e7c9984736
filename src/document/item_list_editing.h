#pragma once

#include "document/item_edit.h"
#include "document/item_list_listener.h"
#include "model/menu_item_list.h"

namespace larkspan {

// Makes edit on list, or takes it back (undo), step by step, telling listener of each step, and
// makes current the row the edit leaves current.
void ApplyItemEdit(MenuItemList& list, const ItemEdit& edit, bool undo, ItemListListener& listener);

// Replaces list with items (a reset), telling listener.
void ReplaceItemList(MenuItemList& list, MenuItemList items, ItemListListener& listener);

} // namespace larkspan
