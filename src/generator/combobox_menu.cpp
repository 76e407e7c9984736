/*
 * Generates a menu that is one HTML select element: a style rule and a script for the page head,
 * and an option per item for the body. GenerateComboBoxMenu hands the finished head, the body's
 * line count and byte size, and a callback writing the body to AssembleGeneratedCode. The size
 * calculation and the writer share the same text pieces, so a change to the body's markup has to
 * reach both. ComboBoxMenuTemplate describes the settings as editable fields and names the
 * generator that uses them.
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

// Equals the number of lines ComboBoxHeadCode appends, blank ones included, so it changes together
// with that method.
constexpr std::size_t kHeadLines = 23;
// Enough for the head code with the default settings; longer values make the list grow.
constexpr std::size_t kHeadBytes = 1024;

// Ends inside the class attribute; the writer adds the class name and then the closing quote and
// bracket.
constexpr std::string_view kSelectStart =
    "<select name=\"DropMenu1\" onChange=\"HDD_Menu('parent',this)\" class=\"";
// Stops after the opening quote of the value. Both texts that can follow the link begin with the
// closing quote, so an item linking to a.html becomes <option value="a.html" > and then its
// caption.
constexpr std::string_view kItemStart = "<option value=\"";
constexpr std::string_view kAfterLink = "\" >";
constexpr std::string_view kAfterSelectedLink = "\" selected >";
constexpr std::string_view kItemEnd = "</option>";

Lines ComboBoxHeadCode(const ComboBoxMenuSettings& s) {
    Lines head;
    head.reserve(kHeadLines, kHeadBytes);
    head.emplace_back();
    head.emplace_back("<style type=\"text/css\">");
    head.emplace_back();
    head.push_back_joined(".", s.className, "{");
    head.push_back_joined("\twidth: ", s.width, ";");
    head.push_back_joined("\tfont-family: ", s.fontFamily, ";");
    head.push_back_joined("\tfont-size: ", s.fontSize, ";");
    head.push_back_joined("\tfont-weight: ", s.fontWeight, ";");
    head.push_back_joined("\tfont-style: ", s.fontStyle, ";");
    head.emplace_back("\ttext-decoration: none;");
    head.push_back_joined("\tbackground: ", s.backgroundColor, ";");
    head.push_back_joined("\tcolor: ", s.textColor, ";");
    head.emplace_back("}");
    head.emplace_back();
    head.emplace_back("</style>");
    head.emplace_back();
    // Sends the named window to the chosen option's value unless that value is empty.
    head.emplace_back("<script language=\"JavaScript\" type=\"text/JavaScript\">");
    // Opens an HTML comment that hides the script from browsers without script support; script
    // engines take this line as a comment, and the closing one starts with // for the same reason.
    head.emplace_back("<!--");
    head.emplace_back("function HDD_Menu(targetpage,selected){");
    // For targetpage parent and an option value of a.html, the evaluated text is
    // parent.location='a.html'. An option with an empty value therefore serves as a heading that
    // leads nowhere.
    head.emplace_back("if (selected.options[selected.selectedIndex].value!=\"\"){  "
                      "eval(targetpage+\".location='\"+selected.options[selected.selectedIndex]."
                      "value+\"'\");");
    head.emplace_back("}}");
    head.emplace_back("//-->");
    head.emplace_back("</script>");
    return head;
}

// The bytes AppendComboBoxBodyCode writes, line breaks included: exact, the selected item's
// mark counted once whether or not one is selected.
std::size_t ComboBoxBodyBytes(MenuItems items, const ComboBoxMenuSettings& s) {
    return LineBytes(kSelectStart, s.className, "\"> ") + LineBytes("</select>") +
           items.size() * LineBytes(kItemStart, kAfterLink, kItemEnd) + ItemTextBytes(items) +
           kAfterSelectedLink.size();
}

// Appends the body code's items.Count() + 2 lines to out.
void AppendComboBoxBodyCode(Lines& out, MenuItems items, const ComboBoxMenuSettings& s) {
    const MenuItems list = items;
    const int count = items.Count();
    Lines::Appender lines(out);
    // Compared with the zero-based position p below. When it matches no position, no option
    // carries the mark and the browser shows the first one.
    const int selected = SelectedPosition(s.selectedItem, count);
    lines.push_back_joined(kSelectStart, s.className, "\"> ");
    for (int p = 0; p < count; ++p) {
        const MenuItemView item = list[static_cast<std::size_t>(p)];
        const std::string_view afterLink = p == selected ? kAfterSelectedLink : kAfterLink;
        lines.push_back_joined(kItemStart, item.link, afterLink, item.caption, kItemEnd);
    }
    lines.push_back_joined("</select>");
}

} // namespace

// The line count is the items plus the opening and closing select lines, so three items give five.
// The callback holds references to the arguments, which is enough as long as it runs during this
// call.
GeneratedCode GenerateComboBoxMenu(MenuItems items, const ComboBoxMenuSettings& settings) {
    return AssembleGeneratedCode(
        ComboBoxHeadCode(settings), items.size() + 2, ComboBoxBodyBytes(items, settings),
        [&](Lines& page) { AppendComboBoxBodyCode(page, items, settings); });
}

MenuTemplate ComboBoxMenuTemplate() {
    using S = ComboBoxMenuSettings;
    // Static storage keeps the array alive after the function returns, so a view of it stays
    // valid; the same goes for the colour pairs below.
    static constexpr std::array fields{
        TextField("backgroundColor", FieldKind::kColour, &S::backgroundColor),
        TextField("textColor", FieldKind::kColour, &S::textColor),
        TextField("width", FieldKind::kLength, &S::width),
        TextField("fontFamily", FieldKind::kChoice, &S::fontFamily,
                  std::span<const std::string_view>(choices::kFontFamily)),
        TextField("fontStyle", FieldKind::kChoice, &S::fontStyle,
                  std::span<const std::string_view>(choices::kFontStyle)),
        TextField("fontSize", FieldKind::kChoice, &S::fontSize,
                  std::span<const std::string_view>(choices::kFontSize)),
        TextField("fontWeight", FieldKind::kChoice, &S::fontWeight,
                  std::span<const std::string_view>(choices::kFontWeight)),
        TextField("className", FieldKind::kText, &S::className),
        SelectedItemField("selectedItem", &S::selectedItem),
    };
    // The text and background settings are the two colours that meet in the select element's style
    // rule.
    static constexpr std::array<ColourPair, 1> pairs{{
        {"textColor", "backgroundColor", "normal"},
    }};
    TemplateCapabilities capabilities;
    capabilities.marksCurrentItem = true;
    // The script builds its code from the chosen option's value.
    capabilities.linksInScript = true;
    capabilities.colourPairs = pairs;
    capabilities.summary = "a drop-down list that opens the chosen link";
    return MakeMenuTemplate("combobox", "Combo-Box Menu", fields, &GenerateComboBoxMenu,
                            capabilities);
}

} // namespace larkspan
