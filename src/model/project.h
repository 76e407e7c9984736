#pragma once

#include "model/menu_item_list.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace larkspan {

// The texts of one template's fields, in the order of its field table. A selected-item field
// holds its index in decimal digits.
using FieldValues = std::vector<std::string>;

// The site the menu serves, kept once for the whole project rather than per template.
struct SiteSettings {
    // The folder holding the site's pages, relative to the project file ("" when not chosen).
    std::string folder;
    // "scheme://host[:port]" of the published site; links to it count as links on the site.
    std::string baseUrl;

    bool empty() const { return folder.empty() && baseUrl.empty(); }
    friend bool operator==(const SiteSettings&, const SiteSettings&) = default;
};

// A menu of the project besides its main one, put into a page between markers that name it.
struct NamedMenu {
    // Lower-case ASCII letters, digits and "-"; unique in the project and never "main".
    std::string name;
    std::string templateId;
    // The name of the menu whose items this one shows ("main" or another menu's), or "" when
    // it has items of its own.
    std::string itemsFrom;
    MenuItemList items;
    // Field values by template id, as Project::settings.
    std::map<std::string, FieldValues, std::less<>> settings;

    friend bool operator==(const NamedMenu&, const NamedMenu&) = default;
};

// Everything a menu is generated from: the items and every template's field values.
struct Project {
    MenuItemList items;
    // The template last shown; empty when none was.
    std::string templateId;
    // Field values by template id. A template missing here has every field at its default.
    std::map<std::string, FieldValues, std::less<>> settings;
    SiteSettings site;
    // The other menus, in the order they are kept; the one above is the menu named "main".
    std::vector<NamedMenu> menus = {};

    friend bool operator==(const Project&, const Project&) = default;
};

} // namespace larkspan
