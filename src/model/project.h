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

// Everything a menu is generated from: the items and every template's field values.
struct Project {
    MenuItemList items;
    // The template last shown; empty when none was.
    std::string templateId;
    // Field values by template id. A template missing here has every field at its default.
    std::map<std::string, FieldValues, std::less<>> settings;
    SiteSettings site;

    friend bool operator==(const Project&, const Project&) = default;
};

} // namespace larkspan
