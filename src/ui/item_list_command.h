#pragma once

#include "model/menu_item_list.h"

#include <QString>
#include <QUndoCommand>
#include <functional>
#include <memory>

namespace larkspan::ui {

// What turned before into after, as the Edit menu names it: "Add Item", "Delete Item",
// "Move Item Up", "Move Item Down", "Indent Item", "Outdent Item" or "Edit Item".
QString DescribeItemChange(const MenuItemList& before, const MenuItemList& after);

// One change of the item list, undone and redone by showing the list as it was. The lists are
// shared, never changed: one step's after is the next step's before, so that a step at 50,000
// items costs one copy of the list, not three.
class ItemListCommand : public QUndoCommand {
public:
    using Snapshot = std::shared_ptr<const MenuItemList>;
    using Apply = std::function<void(const Snapshot&)>;

    // The change is already shown when the command is made: its first redo does nothing.
    ItemListCommand(Snapshot before, Snapshot after, Apply apply);

    void undo() override;
    void redo() override;

private:
    Snapshot before_;
    Snapshot after_;
    Apply apply_;
    bool shown_ = true;
};

} // namespace larkspan::ui
