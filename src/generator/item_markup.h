#pragma once

// Internal helper of the newer templates: an item written as a link.

#include "generator/safe_markup.h"
#include "model/menu_item_list.h"

#include <string>

namespace larkspan::detail {

// <a href="link">caption</a>, both escaped and a scripting link written as "#", marked
// aria-current="page" when current.
inline std::string LinkElement(const MenuItem& item, bool current) {
    return "<a href=\"" + SafeHref(item.link) + (current ? "\" aria-current=\"page\">" : "\">") +
           EscapeHtml(item.caption) + "</a>";
}

} // namespace larkspan::detail
