#include "generator/navbar_menu.h"

#include "generator/item_markup.h"
#include "generator/line_builder.h"
#include "generator/menu_look.h"
#include "generator/menu_nesting.h"
#include "generator/menu_template.h"
#include "generator/modern_menu.h"
#include "generator/safe_markup.h"

#include <array>
#include <span>
#include <string_view>

namespace larkspan {

using detail::BodySize;
using detail::CaptionField;
using detail::ColourField;
using detail::FontFields;
using detail::GenerateHtml5Menu;
using detail::JoinFields;
using detail::LinkElement;
using detail::PageFields;
using detail::PushRule;
using detail::PushScript;

namespace {

using S = NavbarSettings;

constexpr auto kFields = JoinFields(
    std::array{
        ColourField("backgroundColor", &S::backgroundColor),
        ColourField("textColor", &S::textColor),
        ColourField("hoverBackgroundColor", &S::hoverBackgroundColor),
        ColourField("hoverTextColor", &S::hoverTextColor),
        ColourField("currentBackgroundColor", &S::currentBackgroundColor),
        ColourField("currentTextColor", &S::currentTextColor),
        ColourField("focusColor", &S::focusColor),
        ColourField("darkBackgroundColor", &S::darkBackgroundColor),
        ColourField("darkTextColor", &S::darkTextColor),
        ColourField("darkHoverBackgroundColor", &S::darkHoverBackgroundColor),
        ColourField("darkHoverTextColor", &S::darkHoverTextColor),
        ColourField("darkCurrentBackgroundColor", &S::darkCurrentBackgroundColor),
        ColourField("darkCurrentTextColor", &S::darkCurrentTextColor),
        ColourField("darkFocusColor", &S::darkFocusColor),
    },
    detail::SchemeFields<S>(), FontFields<S>(),
    std::array{
        CheckedTextField("collapseWidth", FieldKind::kLength, &S::collapseWidth, CheckMediaWidth),
        CaptionField("label", &S::label),
        CaptionField("toggleCaption", &S::toggleCaption),
    },
    PageFields<S>());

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
         {"focus", s.focusColor, s.darkFocusColor}},
        {}, detail::FollowsDarkScheme(s.colorScheme));
    detail::PushControlRules(css, cls, ".@-toggle");
    PushRule(css, cls, {".@-list"},
             {"display: flex;", "flex-wrap: wrap;", "gap: 0.25em;", "padding: 0.25em;"});
    PushRule(css, cls, {".@-list > li"}, {"min-width: 0;"});
    PushRule(css, cls, {".@-list ul"}, {"padding-inline-start: 1em;"});
    PushRule(css, cls, {".@-toggle"},
             {"display: none;", "margin: 0.25em;", "border: 1px solid currentColor;",
              "border-radius: 0.25em;", "cursor: pointer;"});
    detail::PushChevronRules(css, cls, ".@-toggle");
    PushRule(css, cls, {".@-toggle::after"}, {"margin-inline-start: 0.5em;"});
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

BodySize NavbarBodySize(MenuItems items, const S& s) {
    // An item's line adds <li><a href=""></a></li> and its line break; a submenu adds <ul>,
    // </ul> and </li> lines.
    return detail::EstimateBody(
        items, 26, 24, 4096 + 8 * s.className.size() + s.label.size() + s.toggleCaption.size());
}

void AppendNavbarBody(Lines& body, MenuItems items, const S& s) {
    const std::string_view cls = s.className;
    const int count = items.Count();
    std::string element;
    const int selected = detail::SelectedPosition(s.selectedItem, count);
    const auto link = [&](int p) { return LinkElement(element, items.ItemAt(p), p == selected); };
    // A parent whose nested entry is the current page is marked as the current section.
    const auto parentLink = [&](const TopEntry& entry) {
        return detail::HoldsSelected(entry.position, entry.childCount, selected)
                   ? detail::SectionLinkElement(element, items.ItemAt(entry.position))
                   : link(entry.position);
    };
    body.push_back_joined("<nav class=\"", cls, "\" dir=\"",
                          detail::ResolvedDirection(s.language, s.direction), "\" aria-label=\"",
                          EscapeHtml(s.label), "\">");
    const std::vector<TopEntry> tree = NestItems(items);
    if (!tree.empty()) {
        body.push_back_joined("<button type=\"button\" class=\"", cls,
                              "-toggle\" aria-expanded=\"false\" aria-controls=\"", cls, "-list\">",
                              EscapeHtml(s.toggleCaption), "</button>");
        body.push_back_joined("<ul class=\"", cls, "-list\" id=\"", cls, "-list\">");
        for (const TopEntry& entry : tree) {
            if (entry.childCount == 0) {
                body.push_back_joined("<li>", link(entry.position), "</li>");
                continue;
            }
            body.push_back_joined("<li>", parentLink(entry));
            body.push_back("<ul>");
            for (const int child : entry.children()) {
                body.push_back_joined("<li>", link(child), "</li>");
            }
            body.push_back("</ul>");
            body.push_back("</li>");
        }
        body.push_back("</ul>");
    }
    body.push_back("</nav>");
    PushScript(body, kScript);
}

} // namespace

GeneratedCode GenerateNavbar(MenuItems items, const NavbarSettings& settings) {
    return GenerateHtml5Menu(items, settings, kFields, &NavbarHeadCode, &NavbarBodySize,
                             &AppendNavbarBody);
}

MenuTemplate NavbarTemplate() {
    return MakeMenuTemplate("navbar", "Navigation Bar", kFields, &GenerateNavbar,
                            detail::Html5Capabilities(kScript, detail::kBarColourPairs,
                                                      "a navigation bar whose list folds behind a "
                                                      "Menu button on narrow screens"));
}

} // namespace larkspan
