#pragma once

#include "model/menu_item_list.h"

#include <QString>
#include <QUndoCommand>
#include <functional>

namespace larkspan::ui {

// What turned before into after, as the Edit menu names it: "Add Item", "Delete Item",
// "Move Item Up", "Move Item Down", "Indent Item", "Outdent Item" or "Edit Item".
QString DescribeItemChange(const MenuItemList& before, const MenuItemList& after);

// One change of the item list, undone and redone by showing the list as it was.
class ItemListCommand : public QUndoCommand {
public:
    using Apply = std::function<void(const MenuItemList&)>;

    // The change is already shown when the command is made: its first redo does nothing.
    ItemListCommand(MenuItemList before, MenuItemList after, Apply apply);

    void undo() override;
    void redo() override;

private:
    MenuItemList before_;
    MenuItemList after_;
    Apply apply_;
    bool shown_ = true;
};

} // namespace larkspan::ui
