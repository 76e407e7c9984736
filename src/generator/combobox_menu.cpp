#include "generator/line_builder.h"
#include "generator/menu_generators.h"

#include <cstddef>

namespace larkspan {

using detail::Join;

namespace {

constexpr std::size_t kHeadLines = 23;

Lines ComboBoxHeadCode(const ComboBoxMenuSettings& s) {
    Lines head;
    head.reserve(kHeadLines);
    head.emplace_back();
    head.emplace_back("<style type=\"text/css\">");
    head.emplace_back();
    head.push_back(Join(".", s.className, "{"));
    head.push_back(Join("\twidth: ", s.width, ";"));
    head.push_back(Join("\tfont-family: ", s.fontFamily, ";"));
    head.push_back(Join("\tfont-size: ", s.fontSize, ";"));
    head.push_back(Join("\tfont-weight: ", s.fontWeight, ";"));
    head.push_back(Join("\tfont-style: ", s.fontStyle, ";"));
    head.emplace_back("\ttext-decoration: none;");
    head.push_back(Join("\tbackground: ", s.backgroundColor, ";"));
    head.push_back(Join("\tcolor: ", s.textColor, ";"));
    head.emplace_back("}");
    head.emplace_back();
    head.emplace_back("</style>");
    head.emplace_back();
    // Sends the named window to the chosen option's value unless that value is empty.
    head.emplace_back("<script language=\"JavaScript\" type=\"text/JavaScript\">");
    head.emplace_back("<!--");
    head.emplace_back("function HDD_Menu(targetpage,selected){");
    head.emplace_back("if (selected.options[selected.selectedIndex].value!=\"\"){  "
                      "eval(targetpage+\".location='\"+selected.options[selected.selectedIndex]."
                      "value+\"'\");");
    head.emplace_back("}}");
    head.emplace_back("//-->");
    head.emplace_back("</script>");
    return head;
}

Lines ComboBoxBodyCode(const MenuItemList& items, const ComboBoxMenuSettings& s) {
    const int count = items.Count();
    Lines body;
    body.reserve(static_cast<std::size_t>(count) + 2);
    body.push_back(Join("<select name=\"DropMenu1\" onChange=\"HDD_Menu('parent',this)\" class=\"",
                        s.className, "\"> "));
    for (int p = 0; p < count; ++p) {
        const MenuItem& item = items.ItemAt(p);
        const std::string_view afterLink =
            IsSelectedItem(s.selectedItem, p, count) ? "\" selected >" : "\" >";
        body.push_back(Join("<option value=\"", item.link, afterLink, item.caption, "</option>"));
    }
    body.emplace_back("</select>");
    return body;
}

} // namespace

GeneratedCode GenerateComboBoxMenu(const MenuItemList& items,
                                   const ComboBoxMenuSettings& settings) {
    GeneratedCode code;
    code.headCode = ComboBoxHeadCode(settings);
    code.bodyCode = ComboBoxBodyCode(items, settings);
    code.page = AssemblePage(code.headCode, code.bodyCode);
    return code;
}

} // namespace larkspan
