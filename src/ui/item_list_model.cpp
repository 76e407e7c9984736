/*
 * Presents the document's item list to Qt views as flat rows, with nesting told through levels and
 * descriptions. Reads go to the document each time, so nothing is cached here. Changes arrive as
 * listener calls, whose before and after halves must enclose the actual change because they open
 * and close Qt's own row brackets. Inserts, removals and changes also refresh the descriptions of
 * nested rows below.
 */
#include "ui/item_list_model.h"

#include "ui/document_adaptor.h"

#include <algorithm>
#include <utility>

namespace larkspan::ui {

ItemListModel::ItemListModel(DocumentAdaptor* document, QObject* parent)
    : QAbstractListModel(parent),
      document_(document != nullptr ? document : new DocumentAdaptor(this)) {
    document_->setItemListListener(this);
}

ItemListModel::~ItemListModel() {
    document_->setItemListListener(nullptr);
}

const MenuItemList& ItemListModel::items() const {
    return document_->document().items();
}

void ItemListModel::setItems(MenuItemList items) {
    document_->showItems(std::move(items));
}

void ItemListModel::setCurrentIndex(int row) {
    document_->setCurrentItem(row);
}

namespace {

// Stored levels may lie outside the range, so the tree walks compare clamped ones.
int LevelInRange(const MenuItem& item) {
    return std::clamp(item.level, 0, kDeepestItemLevel);
}

} // namespace

int ItemListModel::blockSize(int row) const {
    if (row < 0 || row >= items().Count()) {
        return 0;
    }
    const int level = LevelInRange(items().ItemAt(row));
    // Nothing can be nested below the deepest level.
    if (level == kDeepestItemLevel || shownLevel(row) != level) {
        return 1;
    }
    // Below an entry that stands at its own level, every deeper item is inside it.
    int end = row + 1;
    // With levels 0 1 2 1 0, each shown as stored, row 1 gives 2 (rows 1 and 2) and row 0 gives 4.
    while (end < items().Count() && LevelInRange(items().ItemAt(end)) > level) {
        ++end;
    }
    return end - row;
}

int ItemListModel::parentRow(int row) const {
    const int level = shownLevel(row);
    if (row < 0 || row >= items().Count() || level == 0) {
        return -1;
    }
    // The entry one level up that makes row stand where it does (see ShownLevels).
    for (int p = row - 1; p >= 0; --p) {
        // Siblings and deeper entries are passed over: with levels 0 1 1, row 2 skips row 1 and
        // finds row 0.
        if (LevelInRange(items().ItemAt(p)) == level - 1) {
            return p;
        }
    }
    return -1;
}

int ItemListModel::shownLevel(int row) const {
    return ShownLevelAt(items().items(), row);
}

QModelIndex ItemListModel::index(int row, int column, const QModelIndex& parent) const {
    // Rows have no children, so a valid parent yields no index.
    if (row < 0 || row >= items().Count() || column != 0 || parent.isValid()) {
        return {};
    }
    return createIndex(row, column);
}

int ItemListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : items().Count();
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= items().Count()) {
        return {};
    }
    const MenuItem& item = items().ItemAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdString(item.caption);
    case kLevelRole:
        return item.level;
    case Qt::AccessibleDescriptionRole: {
        // Levels are told counting from 1, as screen readers tell them in trees.
        const int level = LevelInRange(item) + 1;
        const int parent = parentRow(index.row());
        if (parent < 0) {
            return QStringLiteral("Level %1").arg(level);
        }
        return QStringLiteral("Level %1, inside %2")
            .arg(level)
            .arg(QString::fromStdString(items().ItemAt(parent).caption));
    }
    default:
        return {};
    }
}

void ItemListModel::beforeInsert(int row) {
    beginInsertRows(QModelIndex(), row, row);
}

void ItemListModel::afterInsert(int row) {
    endInsertRows();
    // The new row was announced by the insert itself; those after it may now be inside it.
    describeNestedFrom(row + 1);
}

void ItemListModel::beforeRemove(int row) {
    beginRemoveRows(QModelIndex(), row, row);
}

void ItemListModel::afterRemove(int row) {
    endRemoveRows();
    // After the removal, row is the entry that followed the removed one and may have lost its
    // parent.
    describeNestedFrom(row);
}

void ItemListModel::beforeMove(int first, int count, int to) {
    // Qt counts the destination before the rows are taken out.
    const int destination = to > first ? to + count : to;
    beginMoveRows(QModelIndex(), first, first + count - 1, QModelIndex(), destination);
}

void ItemListModel::afterMove(int /*first*/, int /*count*/, int /*to*/) {
    endMoveRows();
}

void ItemListModel::changed(int first, int last) {
    emit dataChanged(index(first), index(last));
    describeNestedFrom(last + 1);
}

void ItemListModel::beforeReset() {
    beginResetModel();
}

void ItemListModel::afterReset() {
    endResetModel();
}

void ItemListModel::describeNestedFrom(int row) {
    int end = row;
    // Stops at the first top entry, which has no parent to name. If row is already one, or past
    // the end, nothing is emitted.
    while (end < items().Count() && items().ItemAt(end).level > 0) {
        ++end;
    }
    if (end > row) {
        emit dataChanged(index(row), index(end - 1), {Qt::AccessibleDescriptionRole});
    }
}

} // namespace larkspan::ui
