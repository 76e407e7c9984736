#pragma once

#include "model/menu_item_list.h"
#include "ui/item_edit_log.h"

#include <QWidget>
#include <vector>

class QListWidget;
class QPushButton;

namespace larkspan::ui {

class ItemDialog;

// The "Menu Items" tab: the item list with New, Edit, Delete, Up, Dn, Indent and Outdent. It
// owns the list; New and Edit ask the item dialog for the item.
class ItemsPage : public QWidget {
    Q_OBJECT

public:
    ItemsPage(ItemDialog* dialog, QWidget* parent = nullptr);

    const MenuItemList& items() const { return items_; }
    // Every change of the list since the page was made, for views of its captions.
    const ItemEditLog& edits() const { return edits_; }
    // Replaces the list and shows it, the list's current item highlighted. Raises no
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
    void moveUp();
    void moveDown();
    // Puts the current item inside the nearest top entry above it (level 1), or back among the
    // top entries (level 0).
    void indentCurrentItem();
    void outdentCurrentItem();

signals:
    // New, Edit, Delete, Up, Dn, Indent or Outdent changed the list.
    void itemsChanged();

private:
    // Rewrites every row from the list and highlights the current item's row.
    void showRows();
    // Records edit and repeats it on the rows, touching only the rows it changes.
    void showEdit(ItemEdit edit);
    // Highlights the current item's row, or no row, and enables Indent and Outdent where they
    // apply to it.
    void showCurrentRow();
    void onRowChosen(int row);
    // Moves the current item one place down (step 1) or up (step -1) when it can go there.
    void moveCurrentItem(int step);
    // Gives the current item level when it may take it: level 1 only below a top entry.
    void setCurrentLevel(int level);
    bool canIndentCurrentItem() const;
    // Enables Indent and Outdent where they apply to the current item.
    void showLevelButtons();
    // Shows Edit, Delete, Indent and Outdent for a current item, and Up and Dn as well when
    // there is more than one item. Hides nothing.
    void showItemButtons();

    MenuItemList items_;
    ItemEditLog edits_;
    ItemDialog* dialog_;
    QListWidget* list_ = nullptr;
    QPushButton* newButton_ = nullptr;
    QPushButton* upButton_ = nullptr;
    QPushButton* downButton_ = nullptr;
    QPushButton* editButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* indentButton_ = nullptr;
    QPushButton* outdentButton_ = nullptr;
    // Set while the program itself changes the list's rows.
    bool showingRows_ = false;
};

} // namespace larkspan::ui
