/*
 * Adds up the memory an ItemEdit holds: the object, its texts and any whole lists.
 */
#include "document/item_edit.h"

namespace larkspan {

namespace {

// Text held outside the string object itself; short texts live inside it.
std::size_t heapBytes(const std::string& text) {
    // An empty string's capacity is its built-in room; more than that means an allocation, with
    // one byte for the terminating null.
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

// A shared list counts in full, even if others hold it.
std::size_t listBytes(const std::shared_ptr<const MenuItemList>& list) {
    if (!list) {
        return 0;
    }
    std::size_t bytes = sizeof(MenuItemList) + list->items().capacity() * sizeof(MenuItem);
    for (const MenuItem& item : list->items()) {
        bytes += heapBytes(item.caption) + heapBytes(item.link);
    }
    return bytes;
}

} // namespace

std::size_t ItemEdit::bytes() const {
    return sizeof(ItemEdit) + heapBytes(before.caption) + heapBytes(before.link) +
           heapBytes(after.caption) + heapBytes(after.link) + listBytes(listBefore) +
           listBytes(listAfter);
}

} // namespace larkspan
