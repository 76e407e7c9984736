#pragma once

// Internal helpers of the newer templates: an item written as a link or as an option.

#include "generator/safe_markup.h"
#include "model/menu_items.h"

#include <string>
#include <string_view>

namespace larkspan::detail {

// open, the item's link as an attribute value (escaped, a scripting link written as "#"), mark,
// the escaped caption and close, written into out, replacing what it held, and returned: out is
// reused from item to item, so that a long menu allocates nothing per item.
inline std::string_view ItemElement(std::string& out, std::string_view open,
                                    const MenuItemView& item, std::string_view mark,
                                    std::string_view close) {
    out.assign(open);
    AppendSafeHref(out, item.link);
    out.append(mark);
    AppendEscapedHtml(out, item.caption);
    out.append(close);
    return out;
}

// <a href="link">caption</a>, marked aria-current="page" when current.
inline std::string_view LinkElement(std::string& out, const MenuItemView& item, bool current) {
    return ItemElement(out, "<a href=\"", item, current ? "\" aria-current=\"page\">" : "\">",
                       "</a>");
}

// <a href="link" aria-current="true">caption</a>: the entry of the section that holds the
// current page.
inline std::string_view SectionLinkElement(std::string& out, const MenuItemView& item) {
    return ItemElement(out, "<a href=\"", item, "\" aria-current=\"true\">", "</a>");
}

// Whether the entry at position holds the selected position among its nested entries.
inline bool HoldsSelected(int position, int childCount, int selected) {
    return selected > position && selected <= position + childCount;
}

// <option value="link">caption</option>, marked selected when current.
inline std::string_view OptionElement(std::string& out, const MenuItemView& item, bool current) {
    return ItemElement(out, "<option value=\"", item, current ? "\" selected>" : "\">",
                       "</option>");
}

// The item's caption escaped, written into out in the same way.
inline std::string_view EscapedCaption(std::string& out, const MenuItemView& item) {
    out.clear();
    AppendEscapedHtml(out, item.caption);
    return out;
}

} // namespace larkspan::detail
