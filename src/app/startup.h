#pragma once

namespace larkspan::app {

// Prepares the process before the application object exists: turns the preview's sandbox off
// when running as root (the embedded browser refuses to start otherwise) and says so on
// standard error, and shares OpenGL contexts as the preview needs. Returns false, after
// explaining why on standard error, when there is no display to open the window on.
bool PrepareEnvironment();

} // namespace larkspan::app
