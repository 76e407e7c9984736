#pragma once

#include <QIcon>
#include <QStyle>

namespace larkspan::ui {

// The application style's standard image which, read from its files only when first drawn or
// measured: Qt reads every size of a standard image at once, and a window of many image buttons
// spent a good part of its start decoding images it had not drawn yet.
QIcon StandardIcon(QStyle::StandardPixmap which);

} // namespace larkspan::ui
