#include "ui/item_list_model.h"

#include <algorithm>
#include <utility>

namespace larkspan::ui {

ItemListModel::ItemListModel(QObject* parent) : QAbstractListModel(parent) {}

void ItemListModel::setItems(MenuItemList items) {
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

void ItemListModel::apply(const ItemEdit& edit, bool undo) {
    switch (edit.kind) {
    case ItemEdit::Kind::kAdd:
        if (undo) {
            remove(edit.row);
        } else {
            insert(edit.row, edit.after);
        }
        break;
    case ItemEdit::Kind::kDelete:
        if (undo) {
            if (edit.outdented > 0) {
                shiftLevels(edit.row, edit.outdented, 1);
            }
            insert(edit.row, edit.before);
        } else {
            remove(edit.row);
            if (edit.outdented > 0) {
                shiftLevels(edit.row, edit.outdented, -1);
            }
        }
        break;
    case ItemEdit::Kind::kEdit:
        replace(edit.row, undo ? edit.before : edit.after);
        break;
    case ItemEdit::Kind::kIndent:
        shiftLevels(edit.row, edit.count, undo ? -1 : 1);
        break;
    case ItemEdit::Kind::kOutdent:
        // The rows go after their parent's other entries first, so that those keep it.
        if (undo) {
            shiftLevels(edit.target, edit.count, 1);
            moveRows(edit.target, edit.count, edit.row);
        } else {
            moveRows(edit.row, edit.count, edit.target);
            shiftLevels(edit.target, edit.count, -1);
        }
        break;
    case ItemEdit::Kind::kReplaceAll:
        setItems(undo ? *edit.listBefore : *edit.listAfter);
        break;
    case ItemEdit::Kind::kMoveUp:
    case ItemEdit::Kind::kMoveDown:
        if (undo) {
            moveRows(edit.target, edit.count, edit.row);
        } else {
            moveRows(edit.row, edit.count, edit.target);
        }
        break;
    }
    items_.setCurrentIndex(undo ? edit.currentBefore : edit.currentAfter);
}

namespace {

int LevelInRange(const MenuItem& item) {
    return std::clamp(item.level, 0, kDeepestItemLevel);
}

} // namespace

int ItemListModel::blockSize(int row) const {
    if (row < 0 || row >= items_.Count()) {
        return 0;
    }
    const int level = LevelInRange(items_.ItemAt(row));
    if (level == kDeepestItemLevel || shownLevel(row) != level) {
        return 1;
    }
    // Below an entry that stands at its own level, every deeper item is inside it.
    int end = row + 1;
    while (end < items_.Count() && LevelInRange(items_.ItemAt(end)) > level) {
        ++end;
    }
    return end - row;
}

int ItemListModel::parentRow(int row) const {
    const int level = shownLevel(row);
    if (row < 0 || row >= items_.Count() || level == 0) {
        return -1;
    }
    // The entry one level up that makes row stand where it does (see ShownLevels).
    for (int p = row - 1; p >= 0; --p) {
        if (LevelInRange(items_.ItemAt(p)) == level - 1) {
            return p;
        }
    }
    return -1;
}

int ItemListModel::shownLevel(int row) const {
    return ShownLevelAt(items_.items(), row);
}

QModelIndex ItemListModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || row >= items_.Count() || column != 0 || parent.isValid()) {
        return {};
    }
    return createIndex(row, column);
}

int ItemListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : items_.Count();
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= items_.Count()) {
        return {};
    }
    const MenuItem& item = items_.ItemAt(index.row());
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
            .arg(QString::fromStdString(items_.ItemAt(parent).caption));
    }
    default:
        return {};
    }
}

void ItemListModel::insert(int row, MenuItem item) {
    beginInsertRows(QModelIndex(), row, row);
    items_.Insert(row, std::move(item));
    endInsertRows();
    describeNestedFrom(row + 1);
}

void ItemListModel::remove(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    items_.RemoveAt(row);
    endRemoveRows();
    describeNestedFrom(row);
}

void ItemListModel::replace(int row, MenuItem item) {
    items_.ReplaceAt(row, std::move(item));
    emit dataChanged(index(row), index(row));
    describeNestedFrom(row + 1);
}

void ItemListModel::moveRows(int first, int count, int to) {
    if (first == to) {
        return;
    }
    // Qt counts the destination before the rows are taken out.
    const int destination = to > first ? to + count : to;
    beginMoveRows(QModelIndex(), first, first + count - 1, QModelIndex(), destination);
    items_.MoveRows(first, count, to);
    endMoveRows();
}

void ItemListModel::shiftLevels(int first, int count, int delta) {
    if (first < 0 || count <= 0 || first + count > items_.Count()) {
        return;
    }
    for (int p = first; p < first + count; ++p) {
        MenuItem item = items_.ItemAt(p);
        item.level += delta;
        items_.ReplaceAt(p, std::move(item));
    }
    emit dataChanged(index(first), index(first + count - 1));
    describeNestedFrom(first + count);
}

void ItemListModel::describeNestedFrom(int row) {
    int end = row;
    while (end < items_.Count() && items_.ItemAt(end).level > 0) {
        ++end;
    }
    if (end > row) {
        emit dataChanged(index(row), index(end - 1), {Qt::AccessibleDescriptionRole});
    }
}

} // namespace larkspan::ui
