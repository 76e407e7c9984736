/*
 * Adds window-wide shortcuts that step a tab widget forward or back. AddTabSwitchKeys passes each
 * direction's keys with a step of 1 or -1 to addKeys, which makes one shortcut per key.
 */
#include "ui/tab_switch_keys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTabWidget>
#include <initializer_list>

namespace larkspan::ui {

namespace {

void addKeys(QWidget* window, QTabWidget* tabs, std::initializer_list<QKeySequence> keys,
             int step) {
    for (const QKeySequence& key : keys) {
        auto* shortcut = new QShortcut(key, window);
        shortcut->setContext(Qt::WindowShortcut);
        // The window owns the shortcut, while tabs as the context ends the connection if the tab
        // widget goes first.
        QObject::connect(shortcut, &QShortcut::activated, tabs, [tabs, step] {
            const int count = tabs->count();
            if (count > 0) {
                // Adding count keeps the left side from going negative: with 3 tabs, stepping back
                // from 0 gives (0 - 1 + 3) % 3 = 2.
                tabs->setCurrentIndex((tabs->currentIndex() + step + count) % count);
            }
        });
    }
}

} // namespace

void AddTabSwitchKeys(QWidget* window, QTabWidget* tabs) {
    addKeys(window, tabs,
            {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1);
    // Shift+Tab arrives as Backtab on most desktops and as Tab with Shift from some.
    addKeys(window, tabs,
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
             QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
            -1);
}

} // namespace larkspan::ui
