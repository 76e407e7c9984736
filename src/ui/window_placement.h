#pragma once

#include <memory>

class QWidget;

namespace larkspan::ui {

class WindowSlot;

// Where a window stands on its screen: inside the screen's free area, with the room of the
// screen when it has no remembered place, and stepped down and right of the windows already
// open when it first shows.
class WindowPlacement {
public:
    WindowPlacement();
    ~WindowPlacement();

    // The window has a remembered place: it is not centred again.
    void keepRememberedPlace() { centred_ = true; }
    // Shrinks window to its screen's free area and moves it onto it.
    void fit(QWidget& window);

private:
    // Steps this window away from the others open at once, when it first shows.
    std::unique_ptr<WindowSlot> slot_;
    bool centred_ = false;
    bool stepped_ = false;
};

} // namespace larkspan::ui
