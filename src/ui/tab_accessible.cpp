/*
 * Describes a single tab to assistive technology by reading the tab bar afresh at each question,
 * keeping only a guarded pointer and an index. Most answers pass through isValid() first, since
 * the interface can outlast its tab or the whole bar.
 */
#include "ui/tab_accessible.h"

#include <QTabBar>
#include <QWidget>
#include <QWindow>

namespace larkspan::ui {

TabAccessible::TabAccessible(QTabBar* bar, int index) : bar_(bar), index_(index) {}

// The cast matters: with two base classes, the action part lies at a different address from the
// object itself, and the caller uses the returned void pointer as that part.
void* TabAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
}

// The QPointer turns null when the bar is destroyed, and the index runs out of range when tabs are
// removed.
bool TabAccessible::isValid() const {
    return bar_ != nullptr && index_ >= 0 && index_ < bar_->count();
}

QWindow* TabAccessible::window() const {
    return bar_ != nullptr ? bar_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TabAccessible::parent() const {
    return bar_ != nullptr ? QAccessible::queryAccessibleInterface(bar_) : nullptr;
}

QString TabAccessible::text(QAccessible::Text t) const {
    if (!isValid() || t != QAccessible::Name) {
        return {};
    }
    const QString name = bar_->accessibleTabName(index_);
    if (!name.isEmpty()) {
        return name;
    }
    QString caption = bar_->tabText(index_);
    // "&&" stands for "&"; a single "&" marks the access key.
    caption.replace(QLatin1String("&&"), QString(QChar(0xFFFF)));
    caption.remove(QLatin1Char('&'));
    caption.replace(QChar(0xFFFF), QLatin1Char('&'));
    return caption;
}

QRect TabAccessible::rect() const {
    if (!isValid()) {
        return {};
    }
    const QRect tab = bar_->tabRect(index_);
    // tabRect is relative to the bar, but accessibility wants screen coordinates.
    return QRect(bar_->mapToGlobal(tab.topLeft()), tab.size());
}

QAccessible::State TabAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.focusable = true;
    state.selectable = true;
    state.selected = index_ == bar_->currentIndex();
    // The keyboard focus belongs to the bar, so its current tab is reported as the focused one.
    state.focused = state.selected && bar_->hasFocus();
    state.disabled = !bar_->isTabEnabled(index_);
    state.invisible = !bar_->isVisible() || !bar_->isTabVisible(index_);
    return state;
}

QStringList TabAccessible::actionNames() const {
    return {pressAction()};
}

void TabAccessible::doAction(const QString& actionName) {
    if (isValid() && actionName == pressAction()) {
        bar_->setCurrentIndex(index_);
    }
}

} // namespace larkspan::ui
