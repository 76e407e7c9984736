#pragma once

#include "document/item_list_listener.h"
#include "model/menu_item_list.h"

#include <QAbstractListModel>

namespace larkspan::ui {

class DocumentAdaptor;

// The project's item list as the one model every view of it shows: the "Menu Items" list and
// each selected-item selector. A row per item, in list order; a row's level is its kLevelRole
// data, and its accessible description says its level and the entry it is inside. The list is
// the project document's: every change to it is announced here row by row, so no view keeps a
// copy in step.
class ItemListModel : public QAbstractListModel, private ItemListListener {
    Q_OBJECT

public:
    static constexpr int kLevelRole = Qt::UserRole + 1;

    // Shows document's list; without one, a list of the model's own.
    explicit ItemListModel(DocumentAdaptor* document, QObject* parent = nullptr);
    ~ItemListModel() override;

    const MenuItemList& items() const;
    DocumentAdaptor* document() const { return document_; }
    // Puts items in place of the list as it is now, no undo step (a reset of every view).
    void setItems(MenuItemList items);
    void setCurrentIndex(int row);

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
    void beforeInsert(int row) override;
    void afterInsert(int row) override;
    void beforeRemove(int row) override;
    void afterRemove(int row) override;
    void beforeMove(int first, int count, int to) override;
    void afterMove(int first, int count, int to) override;
    void changed(int first, int last) override;
    void beforeReset() override;
    void afterReset() override;
    // The nested entries from row on name their parent in their description; it may have
    // changed.
    void describeNestedFrom(int row);

    DocumentAdaptor* document_;
};

} // namespace larkspan::ui
