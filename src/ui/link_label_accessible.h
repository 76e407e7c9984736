#pragma once

#include <QAccessibleWidget>

class QLabel;

namespace larkspan::ui {

// How screen readers see a label that works as a web link: a link named by its text, whose
// press action opens it as Enter does.
class LinkLabelAccessible : public QAccessibleWidget {
public:
    explicit LinkLabelAccessible(QLabel* label);

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    // Makes label a link for screen readers; label opens its link on Enter.
    static void makeLink(QLabel* label);
};

} // namespace larkspan::ui
