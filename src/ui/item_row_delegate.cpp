/*
 * Shifts the left edge of a row's rectangle by its level and leaves the drawing to the stock
 * delegate.
 */
#include "ui/item_row_delegate.h"

#include <algorithm>

namespace larkspan::ui {

namespace {

constexpr int kIndentStep = 24;

} // namespace

// A negative level counts as 0; level 2 gives 48 pixels.
int ItemRowDelegate::indentOf(int level) {
    return std::max(level, 0) * kIndentStep;
}

void ItemRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    QStyleOptionViewItem indented(option);
    indented.rect.setLeft(option.rect.left() + indentOf(index.data(kLevelRole).toInt()));
    QStyledItemDelegate::paint(painter, indented, index);
}

} // namespace larkspan::ui
