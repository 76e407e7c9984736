#pragma once

#include "document/item_edit.h"

#include <QString>
#include <QUndoCommand>
#include <functional>

namespace larkspan::ui {

// What the Edit menu calls the change: "Add Item", "Delete Item", "Move Item Up",
// "Move Item Down", "Indent Item", "Outdent Item" or "Edit Item".
QString DescribeItemEdit(const ItemEdit& edit);

// One change of the item list, undone and redone by taking the change back or making it again
// on the list: it keeps only what changed, never a copy of the list.
class ItemListCommand : public QUndoCommand {
public:
    using Apply = std::function<void(const ItemEdit& edit, bool undo)>;

    // The change is already shown when the command is made: its first redo does nothing.
    ItemListCommand(ItemEdit edit, Apply apply);

    void undo() override;
    void redo() override;

    // The memory the step holds.
    std::size_t bytes() const { return sizeof(*this) + edit_.bytes(); }

private:
    ItemEdit edit_;
    Apply apply_;
    bool shown_ = true;
};

} // namespace larkspan::ui
