#pragma once

// Values that make the browser do something other than show a menu entry or apply a style, by
// the template's own rules. For a template that writes texts verbatim: a link that runs script
// once the browser has decoded its character references, a quote that ends an attribute or the
// drop-down menu's script text, a setting that closes the style block, a colour that is none.
// For one that escapes them: a scripting link it writes as "#". For every template: colour
// pairs below WCAG 2's contrast minimum. The generators keep writing such values unchanged;
// these checks let the user see them.

#include "generator/menu_template.h"
#include "model/menu_items.h"
#include "model/project.h"

#include <string>
#include <string_view>
#include <vector>

namespace larkspan {

struct CheckWarning {
    // The 1-based number of the item the warning is about; 0 for a field or the whole list.
    int item = 0;
    // The name of the field the warning is about; empty for an item or the whole list.
    std::string field;
    // One line for the user: the value (item number and caption, or field name), what is wrong
    // with it and what the browser will do with it, e.g.
    // item 2 ("About"): the link "/a"b" holds ", which ends the link's attribute, ...
    std::string message;

    friend bool operator==(const CheckWarning&, const CheckWarning&) = default;
};

// The contrast of one of a template's colour pairs as the page paints it.
struct PairContrast {
    const ColourPair* pair = nullptr;
    double ratio = 0;
};

// The contrast of every colour pair the page shows with values (one text per field; fields past
// its end take their default), in the template's pair order; dark pairs only where colorScheme
// writes the dark colours, and no pair whose colours do not parse. Each pair's background is
// laid over what lies beneath it on the page: the bar's own background over the page's
// (PageBackground), and any other background over the bar's. A focus indicator reaches past
// the bar's edge, so it gets the lower of its contrasts with the bar and with the page. The
// XHTML pages paint nothing of their own: their backgrounds lie over the browser's white.
std::vector<PairContrast> MeasureContrasts(const MenuTemplate& menuTemplate,
                                           const FieldValues& values);

// One warning per risky value of the menu the template generates from items and values
// (one text per field in field order; fields past its end take their default), items first
// in list order, then fields in field order. Empty when nothing is risky.
std::vector<CheckWarning> CheckMenu(const MenuTemplate& menuTemplate, MenuItems items,
                                    const FieldValues& values);

// Whether a caption holds markup: a <, which a browser reads as the start of a tag where a
// template writes the caption as it is (and an XHTML page may not hold bare).
bool CaptionHoldsMarkup(std::string_view caption);

// For a template that writes captions as they are: one warning per item whose caption holds
// markup, which the page then carries as tags (scripts in them run in the preview and on the
// site). Empty for a template that escapes texts. For menus that arrive from elsewhere (an
// import, a paste), where the caption was not typed for this template; CheckMenu warns about
// the same captions.
std::vector<CheckWarning> CaptionMarkupWarnings(const MenuTemplate& menuTemplate, MenuItems items);

} // namespace larkspan
