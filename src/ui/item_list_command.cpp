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
    const int to = after.currentIndex();
    if (to >= 0 && to < before.Count()) {
        const MenuItem& was = before.ItemAt(to);
        const MenuItem& is = after.ItemAt(to);
        if (was.level != is.level && was.caption == is.caption && was.link == is.link) {
            return is.level > was.level ? QStringLiteral("Indent Item")
                                        : QStringLiteral("Outdent Item");
        }
    }
    // A move keeps the moved item current and swaps it with its neighbour.
    for (const int from : {to + 1, to - 1}) {
        if (to >= 0 && to < before.Count() && from >= 0 && from < before.Count() &&
            before.ItemAt(from) == after.ItemAt(to) && before.ItemAt(to) == after.ItemAt(from)) {
            return from > to ? QStringLiteral("Move Item Up") : QStringLiteral("Move Item Down");
        }
    }
    return QStringLiteral("Edit Item");
}

ItemListCommand::ItemListCommand(Snapshot before, Snapshot after, Apply apply)
    : QUndoCommand(DescribeItemChange(*before, *after)), before_(std::move(before)),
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
