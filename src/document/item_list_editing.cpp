/*
 * Carries out an ItemEdit on a list, or reverses it, as a series of small steps with the listener
 * told around each. ApplyItemEdit picks the steps by kind, and undo runs the opposite steps in the
 * opposite order. The rows in an edit fit only the list state it was made on, so edits have to be
 * applied and undone in sequence.
 */
#include "document/item_list_editing.h"

#include <utility>

namespace larkspan {

namespace {

// The steps an edit is made of, each told to the listener around it.
class Steps {
public:
    Steps(MenuItemList& list, ItemListListener& listener) : list_(list), listener_(listener) {}

    void insert(int row, MenuItem item) {
        listener_.beforeInsert(row);
        list_.Insert(row, std::move(item));
        listener_.afterInsert(row);
    }

    void remove(int row) {
        listener_.beforeRemove(row);
        list_.RemoveAt(row);
        listener_.afterRemove(row);
    }

    void replace(int row, MenuItem item) {
        list_.ReplaceAt(row, std::move(item));
        listener_.changed(row, row);
    }

    void move(int first, int count, int to) {
        // Rows that already stand at their place are no step, so the listener hears nothing.
        if (first == to) {
            return;
        }
        listener_.beforeMove(first, count, to);
        list_.MoveRows(first, count, to);
        listener_.afterMove(first, count, to);
    }

    // Adds delta to the level of the count rows from first on.
    void shiftLevels(int first, int count, int delta) {
        // A range that does not fit the list is ignored as a whole, never shifted in part.
        if (first < 0 || count <= 0 || first + count > list_.Count()) {
            return;
        }
        for (int p = first; p < first + count; ++p) {
            MenuItem item = list_.ItemAt(p);
            item.level += delta;
            list_.ReplaceAt(p, std::move(item));
        }
        // One call covers the whole range, last row included: first 2 and count 3 report rows 2 to
        // 4.
        listener_.changed(first, first + count - 1);
    }

private:
    MenuItemList& list_;
    ItemListListener& listener_;
};

void Add(Steps& steps, const ItemEdit& edit, bool undo) {
    if (undo) {
        steps.remove(edit.row);
    } else {
        steps.insert(edit.row, edit.after);
    }
}

void Delete(Steps& steps, const ItemEdit& edit, bool undo) {
    if (undo) {
        // While the deleted row is out, the rows that followed it start at its own number, so
        // their levels go back before it is inserted. With row 4 and outdented 2, rows 4 and 5 are
        // deepened and then pushed to 5 and 6.
        if (edit.outdented > 0) {
            steps.shiftLevels(edit.row, edit.outdented, 1);
        }
        steps.insert(edit.row, edit.before);
    } else {
        steps.remove(edit.row);
        if (edit.outdented > 0) {
            steps.shiftLevels(edit.row, edit.outdented, -1);
        }
    }
}

void Outdent(Steps& steps, const ItemEdit& edit, bool undo) {
    // The rows go after their parent's other entries first, so that those keep it.
    if (undo) {
        // The rows stand at target until the move back, so the level is changed there first.
        steps.shiftLevels(edit.target, edit.count, 1);
        steps.move(edit.target, edit.count, edit.row);
    } else {
        steps.move(edit.row, edit.count, edit.target);
        steps.shiftLevels(edit.target, edit.count, -1);
    }
}

} // namespace

void ReplaceItemList(MenuItemList& list, MenuItemList items, ItemListListener& listener) {
    listener.beforeReset();
    list = std::move(items);
    listener.afterReset();
}

void ApplyItemEdit(MenuItemList& list, const ItemEdit& edit, bool undo,
                   ItemListListener& listener) {
    Steps steps(list, listener);
    switch (edit.kind) {
    case ItemEdit::Kind::kAdd:
        Add(steps, edit, undo);
        break;
    case ItemEdit::Kind::kDelete:
        Delete(steps, edit, undo);
        break;
    case ItemEdit::Kind::kEdit:
        steps.replace(edit.row, undo ? edit.before : edit.after);
        break;
    case ItemEdit::Kind::kIndent:
        steps.shiftLevels(edit.row, edit.count, undo ? -1 : 1);
        break;
    case ItemEdit::Kind::kOutdent:
        Outdent(steps, edit, undo);
        break;
    case ItemEdit::Kind::kReplaceAll:
        // The list is copied, so the edit keeps its own for the next undo or redo. Both pointers
        // must be set for this kind.
        ReplaceItemList(list, undo ? *edit.listBefore : *edit.listAfter, listener);
        break;
    case ItemEdit::Kind::kMoveUp:
    case ItemEdit::Kind::kMoveDown:
        // target is where the first row landed, so swapping the two positions reverses the move:
        // rows 1 and 2 moved to 3 go back with first 3, to 1.
        if (undo) {
            steps.move(edit.target, edit.count, edit.row);
        } else {
            steps.move(edit.row, edit.count, edit.target);
        }
        break;
    }
    // Set last, since the row number refers to the list as the finished edit leaves it.
    list.setCurrentIndex(undo ? edit.currentBefore : edit.currentAfter);
}

} // namespace larkspan
