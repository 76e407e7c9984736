/*
 * Builds a horizontal link bar as a style block for the page head and a nested list for the body,
 * and describes its settings as a template. The generator first makes the head lines in a list of
 * their own and computes the body's line and byte counts. It hands both to the page assembly with
 * a callback that writes the body straight into the page. Style rules and markup meet only through
 * the class name setting and the fixed class "selected". The size computation and the body writer
 * must change together, since nothing here compares them.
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
using detail::SelectedPosition;

namespace {

// Equals the number of lines HorizontalHeadCode adds, blank ones included. A line added there
// needs this raised by one; if it is too small the text is still right, but the list has to grow
// its buffer.
constexpr std::size_t kHeadLines = 58;
// Enough for the head code with the default settings; longer values make the list grow.
constexpr std::size_t kHeadBytes = 2048;

// Fixed pieces of an item's line, shared by the size computation and the writer so that both see
// the same lengths. For link "/a" and caption "A" a plain line takes 13 + 2 + 2 + 1 + 9 = 27
// bytes, and 29 with its line break.
constexpr std::string_view kItemStart = "<li><a href=\"";
constexpr std::string_view kAfterLink = "\">";
constexpr std::string_view kAfterSelectedLink = "\" class=\"selected\">";
constexpr std::string_view kItemEnd = "</a></li>";

// Setting values go into the declarations unchanged, so each must be a single line without CR or
// LF, as Lines requires.
Lines HorizontalHeadCode(const HorizontalMenuSettings& s) {
    const std::string& cls = s.className;
    Lines head;
    head.reserve(kHeadLines, kHeadBytes);
    head.emplace_back();
    head.emplace_back("<style type=\"text/css\">");
    head.emplace_back();
    head.push_back_joined(".", cls, "{");
    head.emplace_back("\twidth: 100%;");
    head.push_back_joined("\tfont-family: ", s.fontFamily, ";");
    head.push_back_joined("\tfont-size: ", s.fontSize, ";");
    head.push_back_joined("\tfont-weight: ", s.fontWeight, ";");
    head.push_back_joined("\tfont-style: ", s.fontStyle, ";");
    head.emplace_back("\ttext-decoration: none;");
    head.emplace_back("}");
    head.emplace_back();
    head.push_back_joined(".", cls, " ul{");
    head.emplace_back("\tmargin: 0;");
    head.emplace_back("\tpadding: 0;");
    // A floated list encloses its floated links. Without this it would have no height of its own,
    // and its background and borders would not surround them.
    head.emplace_back("\tfloat: left;");
    head.emplace_back("\twidth: 100%;");
    head.push_back_joined("\tbackground: ", s.backgroundColor, ";");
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
    // Unlike its neighbours this declaration has no ";"; the output keeps that form exactly.
    head.push_back_joined("\tborder-left-color: ", s.borderColor);
    // CSS lets the last declaration of a block go without a semicolon. A declaration added just
    // before this brace would run into the unterminated one above it.
    head.emplace_back("}");
    head.emplace_back();
    head.push_back_joined(".", cls, " ul li{");
    head.emplace_back("display: inline;");
    head.emplace_back("}");
    head.emplace_back();
    head.push_back_joined(".", cls, " ul li a{");
    // Floating turns the link into a block-level box, so its padding adds to the height of the bar
    // and the links sit side by side.
    head.emplace_back("\tfloat: left;");
    head.push_back_joined("\tcolor: ", s.textColor, ";");
    head.emplace_back("\tpadding: 5px 11px;");
    head.emplace_back("\ttext-decoration: none;");
    head.emplace_back("\tborder-right-width: 1px;");
    head.emplace_back("\tborder-right-style: solid;");
    head.push_back_joined("\tborder-right-color: ", s.separatorColor, ";");
    head.emplace_back("}");
    head.emplace_back();
    head.push_back_joined(".", cls, " ul li a:visited{");
    head.push_back_joined("color: ", s.textColor, ";");
    head.emplace_back("}");
    head.emplace_back();
    // One rule serves both the hovered link and the selected item, so the two look the same.
    head.push_back_joined(".", cls, " ul li a:hover, .", cls, " ul li .selected{");
    // The a:visited selector is more specific than the .selected one, so without !important a
    // selected link already visited would keep the normal text colour.
    head.push_back_joined("\tcolor: ", s.activeTextColor, " !important;");
    head.emplace_back("\tpadding-top: 5px;");
    head.emplace_back("\tpadding-bottom: 5px;");
    head.push_back_joined("\tbackground: ", s.activeBackgroundColor, ";");
    head.emplace_back("}");
    head.emplace_back();
    head.emplace_back("</style>");
    return head;
}

// The bytes AppendHorizontalBodyCode writes, line breaks included: exact, the selected item's
// class counted once whether or not one is selected.
std::size_t HorizontalBodyBytes(MenuItems items, const HorizontalMenuSettings& s) {
    // Counts the 2-byte kAfterLink for each item and adds the 19 bytes of kAfterSelectedLink once.
    // The sum is therefore 2 bytes above what is written when an item is selected, and 19 above
    // when none is, so the reserved room is enough either way.
    return LineBytes("<div class=\"", s.className, "\"> ") + LineBytes("<ul> ") +
           LineBytes("</ul>") + LineBytes("</div>") +
           items.size() * LineBytes(kItemStart, kAfterLink, kItemEnd) + ItemTextBytes(items) +
           kAfterSelectedLink.size();
}

// Appends the body code's items.Count() + 4 lines to out.
void AppendHorizontalBodyCode(Lines& out, MenuItems items, const HorizontalMenuSettings& s) {
    const MenuItems list = items;
    const int count = items.Count();
    // Holds the end of out's buffer until it is destroyed on return; out must not be touched
    // before then, and only then has the lines.
    Lines::Appender lines(out);
    // At most one item can equal this position. A value outside 0 to count - 1 marks none.
    const int selected = SelectedPosition(s.selectedItem, count);
    lines.push_back_joined("<div class=\"", s.className, "\"> ");
    // The trailing space here and on the line above is part of the output and is counted in
    // HorizontalBodyBytes.
    lines.push_back_joined("<ul> ");
    for (int p = 0; p < count; ++p) {
        const MenuItemView item = list[static_cast<std::size_t>(p)];
        const std::string_view afterLink = p == selected ? kAfterSelectedLink : kAfterLink;
        lines.push_back_joined(kItemStart, item.link, afterLink, item.caption, kItemEnd);
    }
    lines.push_back_joined("</ul>");
    lines.push_back_joined("</div>");
}

} // namespace

// The 4 extra lines are the opening and closing div and ul. Three items give 7 body lines, and a
// page of 12 + 58 + 7 = 77 lines. The callback holds references to the arguments, which outlive
// the call, and the returned bodyCode shares the page's buffer.
GeneratedCode GenerateHorizontalMenu(MenuItems items, const HorizontalMenuSettings& settings) {
    return AssembleGeneratedCode(
        HorizontalHeadCode(settings), items.size() + 4, HorizontalBodyBytes(items, settings),
        [&](Lines& page) { AppendHorizontalBodyCode(page, items, settings); });
}

MenuTemplate HorizontalMenuTemplate() {
    using S = HorizontalMenuSettings;
    // Static storage keeps the array valid after the return, should the template hold a view of
    // it. The array's type is deduced, so every entry must have the same type.
    static constexpr std::array fields{
        TextField("backgroundColor", FieldKind::kColour, &S::backgroundColor),
        TextField("textColor", FieldKind::kColour, &S::textColor),
        TextField("activeBackgroundColor", FieldKind::kColour, &S::activeBackgroundColor),
        TextField("activeTextColor", FieldKind::kColour, &S::activeTextColor),
        TextField("borderColor", FieldKind::kColour, &S::borderColor),
        TextField("separatorColor", FieldKind::kColour, &S::separatorColor),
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
        SelectedItemField("selectedItem", &S::selectedItem),
    };
    // Each pair names a text colour, then the background it is shown on, spelled as in the fields
    // above. "hover" and "current" use the same two colours because the style rule for them is
    // shared.
    static constexpr std::array<ColourPair, 3> pairs{{
        {"textColor", "backgroundColor", "normal"},
        {"activeTextColor", "activeBackgroundColor", "hover"},
        {"activeTextColor", "activeBackgroundColor", "current"},
    }};
    TemplateCapabilities capabilities;
    // Holds because the body writer gives the selected item's link the class "selected".
    capabilities.marksCurrentItem = true;
    capabilities.colourPairs = pairs;
    capabilities.summary = "a horizontal bar of links styled with CSS";
    return MakeMenuTemplate("horizontal", "Horizontal Menu", fields, &GenerateHorizontalMenu,
                            capabilities);
}

} // namespace larkspan
