#pragma once

#include "generator/generated_code.h"
#include "model/menu_items.h"

#include <string>

namespace larkspan {

// Settings of the jump menu. Texts are written HTML-escaped; the class name, CSS values and the
// language must pass their fields' checks (a refused one is written as its default). Defaults
// give text at least 4.5:1 against its background in every state.
struct JumpMenuSettings {
    std::string backgroundColor = "#f8fafc";
    std::string textColor = "#1e293b";
    std::string fieldBackgroundColor = "#ffffff";
    std::string borderColor = "#64748b";
    std::string buttonBackgroundColor = "#1e3a8a";
    std::string buttonTextColor = "#ffffff";
    std::string hoverBackgroundColor = "#172554";
    std::string hoverTextColor = "#ffffff";
    std::string focusColor = "#1d4ed8";
    // The site name's text.
    std::string brandTextColor = "#0f172a";
    std::string darkBackgroundColor = "#0f172a";
    std::string darkTextColor = "#e2e8f0";
    std::string darkFieldBackgroundColor = "#1e293b";
    std::string darkBorderColor = "#94a3b8";
    std::string darkButtonBackgroundColor = "#bfdbfe";
    std::string darkButtonTextColor = "#0f172a";
    std::string darkHoverBackgroundColor = "#93c5fd";
    std::string darkHoverTextColor = "#0f172a";
    std::string darkFocusColor = "#93c5fd";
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
    std::string label = "Go to";
    std::string buttonCaption = "Go";
    // The name screen readers give the menu's navigation landmark.
    std::string navigationLabel = "Pages";
    // The site name at the bar's start; none while empty. It links to brandLink (plain text
    // without one) and shows the picture at brandImage before it, when given.
    std::string brandCaption = "";
    std::string brandLink = "/";
    std::string brandImage = "";
    std::string language = "en";
    // "auto" (from the language), "ltr" or "rtl": written on the page and on the menu.
    std::string direction = "auto";
    std::string title = "Menu";
    std::string className = "jumpmenu";
    SelectedItemIndex selectedItem = 0;

    friend bool operator==(const JumpMenuSettings&, const JumpMenuSettings&) = default;
};

// A navigation landmark with its own label around a form with a visible label, a select of the
// items (level-1 items grouped under their parent) and a Go button. Only submitting the form
// goes anywhere: choosing with arrow keys or by typing does not. The script reads the chosen
// link from the DOM; there is no inline handler and no eval. Without the script a noscript list
// links every item, and Go submits the form to the page itself as ?go=<link>.
GeneratedCode GenerateJumpMenu(MenuItems items, const JumpMenuSettings& settings);

} // namespace larkspan
