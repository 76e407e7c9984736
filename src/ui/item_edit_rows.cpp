#include "ui/item_edit_rows.h"

#include <QComboBox>
#include <QListWidget>

namespace larkspan::ui {

void ApplyItemEdit(QListWidget* rows, const ItemEdit& edit) {
    switch (edit.kind) {
    case ItemEdit::Kind::kInsert:
        rows->insertItem(edit.position, QString::fromStdString(edit.caption));
        break;
    case ItemEdit::Kind::kRemove:
        delete rows->takeItem(edit.position);
        break;
    case ItemEdit::Kind::kMove:
        rows->insertItem(edit.target, rows->takeItem(edit.position));
        break;
    case ItemEdit::Kind::kReplace:
        rows->item(edit.position)->setText(QString::fromStdString(edit.caption));
        break;
    }
}

void ApplyItemEdit(QComboBox* entries, const ItemEdit& edit, int firstRow) {
    const int row = firstRow + edit.position;
    switch (edit.kind) {
    case ItemEdit::Kind::kInsert:
        entries->insertItem(row, QString::fromStdString(edit.caption));
        break;
    case ItemEdit::Kind::kRemove:
        entries->removeItem(row);
        break;
    case ItemEdit::Kind::kMove: {
        const QString caption = entries->itemText(row);
        entries->removeItem(row);
        entries->insertItem(firstRow + edit.target, caption);
        break;
    }
    case ItemEdit::Kind::kReplace:
        entries->setItemText(row, QString::fromStdString(edit.caption));
        break;
    }
}

} // namespace larkspan::ui
