/*
 * Checks the environment variables that decide whether a window can open, and sets those the
 * preview needs. The display test comes first, so a refused start changes nothing in the process.
 */
#include "app/startup.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <cstdio>
#include <unistd.h>

namespace larkspan::app {

namespace {

bool isSet(const char* name) {
    // A variable set to an empty string counts as unset.
    return !qEnvironmentVariableIsEmpty(name);
}

// Platforms that draw into memory or a framebuffer instead of a desktop session.
bool platformNeedsNoDisplay() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    for (const char* own : {"offscreen", "minimal", "vnc", "linuxfb", "eglfs", "vkkhrdisplay"}) {
        // Compares the start only, since Qt allows options after the name, as in
        // "vnc:size=800x600".
        if (platform.startsWith(own)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool PrepareEnvironment() {
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !platformNeedsNoDisplay()) {
        std::fputs("larkspan: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                   "Start it inside a desktop session, or under a virtual display with\n"
                   "    xvfb-run make run\n"
                   "To generate menus without a window, use the command-line tool larkspan-gen.\n",
                   stderr);
        return false;
    }
    // A value the user has set, even "0", is left alone.
    if (geteuid() == 0 && !isSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        std::fputs("larkspan: running as root, so the preview's browser sandbox is turned off "
                   "(QTWEBENGINE_DISABLE_SANDBOX=1).\n",
                   stderr);
    }
    // Qt needs this attribute before the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}

} // namespace larkspan::app
