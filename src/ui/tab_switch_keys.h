#pragma once

class QTabWidget;
class QWidget;

namespace larkspan::ui {

// Ctrl+Tab and Ctrl+PgDn show tabs' next tab, Ctrl+Shift+Tab and Ctrl+PgUp the one before,
// wrapping round, wherever in window the focus is: a tab row nested in a page, which would
// otherwise take Ctrl+Tab for its own tabs when it holds the focus, never sees these keys.
void AddTabSwitchKeys(QWidget* window, QTabWidget* tabs);

} // namespace larkspan::ui
