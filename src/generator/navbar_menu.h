#pragma once

#include "generator/generated_code.h"
#include "model/menu_items.h"

#include <string>

namespace larkspan {

// Settings of the responsive navigation bar. Texts are written HTML-escaped; the class name,
// CSS values and the language must pass their fields' checks (a refused one is written as its
// default). Defaults give text at least 4.5:1 against its background in every state.
struct NavbarSettings {
    std::string backgroundColor = "#f8fafc";
    std::string textColor = "#1e293b";
    std::string hoverBackgroundColor = "#e2e8f0";
    std::string hoverTextColor = "#0f172a";
    std::string currentBackgroundColor = "#1e3a8a";
    std::string currentTextColor = "#ffffff";
    std::string focusColor = "#1d4ed8";
    std::string borderColor = "#cbd5e1";
    // The bar under the current page's entry, and the site name's text.
    std::string accentColor = "#1d4ed8";
    std::string brandTextColor = "#0f172a";
    std::string darkBackgroundColor = "#0f172a";
    std::string darkTextColor = "#e2e8f0";
    std::string darkHoverBackgroundColor = "#334155";
    std::string darkHoverTextColor = "#ffffff";
    std::string darkCurrentBackgroundColor = "#bfdbfe";
    std::string darkCurrentTextColor = "#0f172a";
    std::string darkFocusColor = "#93c5fd";
    std::string darkBorderColor = "#334155";
    std::string darkAccentColor = "#93c5fd";
    std::string darkBrandTextColor = "#ffffff";
    // "light dark" follows the reader's preference with the dark colours; "light" writes the
    // light colours only.
    std::string colorScheme = "light dark";
    std::string fontFamily = "system-ui, sans-serif";
    std::string fontSize = "1rem";
    // The widest the bar's content gets, centred in the full-width bar.
    std::string maxWidth = "72rem";
    // The rounding of entries, buttons and panels; 0 for square corners.
    std::string cornerRadius = "0.375rem";
    // Below this viewport width the list stacks and hides behind the toggle button.
    std::string collapseWidth = "40em";
    std::string label = "Main";
    std::string toggleCaption = "Menu";
    // The site name at the bar's start; none while empty. It links to brandLink (plain text
    // without one) and shows the picture at brandImage before it, when given.
    std::string brandCaption = "";
    std::string brandLink = "/";
    std::string brandImage = "";
    std::string language = "en";
    // "auto" (from the language), "ltr" or "rtl": written on the page and on the menu.
    std::string direction = "auto";
    std::string title = "Menu";
    std::string className = "navbar";
    SelectedItemIndex selectedItem = 0;

    friend bool operator==(const NavbarSettings&, const NavbarSettings&) = default;
};

// A <nav> around a wrapping flexbox list, level-1 items nested under their parent, the selected
// item marked aria-current="page", and a script that collapses the list behind a disclosure
// button on narrow screens. Without the script the whole list shows.
GeneratedCode GenerateNavbar(MenuItems items, const NavbarSettings& settings);

} // namespace larkspan
