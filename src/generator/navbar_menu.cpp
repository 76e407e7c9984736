/*
 * Builds a responsive navigation bar from menu items and a settings struct: a style block for the
 * page's head, then a nav element with nested lists and a short script for its body.
 * GenerateNavbar hands the shared HTML5 generator the field table and three functions, which write
 * the head lines, estimate the body's size and append the body. Styles, markup and script meet
 * only through names: classes built from the class name, the data-enhanced attribute and
 * aria-expanded. Changing one of these names, or the order of button, list and script, means
 * changing the other parts too.
 */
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

// Ties each field name to its settings member at compile time. Values arrive as a list matched to
// fields by position, so moving an entry changes which value it receives. The names matter as
// well: the contrast check looks up backgroundColor and darkBackgroundColor by these strings.
constexpr auto kFields = JoinFields(
    std::array{
        ColourField("backgroundColor", &S::backgroundColor),
        ColourField("textColor", &S::textColor),
        ColourField("hoverBackgroundColor", &S::hoverBackgroundColor),
        ColourField("hoverTextColor", &S::hoverTextColor),
        ColourField("currentBackgroundColor", &S::currentBackgroundColor),
        ColourField("currentTextColor", &S::currentTextColor),
        ColourField("focusColor", &S::focusColor),
        ColourField("borderColor", &S::borderColor),
        ColourField("accentColor", &S::accentColor),
        ColourField("brandTextColor", &S::brandTextColor),
        ColourField("darkBackgroundColor", &S::darkBackgroundColor),
        ColourField("darkTextColor", &S::darkTextColor),
        ColourField("darkHoverBackgroundColor", &S::darkHoverBackgroundColor),
        ColourField("darkHoverTextColor", &S::darkHoverTextColor),
        ColourField("darkCurrentBackgroundColor", &S::darkCurrentBackgroundColor),
        ColourField("darkCurrentTextColor", &S::darkCurrentTextColor),
        ColourField("darkFocusColor", &S::darkFocusColor),
        ColourField("darkBorderColor", &S::darkBorderColor),
        ColourField("darkAccentColor", &S::darkAccentColor),
        ColourField("darkBrandTextColor", &S::darkBrandTextColor),
    },
    detail::SchemeFields<S>(), FontFields<S>(), detail::FrameFields<S>(),
    std::array{
        CheckedTextField("collapseWidth", FieldKind::kLength, &S::collapseWidth, CheckMediaWidth),
        CaptionField("label", &S::label),
        CaptionField("toggleCaption", &S::toggleCaption),
    },
    detail::BrandFields<S>(), PageFields<S>());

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

// Pushes the rules in cascade order: the wide-screen look first, then the narrow-screen block that
// overrides parts of it. The @ in a selector stands for the class name, matching the classes
// AppendNavbarBody writes.
Lines NavbarHeadCode(const S& s) {
    const std::string_view cls = s.className;
    const std::string radius = "--menu-radius: " + s.cornerRadius + ";";
    const std::string frame = detail::FrameDeclaration(s.maxWidth);
    Lines css;
    css.reserve(220, 6144);
    css.push_back("<style>");
    // Each triple gives a colour's name, its light value and its dark value. The border-bottom
    // line below reads the one named border as --menu-border, so a renamed entry needs its uses
    // renamed too.
    detail::PushRootRules(
        css, cls, s.fontFamily, s.fontSize,
        {{"background", s.backgroundColor, s.darkBackgroundColor},
         {"text", s.textColor, s.darkTextColor},
         {"hover-background", s.hoverBackgroundColor, s.darkHoverBackgroundColor},
         {"hover-text", s.hoverTextColor, s.darkHoverTextColor},
         {"current-background", s.currentBackgroundColor, s.darkCurrentBackgroundColor},
         {"current-text", s.currentTextColor, s.darkCurrentTextColor},
         {"focus", s.focusColor, s.darkFocusColor},
         {"border", s.borderColor, s.darkBorderColor},
         {"accent", s.accentColor, s.darkAccentColor},
         {"brand-text", s.brandTextColor, s.darkBrandTextColor}},
        // Parents' lists of pages make entries of different heights: all start at the top.
        {radius, "display: flex;", "flex-wrap: wrap;", "align-items: flex-start;",
         "column-gap: 1em;", "box-sizing: border-box;", frame,
         "border-bottom: 1px solid var(--menu-border);", "box-shadow: 0 1px 3px rgb(0 0 0 / 0.08);",
         "hyphens: auto;"},
        detail::FollowsDarkScheme(s.colorScheme));
    detail::PushControlRules(css, cls, ".@-toggle");
    detail::PushFrameRules(css, cls);
    PushRule(css, cls, {".@-list"},
             {"display: flex;", "flex-wrap: wrap;", "gap: 0.25em;", "padding: 0.25em 0;"});
    // A flex item does not shrink below its content's minimum width by default. Zero lets an entry
    // with a long word narrow instead of pushing past the bar.
    PushRule(css, cls, {".@-list > li"}, {"min-width: 0;"});
    // A parent's pages stand under it, smaller, as a short list.
    PushRule(css, cls, {".@-list ul"}, {"padding-inline-start: 0.75em;", "font-size: 0.875em;"});
    PushRule(css, cls, {".@-list ul a"}, {"padding-block: 0.25em;"});
    // Hidden unless a stronger rule in the narrow block shows it, so readers without the script
    // get no button that does nothing.
    PushRule(css, cls, {".@-toggle"}, {"display: none;"});
    detail::PushChevronRules(css, cls, ".@-toggle");
    detail::PushToggleRules(css, cls);
    detail::PushCoarsePointerRules(css, cls, ".@-toggle");
    // The width is written out as text because a media query cannot read a custom property. With
    // the default, the block applies at 40em and narrower, and em here follows the browser's
    // initial font size, not the menu's fontSize.
    css.push_back_joined("@media (max-width: ", s.collapseWidth, ") {");
    detail::PushPhoneRules(css, cls, ".@-toggle");
    // Undoes the indent and smaller text of nested lists. Its selector weighs the same as the
    // wide-screen rule's, so it wins only by coming later.
    PushRule(css, cls, {".@-list ul"}, {"padding-inline-start: 0;", "font-size: 1em;"}, "  ");
    // Needs the data-enhanced attribute the script sets, and outweighs the plain display: none.
    // While the button is not displayed its offsetWidth is 0, which also switches off the script's
    // Escape handling on wide screens.
    PushRule(css, cls, {".@[data-enhanced] .@-toggle"}, {"display: flex;"}, "  ");
    // The + matches only a list that directly follows the button, so the body must keep the two
    // adjacent.
    PushRule(css, cls, {".@[data-enhanced] .@-toggle[aria-expanded=\"false\"] + .@-list"},
             {"display: none;"}, "  ");
    css.push_back("}");
    detail::PushPreferenceRules(css, cls, ".@-toggle", {".@ a", ".@-toggle", ".@-toggle::after"});
    css.push_back("</style>");
    return css;
}

