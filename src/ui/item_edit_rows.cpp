/*
 * Replays a logged edit on the rows of a list widget or a combo box. Edits must be applied oldest
 * first and without gaps, since each position refers to the list as the edits before it left it.
 * Only the list widget shows levels.
 */
#include "ui/item_edit_rows.h"

#include "ui/item_row_delegate.h"

#include <QComboBox>
#include <QListWidget>

namespace larkspan::ui {

void ShowItemLevel(QListWidgetItem* row, int level) {
    if (level > 0) {
        row->setData(ItemRowDelegate::kLevelRole, level);
        // A row that never had a level is not written to, which spares it needless change signals.
        row->setData(Qt::AccessibleDescriptionRole, QStringLiteral("Inside the item above"));
    } else if (row->data(ItemRowDelegate::kLevelRole).isValid()) {
        row->setData(ItemRowDelegate::kLevelRole, QVariant());
        row->setData(Qt::AccessibleDescriptionRole, QVariant());
    }
}

void ApplyItemEdit(QListWidget* rows, const ItemEdit& edit) {
    switch (edit.kind) {
    case ItemEdit::Kind::kInsert: {
        auto* row = new QListWidgetItem(QString::fromStdString(edit.caption));
        ShowItemLevel(row, edit.level);
        rows->insertItem(edit.position, row);
        break;
    }
    case ItemEdit::Kind::kRemove:
        // takeItem() hands the row over to the caller, so it must be deleted here.
        delete rows->takeItem(edit.position);
        break;
    case ItemEdit::Kind::kMove:
        // The row is taken out before insertItem() runs, as target expects: moving 0 to 2 turns A
        // B C D into B C A D.
        rows->insertItem(edit.target, rows->takeItem(edit.position));
        break;
    case ItemEdit::Kind::kReplace:
        rows->item(edit.position)->setText(QString::fromStdString(edit.caption));
        ShowItemLevel(rows->item(edit.position), edit.level);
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
        // The text must be read before removeItem() destroys the entry.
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
