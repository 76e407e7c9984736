#pragma once

#include <QWidget>
#include <vector>

namespace larkspan::ui {

// Puts controls in reading order: the columns left to right, split at columnEdge (an x in the
// controls' parent), each column row by row from the top, a row's controls left to right.
// Controls whose tops differ by at most a few pixels share a row.
std::vector<QWidget*> ReadingOrder(std::vector<QWidget*> controls, int columnEdge);

// Chains order in the keyboard order, each after the one before.
void SetKeyboardOrder(const std::vector<QWidget*>& order);

} // namespace larkspan::ui
