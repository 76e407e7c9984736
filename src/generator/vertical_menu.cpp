/*
 * Turns a list of links and a set of style settings into a vertical menu: a style element for the
 * page head and a list of links for the body. GenerateVerticalMenu passes the head lines, the
 * body's line and byte counts and a callback that writes the body to AssembleGeneratedCode. The
 * two halves meet in the class name setting, which is the id of the outer div and the start of
 * every selector, so both must come from the same settings. VerticalMenuTemplate joins the
 * generator to its table of editable fields for the registry.
 */
#include "generator/choice_lists.h"
#include "generator/line_builder.h"
#include "generator/menu_generators.h"
#include "generator/menu_template.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace larkspan {

using detail::ItemTextBytes;
using detail::LineBytes;

namespace {

// The number of lines VerticalHeadCode appends, empty ones included. Adding or removing a line
// there changes this count too.
constexpr std::size_t kHeadLines = 71;
// Enough for the head code with the default settings; longer values make the list grow.
constexpr std::size_t kHeadBytes = 2048;

// An item's line is this start, the link, one of the two middle parts, the caption and the end.
// The start leaves the href quote open, so both middle parts begin by closing it.
constexpr std::string_view kItemStart = "<li><a href=\"";
constexpr std::string_view kAfterLink = "\">";
// The class name here must match the selector in VerticalHeadCode, or the last link keeps its
// separator.
constexpr std::string_view kAfterLastLink = "\" class=\"notopbrdr0xNone\">";
constexpr std::string_view kItemEnd = "</a></li>";

// The menu is selected by id here: "#" and the class name start every selector.
Lines VerticalHeadCode(const VerticalMenuSettings& s) {
    const std::string& id = s.className;
    Lines head;
    head.reserve(kHeadLines, kHeadBytes);
    head.emplace_back();
    head.emplace_back("<style type=\"text/css\">");
    head.emplace_back();
    head.push_back_joined("#", id, " ul {");
    head.emplace_back("\tlist-style: none;");
    head.emplace_back("\tmargin: 0;");
    head.emplace_back("\tpadding: 0;");
    // The font is set on the list and reaches the links by inheritance. Colours are set on the
    // links themselves further down, because browsers give links a colour of their own.
    head.push_back_joined("\tfont-family: ", s.fontFamily, ";");
    head.push_back_joined("\tfont-size: ", s.fontSize, ";");
    head.push_back_joined("\tfont-style: ", s.fontStyle, ";");
    head.push_back_joined("\tfont-weight: ", s.fontWeight, ";");
    head.emplace_back("\ttext-decoration: none;");
    head.emplace_back("\t}");
    head.emplace_back();
    head.push_back_joined("#", id, " {");
    head.push_back_joined("\twidth: ", s.width, ";");
    head.emplace_back("\tmargin: 10px;");
    // Each side has its own width but shares the solid style and one colour, so a width of 0 is
    // what hides a side.
    head.push_back_joined("\tborder-top-width: ", s.borderTopWidth, ";");
    head.push_back_joined("\tborder-right-width: ", s.borderRightWidth, ";");
    head.push_back_joined("\tborder-bottom-width: ", s.borderBottomWidth, ";");
    head.push_back_joined("\tborder-left-width: ", s.borderLeftWidth, ";");
    head.emplace_back("\tborder-top-style: solid;");
    head.emplace_back("\tborder-right-style: solid;");
    head.emplace_back("\tborder-bottom-style: solid;");
    head.emplace_back("\tborder-left-style: solid;");
    head.push_back_joined("\tborder-top-color: ", s.borderColor, ";");
    head.push_back_joined("\tborder-right-color: ", s.borderColor, ";");
    head.push_back_joined("\tborder-bottom-color: ", s.borderColor, ";");
    head.push_back_joined("\tborder-left-color: ", s.borderColor, ";");
    head.emplace_back("\t}");
    head.emplace_back();
    head.push_back_joined("#", id, " li a {");
    head.emplace_back("\ttext-decoration: none;");
    head.emplace_back("\tborder-top-width: 1px;");
    head.emplace_back("\tborder-right-width: 1px;");
    head.emplace_back("\tborder-bottom-width: 1px;");
    head.emplace_back("\tborder-left-width: 1px;");
    head.emplace_back("\tborder-top-style: none;");
    head.emplace_back("\tborder-right-style: none;");
    // The only side with a visible style: it draws the 1px separator below each link. The widths
    // of the other three sides have no effect while their style is none.
    head.emplace_back("\tborder-bottom-style: solid;");
    head.emplace_back("\tborder-left-style: none;");
    head.push_back_joined("\tborder-bottom-color: ", s.separatorColor, ";");
    head.emplace_back("\t}");
    // The last link's class switches its separator off; no empty line before this rule.
    head.push_back_joined("#", id, " .notopbrdr0xNone {");
    head.emplace_back("\tborder-top-style: none;");
    head.emplace_back("\tborder-right-style: none;");
    // This wins over the solid bottom border above because an id with a class outweighs an id with
    // two element names, whichever rule comes first.
    head.emplace_back("\tborder-bottom-style: none;");
    head.emplace_back("\tborder-left-style: none;");
    head.emplace_back("\t}");
    head.emplace_back();
    head.push_back_joined("#", id, " li a:link, #", id, " li a:visited {");
    head.push_back_joined("\tcolor: ", s.textColor, ";");
    // As a block the link fills the width of its row, so the background and the clickable area
    // cover the whole row and not just the caption.
    head.emplace_back("\tdisplay: block;");
    head.push_back_joined("\tbackground-color: ", s.backgroundColor, ";");
    head.push_back_joined("\tpadding-top: ", s.padding, ";");
    head.emplace_back("\tpadding-right: 0;");
    head.push_back_joined("\tpadding-bottom: ", s.padding, ";");
    head.emplace_back("\tpadding-left: 10px;");
    head.emplace_back("\t}");
    head.emplace_back();
    // This selector weighs the same as the link and visited ones, so the rule must stay after
    // them; placed before, its text colour would lose to theirs.
    head.push_back_joined("#", id, " li a:hover {");
    head.push_back_joined("\tcolor: ", s.activeTextColor, ";");
    // Two blanks after the colon: the output keeps that form exactly.
    head.push_back_joined("\tbackground:  ", s.activeBackgroundColor, ";");
    // The same padding as in the normal state, so a row keeps its size under the pointer and only
    // its colours change.
    head.push_back_joined("\tpadding-top: ", s.padding, ";");
    head.emplace_back("\tpadding-right: 0;");
    head.push_back_joined("\tpadding-bottom: ", s.padding, ";");
    head.emplace_back("\tpadding-left: 10px;");
    head.emplace_back("\t}");
    head.emplace_back();
    head.emplace_back();
    head.emplace_back("</style>");
    return head;
}

// The bytes AppendVerticalBodyCode writes, line breaks included: exact, the last item's class
// counted once even for an empty list.
std::size_t VerticalBodyBytes(MenuItems items, const VerticalMenuSettings& s) {
    // The wrapper strings repeat those in AppendVerticalBodyCode, trailing blanks included, so a
    // change to one belongs in the other as well.
    return LineBytes("<div id=\"", s.className, "\"> ") + LineBytes("<ul> ") + LineBytes("</ul>") +
           LineBytes("</div>") + items.size() * LineBytes(kItemStart, kAfterLink, kItemEnd) +
           ItemTextBytes(items) + kAfterLastLink.size();
}

// Appends the body code's items.Count() + 4 lines to out.
void AppendVerticalBodyCode(Lines& out, MenuItems items, const VerticalMenuSettings& s) {
    const MenuItems list = items;
    // A signed count keeps count - 1 in the loop from wrapping round. An empty list skips the loop
    // and still gives the four wrapper lines.
    const int count = items.Count();
    Lines::Appender lines(out);
    lines.push_back_joined("<div id=\"", s.className, "\"> ");
    lines.push_back_joined("<ul> ");
    for (int p = 0; p < count; ++p) {
        const MenuItemView item = list[static_cast<std::size_t>(p)];
        // With three items, p = 0 and p = 1 take kAfterLink and p = 2 takes kAfterLastLink. A
        // single item is also the last one, so it gets no separator.
        const std::string_view afterLink = p >= count - 1 ? kAfterLastLink : kAfterLink;
        lines.push_back_joined(kItemStart, item.link, afterLink, item.caption, kItemEnd);
    }
    lines.push_back_joined("</ul>");
    lines.push_back_joined("</div>");
}

} // namespace

