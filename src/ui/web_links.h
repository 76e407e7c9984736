#pragma once

#include <QString>
#include <functional>

namespace larkspan::ui {

// While a hook is set, web addresses are handed to it instead of to the desktop, so tests can
// see which address would open without starting a browser. Pass an empty function to open
// addresses in the user's default browser again.
using WebLinkHook = std::function<void(const QString& address)>;
void setWebLinkHook(WebLinkHook hook);

// Opens address in the user's default web browser and returns at once. Whether the desktop
// managed to open it is not looked at.
void OpenWebAddress(const QString& address);

// The product settings fixed at build time.
QString homePageAddress();
QString onlineHelpAddress();
QString homePageCaption();

} // namespace larkspan::ui
