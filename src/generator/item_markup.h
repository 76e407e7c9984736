#pragma once

// Internal helpers of the newer templates: an item written as a link or as an option.

#include "generator/safe_markup.h"
#include "model/menu_item_list.h"

#include <string>
#include <string_view>

namespace larkspan::detail {

// <a href="link">caption</a>, both escaped and a scripting link written as "#", marked
// aria-current="page" when current. Written into out, replacing what it held, and returned:
// out is reused from item to item, so that a long menu allocates nothing per item.
inline std::string_view LinkElement(std::string& out, const MenuItem& item, bool current) {
    out.assign("<a href=\"");
    AppendSafeHref(out, item.link);
    out.append(current ? "\" aria-current=\"page\">" : "\">");
    AppendEscapedHtml(out, item.caption);
    out.append("</a>");
    return out;
}

// <option value="link">caption</option> in the same way, marked selected when current.
inline std::string_view OptionElement(std::string& out, const MenuItem& item, bool current) {
    out.assign("<option value=\"");
    AppendSafeHref(out, item.link);
    out.append(current ? "\" selected>" : "\">");
    AppendEscapedHtml(out, item.caption);
    out.append("</option>");
    return out;
}

// The item's caption escaped, written into out in the same way.
inline std::string_view EscapedCaption(std::string& out, const MenuItem& item) {
    out.clear();
    AppendEscapedHtml(out, item.caption);
    return out;
}

} // namespace larkspan::detail
