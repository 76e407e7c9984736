#pragma once

#include "exchange/imported_menu.h"

#include <string>
#include <string_view>

namespace larkspan {

// Reads the menu of an HTML page with an HTML5 parser, so unclosed elements, character
// references, comments and scripts are read as a browser reads them. The menu is the ul and ol
// lists in the element whose id is elementId, or, when elementId is empty, in the first nav
// element that holds such a list. Each li's first link (a) is an item: its text, white space
// collapsed and markup dropped, is the caption; its href, as the browser reads it (references
// decoded, not resolved), is the link; the nesting of lists is the level. sourceName names the
// page in messages. Throws Error (kBadInput) when there is no such list or the page is not
// UTF-8.
ImportedMenu ReadHtmlMenu(std::string_view html, std::string_view elementId,
                          const std::string& sourceName);

} // namespace larkspan
