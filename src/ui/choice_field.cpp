/*
 * While QComboBox handles a key press or a loss of focus, scoped flags record which it is, so code
 * that runs on a signal raised meanwhile can tell typing from choosing.
 */
#include "ui/choice_field.h"

#include "ui/wheel_guard.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

namespace larkspan::ui {

ChoiceField::ChoiceField(const QStringList& choices, int itemIndex, const QString& text,
                         QWidget* parent)
    : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    addItems(choices);
    setCurrentIndex(itemIndex);
    // Must follow setCurrentIndex, which puts the entry's own text into the field.
    setEditText(text);
    WheelGuard::install(this);
}

void ChoiceField::keyPressEvent(QKeyEvent* event) {
    const QScopedValueRollback handling(handlingKey_, true);
    // The old value is kept in the condition so that a nested key press cannot clear the flag
    // early.
    const QScopedValueRollback typing(typing_, typing_ || event->key() == Qt::Key_Return ||
                                                   event->key() == Qt::Key_Enter);
    QComboBox::keyPressEvent(event);
}

void ChoiceField::focusOutEvent(QFocusEvent* event) {
    const QScopedValueRollback typing(typing_, true);
    QComboBox::focusOutEvent(event);
}

} // namespace larkspan::ui
