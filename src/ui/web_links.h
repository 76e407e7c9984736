#pragma once

#include <QString>
#include <functional>

class QObject;

namespace larkspan::ui {

// While a hook is set, web addresses are handed to it instead of to the desktop, so tests can
// see which address would open without starting a browser. Pass an empty function to open
// addresses in the user's default browser again.
using WebLinkHook = std::function<void(const QString& address)>;
void setWebLinkHook(WebLinkHook hook);

// What became of an address handed to the browser: problem is empty when the desktop's opener
// says it opened it, else a short reason ("xdg-open ended with code 3").
using WebLinkOutcome = std::function<void(const QString& problem)>;

// Opens address in the user's default web browser and returns at once. Where the desktop's
// opener (xdg-open) is on PATH it is run and its exit code decides the outcome; elsewhere the
// platform's answer does. outcome, when given, is told once, while context lives.
void OpenWebAddress(const QString& address, QObject* context = nullptr,
                    WebLinkOutcome outcome = {});

// The user guide's first page as installed with the program (share/larkspan/guide/index.html
// beside the program's bin folder), else the build folder's, else one in the desktop's data
// folders; empty when there is none.
QString LocalGuidePath();

// True when the desktop says the machine reaches no network beyond its own; false when it says
// otherwise or cannot tell. While a hook is set, its answer is taken instead, so tests can
// choose; pass an empty function to ask the desktop again.
bool DesktopIsOffline();
using OfflineHook = std::function<bool()>;
void setOfflineHook(OfflineHook hook);

// The product settings fixed at build time.
QString homePageAddress();
QString onlineHelpAddress();
QString homePageCaption();

} // namespace larkspan::ui
