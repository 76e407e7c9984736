#pragma once

#include "ui/item_list_model.h"

#include <QStyledItemDelegate>

namespace larkspan::ui {

// Draws a row of the item list indented by its item's level, so that entries nested in the
// item above stand in under it. The level is the row's kLevelRole data.
class ItemRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kLevelRole = ItemListModel::kLevelRole;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // How far a row of level is drawn in from the list's left edge.
    static int indentOf(int level);
};

} // namespace larkspan::ui
