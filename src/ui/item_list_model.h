#pragma once

#include "model/menu_item_list.h"
#include "document/item_edit.h"

#include <QAbstractListModel>

namespace larkspan::ui {

// The project's item list as the one model every view of it shows: the "Menu Items" list and
// each selected-item selector. A row per item, in list order; a row's level is its kLevelRole
// data, and its accessible description says its level and the entry it is inside. Every
// change goes through here and is announced row by row, so no view keeps a copy in step.
class ItemListModel : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int kLevelRole = Qt::UserRole + 1;

    explicit ItemListModel(QObject* parent = nullptr);

    const MenuItemList& items() const { return items_; }
    // Replaces the whole list (a reset of every view).
    void setItems(MenuItemList items);
    void setCurrentIndex(int row) { items_.setCurrentIndex(row); }

    // Makes edit on the list, or takes it back (undo), and makes the row current that it
    // leaves current.
    void apply(const ItemEdit& edit, bool undo);

    // How many rows from row on belong together: an entry with the entries inside it, at any
    // depth. An entry that stands higher than its own level (no entry above for it to be
    // inside, see ShownLevels) holds none.
    int blockSize(int row) const;
    // The row of the entry that row is inside, or -1 for a top entry or one with no entry above
    // for it to be inside.
    int parentRow(int row) const;
    // The level row's item stands at in the tree (ShownLevelAt).
    int shownLevel(int row) const;

    // Without QAbstractListModel's checks through the virtual row and column counts: views lay
    // out a long list by asking for every row's index.
    QModelIndex index(int row, int column = 0,
                      const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void insert(int row, MenuItem item);
    void remove(int row);
    void replace(int row, MenuItem item);
    void moveRows(int first, int count, int to);
    // Adds delta to the level of the count rows from first on.
    void shiftLevels(int first, int count, int delta);
    // The nested entries from row on name their parent in their description; it may have
    // changed.
    void describeNestedFrom(int row);

    MenuItemList items_;
};

} // namespace larkspan::ui