// Asks for one line per item plus the two opening and two closing lines: three items give seven.
// The callback holds references to this function's parameters, so it must run before
// AssembleGeneratedCode returns.
GeneratedCode GenerateVerticalMenu(MenuItems items, const VerticalMenuSettings& settings) {
    return AssembleGeneratedCode(
        VerticalHeadCode(settings), items.size() + 4, VerticalBodyBytes(items, settings),
        [&](Lines& page) { AppendVerticalBodyCode(page, items, settings); });
}

MenuTemplate VerticalMenuTemplate() {
    using S = VerticalMenuSettings;
    // Each entry ties a field name to its kind and to the settings member that holds its value;
    // the choice fields also carry their list of options. Static storage keeps the table alive
    // after this function returns, for whatever still points into it.
    static constexpr std::array fields{
        TextField("backgroundColor", FieldKind::kColour, &S::backgroundColor),
        TextField("textColor", FieldKind::kColour, &S::textColor),
        TextField("activeBackgroundColor", FieldKind::kColour, &S::activeBackgroundColor),
        TextField("activeTextColor", FieldKind::kColour, &S::activeTextColor),
        TextField("borderColor", FieldKind::kColour, &S::borderColor),
        TextField("separatorColor", FieldKind::kColour, &S::separatorColor),
        TextField("width", FieldKind::kLength, &S::width),
        TextField("padding", FieldKind::kLength, &S::padding),
        TextField("fontFamily", FieldKind::kChoice, &S::fontFamily,
                  std::span<const std::string_view>(choices::kFontFamily)),
        TextField("fontStyle", FieldKind::kChoice, &S::fontStyle,
                  std::span<const std::string_view>(choices::kFontStyle)),
        TextField("fontSize", FieldKind::kChoice, &S::fontSize,
                  std::span<const std::string_view>(choices::kFontSize)),
        TextField("fontWeight", FieldKind::kChoice, &S::fontWeight,
                  std::span<const std::string_view>(choices::kFontWeight)),
        TextField("borderTopWidth", FieldKind::kChoice, &S::borderTopWidth,
                  std::span<const std::string_view>(choices::kBorderWidth)),
        TextField("borderLeftWidth", FieldKind::kChoice, &S::borderLeftWidth,
                  std::span<const std::string_view>(choices::kBorderWidth)),
        TextField("borderBottomWidth", FieldKind::kChoice, &S::borderBottomWidth,
                  std::span<const std::string_view>(choices::kBorderWidth)),
        TextField("borderRightWidth", FieldKind::kChoice, &S::borderRightWidth,
                  std::span<const std::string_view>(choices::kBorderWidth)),
        TextField("className", FieldKind::kText, &S::className),
    };
    // The first two strings of a pair are field names and must match entries in the table above.
    // The normal pair is the text and background of the link and visited rule, the hover pair
    // those of the hover rule.
    static constexpr std::array<ColourPair, 2> pairs{{
        {"textColor", "backgroundColor", "normal"},
        {"activeTextColor", "activeBackgroundColor", "hover"},
    }};
    TemplateCapabilities capabilities;
    capabilities.colourPairs = pairs;
    capabilities.summary = "a vertical column of links styled with CSS";
    // Project settings are stored under the template's id. If the id changes, SettingsFor no
    // longer finds values saved under the old one and returns the defaults.
    return MakeMenuTemplate("vertical", "Vertical Menu", fields, &GenerateVerticalMenu,
                            capabilities);
}

} // namespace larkspan
