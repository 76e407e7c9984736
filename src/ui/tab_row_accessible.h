#pragma once

#include <QAccessibleWidget>
#include <QHash>

class QTabBar;

namespace larkspan::ui {

// A tab row as screen readers see it: a page tab list named by what its pages are ("Pages",
// "Code"), the name of the tab widget it belongs to, and not by its current tab, as Qt's own
// interface names it. Its children are the tabs.
class TabRowAccessible : public QAccessibleWidget {
public:
    explicit TabRowAccessible(QTabBar* bar);
    ~TabRowAccessible() override;

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;

    // Makes every tab row made from now on use this interface; once is enough.
    static void install();

private:
    QTabBar* tabBar() const;

    // The tabs' interfaces, made when first asked for and registered with Qt.
    mutable QHash<int, QAccessible::Id> tabs_;
};

} // namespace larkspan::ui
