#include "ui/item_list_command.h"

#include <utility>

namespace larkspan::ui {

QString DescribeItemChange(const MenuItemList& before, const MenuItemList& after) {
    if (after.Count() > before.Count()) {
        return QStringLiteral("Add Item");
    }
    if (after.Count() < before.Count()) {
        return QStringLiteral("Delete Item");
    }
    // A move keeps the moved item current, one place away, and swaps it with its neighbour.
    const int from = before.currentIndex();
    const int to = after.currentIndex();
    if (from >= 0 && to >= 0 && (to == from + 1 || to == from - 1) &&
        before.ItemAt(from) == after.ItemAt(to) && before.ItemAt(to) == after.ItemAt(from)) {
        return to > from ? QStringLiteral("Move Item Down") : QStringLiteral("Move Item Up");
    }
    return QStringLiteral("Edit Item");
}

ItemListCommand::ItemListCommand(MenuItemList before, MenuItemList after, Apply apply)
    : QUndoCommand(DescribeItemChange(before, after)), before_(std::move(before)),
      after_(std::move(after)), apply_(std::move(apply)) {}

void ItemListCommand::undo() {
    apply_(before_);
}

void ItemListCommand::redo() {
    if (std::exchange(shown_, false)) {
        return;
    }
    apply_(after_);
}

} // namespace larkspan::ui
