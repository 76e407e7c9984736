#include "ui/reading_order.h"

#include <algorithm>

namespace larkspan::ui {

namespace {

// Tops within this distance of a row's first control are on that row.
constexpr int kRowTolerance = 8;

} // namespace

std::vector<QWidget*> ReadingOrder(std::vector<QWidget*> controls, int columnEdge) {
    const auto column = [columnEdge](const QWidget* w) { return w->x() < columnEdge ? 0 : 1; };
    std::stable_sort(controls.begin(), controls.end(), [&](const QWidget* a, const QWidget* b) {
        return column(a) != column(b) ? column(a) < column(b) : a->y() < b->y();
    });
    // Within a column, each run of controls on one row is sorted left to right.
    auto rowStart = controls.begin();
    while (rowStart != controls.end()) {
        auto rowEnd = std::find_if(rowStart, controls.end(), [&](const QWidget* w) {
            return column(w) != column(*rowStart) || w->y() - (*rowStart)->y() > kRowTolerance;
        });
        std::stable_sort(rowStart, rowEnd,
                         [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        rowStart = rowEnd;
    }
    return controls;
}

void SetKeyboardOrder(const std::vector<QWidget*>& order) {
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

} // namespace larkspan::ui
