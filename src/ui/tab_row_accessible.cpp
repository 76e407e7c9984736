/*
 * Replaces Qt's accessible interface for tab bars with one that has a child interface for each
 * tab. install() registers a factory, which Qt calls when it needs an interface for an object.
 * Children are created on demand in child(), and tabs_ maps each index to the id under which Qt
 * holds that interface.
 */
#include "ui/tab_row_accessible.h"

#include "ui/tab_accessible.h"

#include <QAccessible>
#include <QTabBar>

namespace larkspan::ui {

namespace {

// Qt asks with the object's own class name first and then with its base classes. Answering only to
// "QTabBar" lets an interface made for a subclass win, while other subclasses still end up here.
QAccessibleInterface* tabRowFactory(const QString& className, QObject* object) {
    auto* bar = qobject_cast<QTabBar*>(object);
    if (bar == nullptr || className != QLatin1String("QTabBar")) {
        return nullptr;
    }
    return new TabRowAccessible(bar);
}

} // namespace

TabRowAccessible::TabRowAccessible(QTabBar* bar)
    : QAccessibleWidget(bar, QAccessible::PageTabList) {}

// Registered interfaces are held by Qt under their ids, so they have to be deleted through it.
TabRowAccessible::~TabRowAccessible() {
    for (const QAccessible::Id id : std::as_const(tabs_)) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

// The cast holds because the constructor accepts only a QTabBar.
QTabBar* TabRowAccessible::tabBar() const {
    return static_cast<QTabBar*>(widget());
}

QString TabRowAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name) {
        return QAccessibleWidget::text(t);
    }
    if (!tabBar()->accessibleName().isEmpty()) {
        return tabBar()->accessibleName();
    }
    const QWidget* holder = tabBar()->parentWidget();
    return holder != nullptr ? holder->accessibleName() : QString();
}

int TabRowAccessible::childCount() const {
    return tabBar()->count();
}

QAccessibleInterface* TabRowAccessible::child(int index) const {
    if (index < 0 || index >= tabBar()->count()) {
        return nullptr;
    }
    // Handing out the same object for the same index keeps a tab's identity stable, which
    // indexOfChild relies on. If Qt no longer knows the stored id, a new interface is made and its
    // id replaces the old one.
    if (const auto known = tabs_.constFind(index); known != tabs_.constEnd()) {
        if (QAccessibleInterface* tab = QAccessible::accessibleInterface(*known)) {
            return tab;
        }
    }
    auto* tab = new TabAccessible(tabBar(), index);
    tabs_.insert(index, QAccessible::registerAccessibleInterface(tab));
    return tab;
}

int TabRowAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (child == nullptr || child->role() != QAccessible::PageTab) {
        return -1;
    }
    const int index = static_cast<const TabAccessible*>(child)->index();
    // An index alone isn't proof: tab 2 of another bar also says 2, but this bar's child(2) is a
    // different object, so the result is -1.
    return this->child(index) == child ? index : -1;
}

QAccessibleInterface* TabRowAccessible::focusChild() const {
    // An empty bar has current index -1, for which child returns null.
    return tabBar()->hasFocus() ? child(tabBar()->currentIndex()) : nullptr;
}

void TabRowAccessible::install() {
    // The static's initializer runs once, so repeated calls add no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(&tabRowFactory);
        return true;
    }();
    (void)installed;
}

} // namespace larkspan::ui
