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

// The product settings fixed at build time.
QString homePageAddress();
QString onlineHelpAddress();
QString homePageCaption();

} // namespace larkspan::ui
