#include "ui/item_edit.h"

namespace larkspan::ui {

namespace {

// Text held outside the string object itself; short texts live inside it.
std::size_t heapBytes(const std::string& text) {
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

} // namespace

std::size_t ItemEdit::bytes() const {
    return sizeof(ItemEdit) + heapBytes(before.caption) + heapBytes(before.link) +
           heapBytes(after.caption) + heapBytes(after.link);
}

} // namespace larkspan::ui
