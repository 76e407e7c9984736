#include "generator/navbar_menu.h"

#include "generator/choice_lists.h"
#include "generator/html5_page.h"
#include "generator/item_markup.h"
#include "generator/menu_look.h"
#include "generator/menu_nesting.h"
#include "generator/menu_template.h"
#include "generator/safe_markup.h"

#include <array>
#include <span>
#include <string_view>

namespace larkspan {

using detail::LinkElement;
using detail::PushRule;

namespace {

using S = NavbarSettings;

constexpr std::array kFields{
    CheckedTextField("backgroundColor", FieldKind::kColour, &S::backgroundColor, CheckCssValue),
    CheckedTextField("textColor", FieldKind::kColour, &S::textColor, CheckCssValue),
    CheckedTextField("hoverBackgroundColor", FieldKind::kColour, &S::hoverBackgroundColor,
                     CheckCssValue),
    CheckedTextField("hoverTextColor", FieldKind::kColour, &S::hoverTextColor, CheckCssValue),
    CheckedTextField("currentBackgroundColor", FieldKind::kColour, &S::currentBackgroundColor,
                     CheckCssValue),
    CheckedTextField("currentTextColor", FieldKind::kColour, &S::currentTextColor, CheckCssValue),
    CheckedTextField("focusColor", FieldKind::kColour, &S::focusColor, CheckCssValue),
    CheckedTextField("darkBackgroundColor", FieldKind::kColour, &S::darkBackgroundColor,
                     CheckCssValue),
    CheckedTextField("darkTextColor", FieldKind::kColour, &S::darkTextColor, CheckCssValue),
    CheckedTextField("darkHoverBackgroundColor", FieldKind::kColour, &S::darkHoverBackgroundColor,
                     CheckCssValue),
    CheckedTextField("darkHoverTextColor", FieldKind::kColour, &S::darkHoverTextColor,
                     CheckCssValue),
    CheckedTextField("darkCurrentBackgroundColor", FieldKind::kColour,
                     &S::darkCurrentBackgroundColor, CheckCssValue),
    CheckedTextField("darkCurrentTextColor", FieldKind::kColour, &S::darkCurrentTextColor,
                     CheckCssValue),
    CheckedTextField("darkFocusColor", FieldKind::kColour, &S::darkFocusColor, CheckCssValue),
    CheckedTextField("fontFamily", FieldKind::kChoice, &S::fontFamily, CheckFontFamily,
                     std::span<const std::string_view>(choices::kSystemFontFamily)),
    CheckedTextField("fontSize", FieldKind::kLength, &S::fontSize, CheckCssValue),
    CheckedTextField("collapseWidth", FieldKind::kLength, &S::collapseWidth, CheckCssValue),
    CheckedTextField("label", FieldKind::kText, &S::label, CheckVisibleText),
    CheckedTextField("toggleCaption", FieldKind::kText, &S::toggleCaption, CheckVisibleText),
    CheckedTextField("language", FieldKind::kText, &S::language, CheckLanguageTag),
    CheckedTextField("title", FieldKind::kText, &S::title, CheckVisibleText),
    CheckedTextField("className", FieldKind::kText, &S::className, CheckClassName),
    SelectedItemField("selectedItem", &S::selectedItem),
};

// Collapses the list behind the toggle once it runs, so without it the whole list shows. It
// finds its menu as the element before it and takes nothing from the settings: its text is the
// same for every menu, so a Content-Security-Policy can allow it by one hash.
constexpr std::array<std::string_view, 21> kScript{
    "(function () {",
    "  var nav = document.currentScript.previousElementSibling;",
    "  var toggle = nav.querySelector(\"button[aria-controls]\");",
    "  if (!toggle) {",
    "    return;",
    "  }",
    "  nav.setAttribute(\"data-enhanced\", \"\");",
    "  function setOpen(open) {",
    "    toggle.setAttribute(\"aria-expanded\", open ? \"true\" : \"false\");",
    "  }",
    "  toggle.addEventListener(\"click\", function () {",
    "    setOpen(toggle.getAttribute(\"aria-expanded\") !== \"true\");",
    "  });",
    "  nav.addEventListener(\"keydown\", function (event) {",
    "    if (event.key === \"Escape\" && toggle.offsetWidth > 0 &&",
    "        toggle.getAttribute(\"aria-expanded\") === \"true\") {",
    "      setOpen(false);",
    "      toggle.focus();",
    "    }",
    "  });",
    "})();",
};

Lines NavbarHeadCode(const S& s) {
    const std::string_view cls = s.className;
    Lines css;
    css.reserve(160, 4096);
    css.push_back("<style>");
    detail::PushRootRules(
        css, cls, s.fontFamily, s.fontSize,
        {{"background", s.backgroundColor, s.darkBackgroundColor},
         {"text", s.textColor, s.darkTextColor},
         {"hover-background", s.hoverBackgroundColor, s.darkHoverBackgroundColor},
         {"hover-text", s.hoverTextColor, s.darkHoverTextColor},
         {"current-background", s.currentBackgroundColor, s.darkCurrentBackgroundColor},
         {"current-text", s.currentTextColor, s.darkCurrentTextColor},
         {"focus", s.focusColor, s.darkFocusColor}});
    detail::PushControlRules(css, cls, ".@-toggle");
    PushRule(css, cls, {".@-list"},
             {"display: flex;", "flex-wrap: wrap;", "gap: 0.25em;", "padding: 0.25em;"});
    PushRule(css, cls, {".@-list > li"}, {"min-width: 0;"});
    PushRule(css, cls, {".@-list ul"}, {"padding-left: 1em;"});
    PushRule(css, cls, {".@-toggle"},
             {"display: none;", "margin: 0.25em;", "border: 1px solid currentColor;",
              "border-radius: 0.25em;", "cursor: pointer;"});
    detail::PushChevronRules(css, cls, ".@-toggle");
    PushRule(css, cls, {".@-toggle::after"}, {"margin-left: 0.5em;"});
    css.push_back_joined("@media (max-width: ", s.collapseWidth, ") {");
    PushRule(css, cls, {".@-list"}, {"flex-direction: column;"}, "  ");
    PushRule(css, cls, {".@[data-enhanced] .@-toggle"}, {"display: block;"}, "  ");
    PushRule(css, cls, {".@[data-enhanced] .@-toggle[aria-expanded=\"false\"] + .@-list"},
             {"display: none;"}, "  ");
    css.push_back("}");
    detail::PushPreferenceRules(css, cls, ".@-toggle", {".@ a", ".@-toggle", ".@-toggle::after"});
    css.push_back("</style>");
    return css;
}

Lines NavbarBodyCode(const MenuItemList& items, const S& s) {
    const std::string_view cls = s.className;
    const int count = items.Count();
    const auto link = [&](int p) {
        return LinkElement(items.ItemAt(p), IsSelectedItem(s.selectedItem, p, count));
    };
    Lines body;
    body.reserve(static_cast<std::size_t>(count) * 2 + 40,
                 static_cast<std::size_t>(count) * 64 + 2048);
    body.push_back_joined("<nav class=\"", cls, "\" aria-label=\"", EscapeHtml(s.label), "\">");
    const std::vector<TopEntry> tree = NestItems(items);
    if (!tree.empty()) {
        body.push_back_joined("<button type=\"button\" class=\"", cls,
                              "-toggle\" aria-expanded=\"false\" aria-controls=\"", cls, "-list\">",
                              EscapeHtml(s.toggleCaption), "</button>");
        body.push_back_joined("<ul class=\"", cls, "-list\" id=\"", cls, "-list\">");
        for (const TopEntry& entry : tree) {
            if (entry.children.empty()) {
                body.push_back_joined("<li>", link(entry.position), "</li>");
                continue;
            }
            body.push_back_joined("<li>", link(entry.position));
            body.push_back("<ul>");
            for (const int child : entry.children) {
                body.push_back_joined("<li>", link(child), "</li>");
            }
            body.push_back("</ul>");
            body.push_back("</li>");
        }
        body.push_back("</ul>");
    }
    body.push_back("</nav>");
    body.push_back("<script>");
    for (const std::string_view line : kScript) {
        body.push_back(line);
    }
    body.push_back("</script>");
    return body;
}

} // namespace

GeneratedCode GenerateNavbar(const MenuItemList& items, const NavbarSettings& settings) {
    const S s = WithRefusedValuesReset(settings, kFields);
    GeneratedCode code;
    code.headCode = NavbarHeadCode(s);
    code.bodyCode = NavbarBodyCode(items, s);
    code.page = AssembleHtml5Page(code.headCode, code.bodyCode, s.language, s.title);
    return code;
}

MenuTemplate NavbarTemplate() {
    return MakeMenuTemplate("navbar", "Navigation Bar", kFields, &GenerateNavbar);
}

} // namespace larkspan
