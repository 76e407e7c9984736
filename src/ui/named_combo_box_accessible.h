#pragma once

#include <QAccessibleWidget>

class QComboBox;

namespace larkspan::ui {

// How screen readers see a drop-down. On Linux, Qt's own interface reports the current text as
// the drop-down's name, so a drop-down would be read out as "12px"; this one reports its
// accessible name (or its caption's text, or else the current text), and the current text as
// its value.
class NamedComboBoxAccessible : public QAccessibleWidget {
public:
    explicit NamedComboBoxAccessible(QComboBox* box);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    // Makes every drop-down made from now on use this interface; once is enough.
    static void install();

private:
    QComboBox* comboBox() const;
};

} // namespace larkspan::ui
