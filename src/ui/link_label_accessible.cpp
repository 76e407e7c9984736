/*
 * Presents marked labels to screen readers as links. makeLink installs one factory for the whole
 * process and marks the label with a property; when Qt asks for an interface, the factory answers
 * for marked labels only. A press becomes a Return key event sent to the label.
 */
#include "ui/link_label_accessible.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QVariant>

namespace larkspan::ui {

namespace {

const char* const kLinkProperty = "larkspanLinkLabel";

QAccessibleInterface* linkLabelFactory(const QString& className, QObject* object) {
    auto* label = qobject_cast<QLabel*>(object);
    if (label == nullptr || className != QLatin1String("QLabel") ||
        !label->property(kLinkProperty).toBool()) {
        // Null leaves the object to Qt's other factories, so unmarked labels keep their usual
        // interface.
        return nullptr;
    }
    return new LinkLabelAccessible(label);
}

} // namespace

LinkLabelAccessible::LinkLabelAccessible(QLabel* label)
    : QAccessibleWidget(label, QAccessible::Link) {}

QString LinkLabelAccessible::text(QAccessible::Text t) const {
    const QString text = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && text.isEmpty()) {
        return static_cast<QLabel*>(widget())->text();
    }
    return text;
}

QStringList LinkLabelAccessible::actionNames() const {
    return {pressAction()};
}

void LinkLabelAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(widget(), &press);
    }
}

void LinkLabelAccessible::makeLink(QLabel* label) {
    static const bool installed = [] {
        QAccessible::installFactory(&linkLabelFactory);
        return true;
    }();
    (void)installed;
    // Qt caches an object's interface, so the mark must be there before the first query.
    label->setProperty(kLinkProperty, true);
}

} // namespace larkspan::ui
