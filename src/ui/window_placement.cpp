#include "ui/window_placement.h"

#include "ui/window_slot.h"

#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace larkspan::ui {

namespace {

// How many windows opened after the first one a window with no remembered place leaves room
// for, to be stepped down and right of it.
constexpr int kSteppedWindows = 2;
// How far each window opened while others are open is stepped down and right: a title bar's
// height, so that every window's title stays in sight.
constexpr int kWindowStep = 32;

} // namespace

WindowPlacement::WindowPlacement() : slot_(std::make_unique<WindowSlot>()) {}

WindowPlacement::~WindowPlacement() = default;

void WindowPlacement::fit(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    const QRect inner = window.geometry();
    QRect frame = window.frameGeometry();
    QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                     frame.right() - inner.right(), frame.bottom() - inner.bottom());
    if (margins.isNull() && !window.testAttribute(Qt::WA_Mapped)) {
        // Before the window manager has framed the window: room for a title bar and borders.
        margins = QMargins(4, 32, 4, 4);
    }
    const QSize most = available.size().shrunkBy(margins);
    QSize size = window.size().boundedTo(most);
    // A window with no remembered place takes the free room but for the steps of the windows
    // opened after it; the settings keep their height and the preview takes what is added.
    const int reserve = kSteppedWindows * kWindowStep;
    const QRect room = available.adjusted(0, 0, -reserve, -reserve);
    if (!centred_) {
        size = room.size().shrunkBy(margins).boundedTo(most);
    }
    if (size != window.size()) {
        window.resize(size);
    }
    frame = QRect(frame.topLeft(), size.grownBy(margins));
    if (!centred_) {
        centred_ = true;
        frame.moveCenter(room.center());
    }
    if (!stepped_) {
        stepped_ = true;
        // Down and right of the windows already open, as far as the screen allows.
        const int step = kWindowStep * slot_->number();
        frame.translate(step, step);
    }
    frame.moveLeft(std::clamp(frame.left(), available.left(),
                              std::max(available.left(), available.right() + 1 - frame.width())));
    frame.moveTop(std::clamp(frame.top(), available.top(),
                             std::max(available.top(), available.bottom() + 1 - frame.height())));
    if (frame.topLeft() != window.frameGeometry().topLeft()) {
        window.move(frame.topLeft());
    }
}

} // namespace larkspan::ui
