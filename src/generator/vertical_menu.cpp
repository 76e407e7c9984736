#include "generator/line_builder.h"
#include "generator/menu_generators.h"

#include <cstddef>

namespace larkspan {

using detail::Join;

namespace {

constexpr std::size_t kHeadLines = 71;

// The menu is selected by id here: "#" and the class name start every selector.
Lines VerticalHeadCode(const VerticalMenuSettings& s) {
    const std::string& id = s.className;
    Lines head;
    head.reserve(kHeadLines);
    head.emplace_back();
    head.emplace_back("<style type=\"text/css\">");
    head.emplace_back();
    head.push_back(Join("#", id, " ul {"));
    head.emplace_back("\tlist-style: none;");
    head.emplace_back("\tmargin: 0;");
    head.emplace_back("\tpadding: 0;");
    head.push_back(Join("\tfont-family: ", s.fontFamily, ";"));
    head.push_back(Join("\tfont-size: ", s.fontSize, ";"));
    head.push_back(Join("\tfont-style: ", s.fontStyle, ";"));
    head.push_back(Join("\tfont-weight: ", s.fontWeight, ";"));
    head.emplace_back("\ttext-decoration: none;");
    head.emplace_back("\t}");
    head.emplace_back();
    head.push_back(Join("#", id, " {"));
    head.push_back(Join("\twidth: ", s.width, ";"));
    head.emplace_back("\tmargin: 10px;");
    head.push_back(Join("\tborder-top-width: ", s.borderTopWidth, ";"));
    head.push_back(Join("\tborder-right-width: ", s.borderRightWidth, ";"));
    head.push_back(Join("\tborder-bottom-width: ", s.borderBottomWidth, ";"));
    head.push_back(Join("\tborder-left-width: ", s.borderLeftWidth, ";"));
    head.emplace_back("\tborder-top-style: solid;");
    head.emplace_back("\tborder-right-style: solid;");
    head.emplace_back("\tborder-bottom-style: solid;");
    head.emplace_back("\tborder-left-style: solid;");
    head.push_back(Join("\tborder-top-color: ", s.borderColor, ";"));
    head.push_back(Join("\tborder-right-color: ", s.borderColor, ";"));
    head.push_back(Join("\tborder-bottom-color: ", s.borderColor, ";"));
    head.push_back(Join("\tborder-left-color: ", s.borderColor, ";"));
    head.emplace_back("\t}");
    head.emplace_back();
    head.push_back(Join("#", id, " li a {"));
    head.emplace_back("\ttext-decoration: none;");
    head.emplace_back("\tborder-top-width: 1px;");
    head.emplace_back("\tborder-right-width: 1px;");
    head.emplace_back("\tborder-bottom-width: 1px;");
    head.emplace_back("\tborder-left-width: 1px;");
    head.emplace_back("\tborder-top-style: none;");
    head.emplace_back("\tborder-right-style: none;");
    head.emplace_back("\tborder-bottom-style: solid;");
    head.emplace_back("\tborder-left-style: none;");
    head.push_back(Join("\tborder-bottom-color: ", s.separatorColor, ";"));
    head.emplace_back("\t}");
    // The last link's class switches its separator off; no empty line before this rule.
    head.push_back(Join("#", id, " .notopbrdr0xNone {"));
    head.emplace_back("\tborder-top-style: none;");
    head.emplace_back("\tborder-right-style: none;");
    head.emplace_back("\tborder-bottom-style: none;");
    head.emplace_back("\tborder-left-style: none;");
    head.emplace_back("\t}");
    head.emplace_back();
    head.push_back(Join("#", id, " li a:link, #", id, " li a:visited {"));
    head.push_back(Join("\tcolor: ", s.textColor, ";"));
    head.emplace_back("\tdisplay: block;");
    head.push_back(Join("\tbackground-color: ", s.backgroundColor, ";"));
    head.push_back(Join("\tpadding-top: ", s.padding, ";"));
    head.emplace_back("\tpadding-right: 0;");
    head.push_back(Join("\tpadding-bottom: ", s.padding, ";"));
    head.emplace_back("\tpadding-left: 10px;");
    head.emplace_back("\t}");
    head.emplace_back();
    head.push_back(Join("#", id, " li a:hover {"));
    head.push_back(Join("\tcolor: ", s.activeTextColor, ";"));
    // Two blanks after the colon: the output keeps that form exactly.
    head.push_back(Join("\tbackground:  ", s.activeBackgroundColor, ";"));
    head.push_back(Join("\tpadding-top: ", s.padding, ";"));
    head.emplace_back("\tpadding-right: 0;");
    head.push_back(Join("\tpadding-bottom: ", s.padding, ";"));
    head.emplace_back("\tpadding-left: 10px;");
    head.emplace_back("\t}");
    head.emplace_back();
    head.emplace_back();
    head.emplace_back("</style>");
    return head;
}

Lines VerticalBodyCode(const MenuItemList& items, const VerticalMenuSettings& s) {
    const int count = items.Count();
    Lines body;
    body.reserve(static_cast<std::size_t>(count) + 4);
    body.push_back(Join("<div id=\"", s.className, "\"> "));
    body.emplace_back("<ul> ");
    for (int p = 0; p < count; ++p) {
        const MenuItem& item = items.ItemAt(p);
        const std::string_view afterLink = p >= count - 1 ? "\" class=\"notopbrdr0xNone\">" : "\">";
        body.push_back(Join("<li><a href=\"", item.link, afterLink, item.caption, "</a></li>"));
    }
    body.emplace_back("</ul>");
    body.emplace_back("</div>");
    return body;
}

} // namespace

GeneratedCode GenerateVerticalMenu(const MenuItemList& items,
                                   const VerticalMenuSettings& settings) {
    GeneratedCode code;
    code.headCode = VerticalHeadCode(settings);
    code.bodyCode = VerticalBodyCode(items, settings);
    code.page = AssemblePage(code.headCode, code.bodyCode);
    return code;
}

} // namespace larkspan
