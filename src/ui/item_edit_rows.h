#pragma once

#include "ui/item_edit_log.h"

class QComboBox;
class QListWidget;
class QListWidgetItem;

namespace larkspan::ui {

// Marks row as an item of level: drawn indented and described to screen readers as nested.
void ShowItemLevel(QListWidgetItem* row, int level);

// Repeats one edit of the item list on a list of its captions, touching only the rows it
// changes. firstRow is the row of the first item (rows above it are left alone).
void ApplyItemEdit(QListWidget* rows, const ItemEdit& edit);
void ApplyItemEdit(QComboBox* entries, const ItemEdit& edit, int firstRow);

} // namespace larkspan::ui