// An estimate, not a limit: texts count at their typed length, though escaping can lengthen them.
// With the default settings the last argument is 4608 + 16 * 6 for "navbar" + 4 for "Main" + 4 for
// "Menu" + 1 for "/" = 4713.
BodySize NavbarBodySize(MenuItems items, const S& s) {
    // An item's line adds <li><a href=""></a></li> and its line break; a submenu adds <ul>,
    // </ul> and </li> lines.
    return detail::EstimateBody(items, 26, 24,
                                4608 + 16 * s.className.size() + s.label.size() +
                                    s.toggleCaption.size() + s.brandCaption.size() +
                                    s.brandLink.size() + s.brandImage.size());
}

void AppendNavbarBody(Lines& body, MenuItems items, const S& s) {
    const std::string_view cls = s.className;
    const int count = items.Count();
    // Shared by all link calls below. Each line is pushed before the next link is built, so no two
    // links need the buffer at once.
    std::string element;
    const int selected = detail::SelectedPosition(s.selectedItem, count);
    const auto link = [&](int p) { return LinkElement(element, items.ItemAt(p), p == selected); };
    // A parent whose nested entry is the current page is marked as the current section.
    const auto parentLink = [&](const TopEntry& entry) {
        return detail::HoldsSelected(entry.position, entry.childCount, selected)
                   ? detail::SectionLinkElement(element, items.ItemAt(entry.position))
                   : link(entry.position);
    };
    // The label is free text and is escaped, as a quote in it would end the attribute. The class
    // name goes in as it is and relies on its field's check.
    body.push_back_joined("<nav class=\"", cls, "\" dir=\"",
                          detail::ResolvedDirection(s.language, s.direction), "\" aria-label=\"",
                          EscapeHtml(s.label), "\">");
    detail::PushBrand(body, cls, s.brandCaption, s.brandLink, s.brandImage);
    const std::vector<TopEntry> tree = NestItems(items);
    // Without entries neither button nor list is written, and the script returns before it marks
    // the menu as enhanced.
    if (!tree.empty()) {
        body.push_back(detail::ToggleButton(cls, std::string(cls) + "-toggle", s.toggleCaption));
        // The id comes from the class name, for example navbar-list, so two menus on one page need
        // different class names to keep their ids unique.
        body.push_back_joined("<ul class=\"", cls, "-list\" id=\"", cls, "-list\">");
        for (const TopEntry& entry : tree) {
            if (entry.childCount == 0) {
                body.push_back_joined("<li>", link(entry.position), "</li>");
                continue;
            }
            // The li stays open until the nested list is closed, since a ul may not stand directly
            // inside another ul.
            body.push_back_joined("<li>", parentLink(entry));
            body.push_back("<ul>");
            // Children are item positions like the parent's own, so the same lambda marks a
            // selected child. One nested level is written, no deeper.
            for (const int child : entry.children()) {
                body.push_back_joined("<li>", link(child), "</li>");
            }
            body.push_back("</ul>");
            body.push_back("</li>");
        }
        body.push_back("</ul>");
    }
    body.push_back("</nav>");
    // Pushed straight after the closing nav line: an element written between the two would be
    // taken for the menu.
    PushScript(body, kScript);
}

} // namespace

GeneratedCode GenerateNavbar(MenuItems items, const NavbarSettings& settings) {
    return GenerateHtml5Menu(items, settings, kFields, &NavbarHeadCode, &NavbarBodySize,
                             &AppendNavbarBody);
}

// Describes the template with the same kScript and kFields that generation uses, so the
// description and the written page stay in step when either changes.
MenuTemplate NavbarTemplate() {
    TemplateCapabilities capabilities = detail::Html5Capabilities(
        kScript, detail::kBarColourPairs,
        "a navigation bar whose list folds behind a Menu button on narrow screens");
    capabilities.themes = detail::kBarThemes;
    return MakeMenuTemplate("navbar", "Navigation Bar", kFields, &GenerateNavbar, capabilities);
}

} // namespace larkspan
