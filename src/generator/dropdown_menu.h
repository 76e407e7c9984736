#pragma once

#include "generator/generated_code.h"
#include "model/menu_items.h"

#include <string>

namespace larkspan {

// Settings of the drop-down navigation. Texts are written HTML-escaped; the class name, CSS
// values and the language must pass their fields' checks (a refused one is written as its
// default). Defaults give text at least 4.5:1 against its background in every state.
struct DropdownSettings {
    std::string backgroundColor = "#f8fafc";
    std::string textColor = "#1e293b";
    std::string hoverBackgroundColor = "#e2e8f0";
    std::string hoverTextColor = "#0f172a";
    std::string currentBackgroundColor = "#1e3a8a";
    std::string currentTextColor = "#ffffff";
    std::string focusColor = "#1d4ed8";
    std::string borderColor = "#94a3b8";
    // The bar under the current page's entry, the site name's text, and the open panel's
    // background.
    std::string accentColor = "#1d4ed8";
    std::string brandTextColor = "#0f172a";
    std::string panelBackgroundColor = "#ffffff";
    std::string darkBackgroundColor = "#0f172a";
    std::string darkTextColor = "#e2e8f0";
    std::string darkHoverBackgroundColor = "#334155";
    std::string darkHoverTextColor = "#ffffff";
    std::string darkCurrentBackgroundColor = "#bfdbfe";
    std::string darkCurrentTextColor = "#0f172a";
    std::string darkFocusColor = "#93c5fd";
    std::string darkBorderColor = "#64748b";
    std::string darkAccentColor = "#93c5fd";
    std::string darkBrandTextColor = "#ffffff";
    std::string darkPanelBackgroundColor = "#1e293b";
    // "light dark" follows the reader's preference with the dark colours; "light" writes the
    // light colours only.
    std::string colorScheme = "light dark";
    std::string fontFamily = "system-ui, sans-serif";
    std::string fontSize = "1rem";
    // The widest the bar's content gets, centred in the full-width bar.
    std::string maxWidth = "72rem";
    // The rounding of entries, buttons and panels; 0 for square corners.
    std::string cornerRadius = "0.375rem";
    // Below this viewport width the entries stack and submenus open in place.
    std::string stackWidth = "40em";
    // Below this viewport width the whole list folds behind the toggle button.
    std::string collapseWidth = "40em";
    // "click" opens a submenu from its button only; "hover" also opens it when the pointer rests
    // on its entry.
    std::string openOn = "click";
    std::string label = "Main";
    std::string toggleCaption = "Menu";
    // Follows the parent's caption in the hidden name of its submenu button.
    std::string submenuCaption = "submenu";
    // The site name at the bar's start; none while empty. It links to brandLink (plain text
    // without one) and shows the picture at brandImage before it, when given.
    std::string brandCaption = "";
    std::string brandLink = "/";
    std::string brandImage = "";
    std::string language = "en";
    // "auto" (from the language), "ltr" or "rtl": written on the page and on the menu.
    std::string direction = "auto";
    std::string title = "Menu";
    std::string className = "dropdown";
    SelectedItemIndex selectedItem = 0;

    friend bool operator==(const DropdownSettings&, const DropdownSettings&) = default;
};

// Navigation with submenus as disclosures: each top entry with level-1 items under it gets a
// button beside its link that shows and hides them under the entry, one submenu open at a time;
// on narrow screens the whole list folds behind a toggle button. Without the script every
// submenu shows as a nested list.
GeneratedCode GenerateDropdown(MenuItems items, const DropdownSettings& settings);

} // namespace larkspan
