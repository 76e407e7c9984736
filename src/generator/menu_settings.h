/*
 * Plain value records, one for each menu generator, that carry the user's choices as ready CSS
 * text. Nothing here parses or checks a value, so units and fallback fonts are part of the
 * strings. The records share no base, so a setting meant for several menus has to be added to
 * each.
 */
#pragma once

#include "model/menu_item_list.h"

#include <string>

namespace larkspan {

// Settings records of the three templates. Every text goes into the generated code verbatim.
// Defaults are the texts the settings pages start with.

struct HorizontalMenuSettings {
    std::string backgroundColor = "#000000";
    std::string textColor = "#FFFFFF";
    std::string activeBackgroundColor = "#008000";
    std::string activeTextColor = "#FFFF00";
    std::string borderColor = "#000000";
    std::string separatorColor = "#000000";
    std::string fontFamily = "Arial, Helvetica, sans-serif";
    std::string fontStyle = "normal";
    std::string fontSize = "12px";
    std::string fontWeight = "bold";
    // One text for each side, so sides can differ: by default only the top and bottom have a line.
    // A length other than 0 needs its unit.
    std::string borderTopWidth = "1px";
    std::string borderLeftWidth = "0";
    std::string borderBottomWidth = "1px";
    std::string borderRightWidth = "0";
    // Each record starts with a different class name, which keeps default menus of different kinds
    // apart on one page.
    std::string className = "h_mnu_01";
    SelectedItemIndex selectedItem = 0;

    // Compares member by member, and texts character by character: "#fff" and "#FFFFFF" count as
    // different. New members are included automatically.
    friend bool operator==(const HorizontalMenuSettings&, const HorizontalMenuSettings&) = default;
};

// Has a width and a padding but, unlike the other two records, no selected item.
struct VerticalMenuSettings {
    std::string backgroundColor = "#000000";
    std::string textColor = "#FFFFFF";
    std::string activeBackgroundColor = "#008000";
    std::string activeTextColor = "#FFFF00";
    std::string borderColor = "#FF0000";
    std::string separatorColor = "#FF0000";
    std::string width = "200px";
    std::string padding = "3px";
    std::string fontFamily = "Arial, Helvetica, sans-serif";
    std::string fontStyle = "normal";
    std::string fontSize = "12px";
    std::string fontWeight = "bold";
    std::string borderTopWidth = "1px";
    std::string borderLeftWidth = "1px";
    std::string borderBottomWidth = "1px";
    std::string borderRightWidth = "1px";
    std::string className = "v_mnu_01";

    friend bool operator==(const VerticalMenuSettings&, const VerticalMenuSettings&) = default;
};

// Has no active, border or separator settings.
struct ComboBoxMenuSettings {
    std::string backgroundColor = "#000000";
    std::string textColor = "#FFFFFF";
    std::string width = "200px";
    std::string fontFamily = "Arial, Helvetica, sans-serif";
    std::string fontStyle = "normal";
    std::string fontSize = "12px";
    std::string fontWeight = "bold";
    std::string className = "cb_mnu_01";
    SelectedItemIndex selectedItem = 0;

    friend bool operator==(const ComboBoxMenuSettings&, const ComboBoxMenuSettings&) = default;
};

} // namespace larkspan
