#include "ui/named_combo_box_accessible.h"

#include <QAccessible>
#include <QComboBox>

namespace larkspan::ui {

namespace {

// Drop-downs are asked about while QComboBox builds them, before any name is given, and the
// answer is kept for the drop-down's life: so every drop-down gets this interface.
QAccessibleInterface* namedComboBoxFactory(const QString& className, QObject* object) {
    auto* box = qobject_cast<QComboBox*>(object);
    if (box == nullptr || className != QLatin1String("QComboBox")) {
        return nullptr;
    }
    return new NamedComboBoxAccessible(box);
}

} // namespace

NamedComboBoxAccessible::NamedComboBoxAccessible(QComboBox* box)
    : QAccessibleWidget(box, QAccessible::ComboBox) {}

QComboBox* NamedComboBoxAccessible::comboBox() const {
    return static_cast<QComboBox*>(widget());
}

QString NamedComboBoxAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return comboBox()->currentText();
    }
    const QString text = QAccessibleWidget::text(t);
    // Without a name or a caption, the current text, as Qt's own interface gives.
    return t == QAccessible::Name && text.isEmpty() ? comboBox()->currentText() : text;
}

QAccessible::State NamedComboBoxAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = comboBox()->isEditable();
    state.expandable = true;
    return state;
}

QStringList NamedComboBoxAccessible::actionNames() const {
    return {showMenuAction(), pressAction()};
}

void NamedComboBoxAccessible::doAction(const QString& actionName) {
    if (actionName == showMenuAction() || actionName == pressAction()) {
        comboBox()->showPopup();
    }
}

void NamedComboBoxAccessible::install() {
    static const bool installed = [] {
        QAccessible::installFactory(&namedComboBoxFactory);
        return true;
    }();
    (void)installed;
}

} // namespace larkspan::ui
