#pragma once

#include <QObject>

class QWidget;

namespace larkspan::ui {

// Keeps the mouse wheel from changing a control the user has not put the focus in: the wheel
// then scrolls whatever holds the control, as it does over a label. A focused control takes
// the wheel as usual.
class WheelGuard : public QObject {
public:
    // Guards control for its lifetime; a click or Tab still gives it the focus.
    static void install(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WheelGuard(QObject* parent);
};

} // namespace larkspan::ui
