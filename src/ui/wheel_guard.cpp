#include "ui/wheel_guard.h"

#include <QEvent>
#include <QWidget>

namespace larkspan::ui {

WheelGuard::WheelGuard(QObject* parent) : QObject(parent) {}

void WheelGuard::install(QWidget* control) {
    // Without this, Qt gives a drop-down the focus on the first turn of the wheel.
    control->setFocusPolicy(Qt::StrongFocus);
    control->installEventFilter(new WheelGuard(control));
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        const auto* control = qobject_cast<QWidget*>(watched);
        if (control != nullptr && !control->hasFocus()) {
            // Ignored, the event goes on to the parent, which may scroll.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace larkspan::ui
