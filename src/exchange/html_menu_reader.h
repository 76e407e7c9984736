#pragma once

#include "exchange/imported_menu.h"
#include "exchange/page_address.h"

#include <string>
#include <string_view>

namespace larkspan {

// Which part of a page is its menu and where the page lives in the site.
struct HtmlImportOptions {
    // The element with this id holds the menu (empty: not chosen by id).
    std::string elementId;
    // The first element this selector (see HtmlSelector) matches that holds links.
    std::string selector;
    // Links relative to the page are resolved against this address.
    PageAddress page;
};

// Reads the menu of an HTML page with an HTML5 parser, so unclosed elements, character
// references, comments and scripts are read as a browser reads them. The menu is in the element
// the options name, or else in the first nav (or role="navigation") element holding a list of
// links, else the first holding links, else the first list holding links. Lists give their
// nesting; an li's own link is an item, and the links and link groups after it (a dropdown panel
// of div and a elements) are its children; a group without a link of its own but with a title
// is an entry with an empty link; links straight in a container without lists are a flat menu.
// Captions are the text a reader sees (hidden and screen-reader text left out, white space
// trimmed); links relative to the page are made root-relative. Every change and every link of
// the menu's element that is left out is a warning. Throws Error (kBadInput) when there is no
// menu, the page is not UTF-8, or it passes a limit of html_page_limits.h.
ImportedMenu ReadHtmlMenu(std::string_view html, const HtmlImportOptions& options,
                          const std::string& sourceName);

// The same for a page at the site's root, its menu chosen by id or automatically.
ImportedMenu ReadHtmlMenu(std::string_view html, std::string_view elementId,
                          const std::string& sourceName);

} // namespace larkspan
