#pragma once

#include "document/item_edit.h"
#include "model/menu_item_list.h"

#include <QWidget>
#include <optional>
#include <vector>

class QListView;
class QModelIndex;
class QPushButton;

namespace larkspan::ui {

class DocumentAdaptor;
class ItemDialog;
class ItemListModel;

// The "Menu Items" tab: the item list with New, Edit, Delete, Up, Dn, Indent and Outdent. It
// owns the list's model; New and Edit ask the item dialog for the item. The row highlighted in
// the list is the current item, whichever way it was chosen (click, keys, a screen reader's
// select action), and every button acts on it and shows whether it can. The list is the project
// document's; each change the buttons make is one undo step of it.
class ItemsPage : public QWidget {
    Q_OBJECT

public:
    // Without a document the page edits a list of its own.
    explicit ItemsPage(ItemDialog* dialog, QWidget* parent = nullptr,
                       DocumentAdaptor* document = nullptr);

    const MenuItemList& items() const;
    // The one model of the item list, for every view of it.
    ItemListModel* model() const { return model_; }
    // Replaces the list and shows it, the list's current item highlighted: no undo step, and no
    // itemsChanged.
    void setItems(MenuItemList items);

    // Puts items in place of the list or after its items, makes the first of them current and
    // reports one change (one undo step).
    void importItems(std::vector<MenuItem> items, bool append);

    // Makes the first item current, as at start-up, and shows the buttons that apply to it.
    void selectFirstItem();

public slots:
    // Each changes the list only where it applies: Edit, Delete, Up and Dn need a current item,
    // Up and Dn one that can move that way.
    void addItem();
    void editCurrentItem();
    void deleteCurrentItem();
    // Move the current item with the entries inside it past the neighbouring entry of the same
    // level and its entries, only among the entries of its own parent: no other item changes
    // its parent.
    void moveUp();
    void moveDown();
    // Puts the current item, with the entries inside it, inside the entry of its level above
    // it, one level deeper; or one level up, beside the entry it was inside. Indent needs such
    // an entry above and room for the deepest item below kDeepestItemLevel.
    void indentCurrentItem();
    void outdentCurrentItem();

signals:
    // New, Edit, Delete, Up, Dn, Indent or Outdent changed the list.
    void itemsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes edit on the list as one undo step and reports it.
    void commit(ItemEdit edit);
    // An undo or redo changed the list: the current row it leaves is highlighted.
    void showRestoredList();
    // Sets the list's grid to the size of its rows.
    void fitRowGrid();
    // Highlights row (or none for -1), makes it current and shows the buttons for it.
    void selectRow(int row);
    // The highlighted row became another, by the user or a screen reader.
    void onSelectionChanged();
    void onCurrentChanged(const QModelIndex& current);
    // Where the current rows would land going up (step -1) or down (step 1), or -1 when they
    // cannot go there.
    int moveTarget(int step) const;
    void moveCurrentItem(int step);
    // Moves the current item and the entries inside it one level deeper (step 1) or up (-1).
    void shiftCurrentLevel(int step);
    bool canIndentCurrentItem() const;
    // Shows Edit, Delete, Indent and Outdent for a current item, Up and Dn as well when there
    // is more than one item, and enables each where it applies to the current item.
    void showButtons();
    int currentRow() const;

    ItemListModel* model_;
    ItemDialog* dialog_;
    QListView* list_ = nullptr;
    QPushButton* newButton_ = nullptr;
    QPushButton* upButton_ = nullptr;
    QPushButton* downButton_ = nullptr;
    QPushButton* editButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* indentButton_ = nullptr;
    QPushButton* outdentButton_ = nullptr;
    // Set while the page itself changes the rows or the highlight.
    bool changingRows_ = false;
};

} // namespace larkspan::ui
