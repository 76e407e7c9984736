#pragma once

class QWidget;

namespace larkspan::app {

// The hidden option that runs RunPreviewSelfCheck instead of waiting for the user.
inline constexpr const char* kPreviewSelfCheckOption = "--self-check-preview";

bool AsksForPreviewSelfCheck(int argc, const char* const* argv);

// For checking an installed copy, whose own folder is read-only: opens the "Horizontal Menu"
// tab of the shown main window as a click would, which rebuilds the menu and writes the page
// file, and waits for the preview to load that file. Prints "preview page: PATH" and then the
// page's text (the window removes its page file when it closes) and returns 0, or prints what went
// wrong to standard error and returns 1. Finds the tab widget and the preview by their object
// names, so it needs nothing else from the window.
int RunPreviewSelfCheck(QWidget& window);

} // namespace larkspan::app
