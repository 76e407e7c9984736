/*
 * Wraps an item change as an undo step with a menu text. Both directions call the same callback
 * with the stored edit, and the flag tells it whether to take the change back or make it again.
 */
#include "ui/item_list_command.h"

#include <utility>

namespace larkspan::ui {

QString DescribeItemEdit(const ItemEdit& edit) {
    switch (edit.kind) {
    case ItemEdit::Kind::kAdd:
        return QStringLiteral("Add Item");
    case ItemEdit::Kind::kDelete:
        return QStringLiteral("Delete Item");
    case ItemEdit::Kind::kMoveUp:
        return QStringLiteral("Move Item Up");
    case ItemEdit::Kind::kMoveDown:
        return QStringLiteral("Move Item Down");
    case ItemEdit::Kind::kIndent:
        return QStringLiteral("Indent Item");
    case ItemEdit::Kind::kOutdent:
        return QStringLiteral("Outdent Item");
    case ItemEdit::Kind::kReplaceAll:
        // A replaced list is named by its size: 3 items becoming 4 is "Add Item", while equal
        // counts fall through to "Edit Item". Both lists must be present for this kind.
        if (edit.listAfter->Count() != edit.listBefore->Count()) {
            return edit.listAfter->Count() > edit.listBefore->Count()
                       ? QStringLiteral("Add Item")
                       : QStringLiteral("Delete Item");
        }
        break;
    case ItemEdit::Kind::kEdit:
        break;
    }
    return QStringLiteral("Edit Item");
}

ItemListCommand::ItemListCommand(ItemEdit edit, Apply apply)
    : QUndoCommand(DescribeItemEdit(edit)), edit_(std::move(edit)), apply_(std::move(apply)) {}

void ItemListCommand::undo() {
    apply_(edit_, true);
}

void ItemListCommand::redo() {
    // Swallows the redo() that QUndoStack::push makes at once; later calls go through.
    if (std::exchange(shown_, false)) {
        return;
    }
    apply_(edit_, false);
}

} // namespace larkspan::ui
