/*
 * Generates a navigation bar whose entries can hold grouped links, three levels in all.
 * AppendMegaMenuBody writes nested lists that work as plain links, with a hidden button beside
 * each entry that has groups, and puts the script after them. When the script runs it sets
 * data-enhanced on the nav, and from then on it opens and closes by changing aria-expanded; the
 * rules from MegaMenuHeadCode do the actual showing and hiding. Class names, attributes and the
 * order of button and list therefore have to agree between markup, rules and script.
 */
#include "generator/mega_menu.h"

#include "generator/item_markup.h"
#include "generator/line_builder.h"
#include "generator/menu_look.h"
#include "generator/menu_nesting.h"
#include "generator/menu_template.h"
#include "generator/modern_menu.h"
#include "generator/safe_markup.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace larkspan {

using detail::BodySize;
using detail::CaptionField;
using detail::ColourField;
using detail::EscapedCaption;
using detail::FontFields;
using detail::GenerateHtml5Menu;
using detail::JoinFields;
using detail::LinkElement;
using detail::PageFields;
using detail::PushRule;
using detail::PushScript;

namespace {

using S = MegaMenuSettings;

// The two widths have different checks because they end up in different places: columnWidth in a
// grid declaration, collapseWidth in the condition of a media query.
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
        ColourField("panelBackgroundColor", &S::panelBackgroundColor),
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
        ColourField("darkPanelBackgroundColor", &S::darkPanelBackgroundColor),
    },
    detail::SchemeFields<S>(), FontFields<S>(), detail::FrameFields<S>(),
    std::array{
        CheckedTextField("columnWidth", FieldKind::kLength, &S::columnWidth, CheckBoxWidth),
        CheckedTextField("collapseWidth", FieldKind::kLength, &S::collapseWidth, CheckMediaWidth),
    },
    detail::OpenOnFields<S>(),
    std::array{
        CaptionField("label", &S::label),
        CaptionField("toggleCaption", &S::toggleCaption),
        CaptionField("submenuCaption", &S::submenuCaption),
    },
    detail::BrandFields<S>(), PageFields<S>());

// Turns the nested lists into panels once it runs. Enter and Space reach the buttons as clicks.
// It finds its menu as the element before it and reads whether hovering opens panels from the
// menu's data-open-on attribute, taking nothing from the settings: its text is the same for
// every menu, so a Content-Security-Policy can allow it by one hash.
constexpr std::array<std::string_view, 108> kScript{
    "(function () {",
    "  var nav = document.currentScript.previousElementSibling;",
    "  var toggle = nav.querySelector(\":scope > button[aria-controls]\");",
    "  var buttons = Array.prototype.slice.call(nav.querySelectorAll(\"li > "
    "button[aria-controls]\"));",
    "  var hoverOpens = nav.getAttribute(\"data-open-on\") === \"hover\";",
    "  var pressing = false;",
    "  nav.setAttribute(\"data-enhanced\", \"\");",
    "  function setOpen(button, open) {",
    "    button.setAttribute(\"aria-expanded\", open ? \"true\" : \"false\");",
    "  }",
    "  function isOpen(button) {",
    "    return button.getAttribute(\"aria-expanded\") === \"true\";",
    "  }",
    "  function openOnly(button, open) {",
    "    buttons.forEach(function (other) {",
    "      setOpen(other, false);",
    "    });",
    "    setOpen(button, open);",
    "  }",
    "  // Resting the pointer opens a panel only where the pointer can hover and the bar is "
    "unfolded.",
    "  function hovers() {",
    "    return hoverOpens && matchMedia(\"(hover: hover)\").matches &&",
    "        !(toggle && toggle.offsetWidth > 0);",
    "  }",
    "  buttons.forEach(function (button) {",
    "    var item = button.parentNode;",
    "    var timer = 0;",
    "    var byHover = false;",
    "    function after(delay, action) {",
    "      clearTimeout(timer);",
    "      timer = delay > 0 ? setTimeout(action, delay) : 0;",
    "    }",
    "    button.addEventListener(\"click\", function () {",
    "      after(0);",
    "      // A click on a panel that resting the pointer opened keeps it open.",
    "      openOnly(button, byHover || !isOpen(button));",
    "      byHover = false;",
    "    });",
    "    item.addEventListener(\"mouseenter\", function () {",
    "      after(hovers() ? 200 : 0, function () {",
    "        if (!isOpen(button)) {",
    "          byHover = true;",
    "          openOnly(button, true);",
    "        }",
    "      });",
    "    });",
    "    item.addEventListener(\"mouseleave\", function () {",
    "      after(hovers() ? 300 : 0, function () {",
    "        if (!item.contains(document.activeElement)) {",
    "          byHover = false;",
    "          setOpen(button, false);",
    "        }",
    "      });",
    "    });",
    "    // A press moves the focus before its click lands: the click decides then, so that",
    "    // closing here cannot move the pressed button away from under the pointer.",
    "    item.addEventListener(\"focusout\", function (event) {",
    "      if (!pressing && !item.contains(event.relatedTarget)) {",
    "        setOpen(button, false);",
    "      }",
    "    });",
    "    item.addEventListener(\"keydown\", function (event) {",
    "      if (event.key === \"Escape\" && isOpen(button)) {",
    "        event.preventDefault();",
    "        setOpen(button, false);",
    "        button.focus();",
    "      }",
    "    });",
    "  });",
    "  if (toggle) {",
    "    toggle.addEventListener(\"click\", function () {",
    "      setOpen(toggle, !isOpen(toggle));",
    "    });",
    "    nav.addEventListener(\"keydown\", function (event) {",
    "      if (event.key === \"Escape\" && !event.defaultPrevented && toggle.offsetWidth > 0 &&",
    "          isOpen(toggle)) {",
    "        setOpen(toggle, false);",
    "        toggle.focus();",
    "      }",
    "    });",
    "  }",
    "  function closeAll() {",
    "    buttons.forEach(function (button) {",
    "      setOpen(button, false);",
    "    });",
    "  }",
    "  document.addEventListener(\"mousedown\", function () {",
    "    pressing = true;",
    "  }, true);",
    "  document.addEventListener(\"mouseup\", function () {",
    "    pressing = false;",
    "  }, true);",
    "  // A click anywhere but in an open panel's entry closes it.",
    "  document.addEventListener(\"click\", function (event) {",
    "    buttons.forEach(function (button) {",
    "      if (!button.parentNode.contains(event.target)) {",
    "        setOpen(button, false);",
    "      }",
    "    });",
    "  });",
    "  // Escape also closes a panel that the pointer opened while the focus is elsewhere.",
    "  document.addEventListener(\"keydown\", function (event) {",
    "    pressing = false;",
    "    if (event.key === \"Escape\" && !nav.contains(document.activeElement)) {",
    "      closeAll();",
    "    }",
    "  });",
    "})();",
};

// Builds the rules in layers: first the nested lists as they look without script, then the
// [data-enhanced] rules for dropping panels, then the folded layout inside the collapseWidth
// query. A media query adds no weight to a selector, so a later layer wins over equal selectors
// only by this order.
Lines MegaMenuHeadCode(const S& s) {
    const std::string_view cls = s.className;
    // Written out in the query itself because a media condition cannot read a custom property.
    const std::string collapsed = "@media (max-width: " + s.collapseWidth + ") {";
    // Fits as many columns as the width allows: with a columnWidth of 15rem, a 2rem gap and 48rem
    // of room, three would need 49rem, so two of 23rem are made. min() keeps a column from
    // sticking out of a panel narrower than columnWidth.
    const std::string columns =
        "grid-template-columns: repeat(auto-fit, minmax(min(" + s.columnWidth + ", 100%), 1fr));";
    const std::string radius = "--menu-radius: " + s.cornerRadius + ";";
    const std::string frame = detail::FrameDeclaration(s.maxWidth);
    Lines css;
    css.reserve(300, 9216);
    css.push_back("<style>");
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
         {"brand-text", s.brandTextColor, s.darkBrandTextColor},
         {"panel-background", s.panelBackgroundColor, s.darkPanelBackgroundColor}},
        // Panels span the whole menu, under its bar.
        {radius, "position: relative;", "display: flex;", "flex-wrap: wrap;",
         "align-items: center;", "column-gap: 1em;", "box-sizing: border-box;", frame,
         "border-bottom: 1px solid var(--menu-border);", "box-shadow: 0 1px 3px rgb(0 0 0 / 0.08);",
         "hyphens: auto;"},
        detail::FollowsDarkScheme(s.colorScheme));
    detail::PushControlRules(css, cls, ".@-button");
    detail::PushFrameRules(css, cls);
    PushRule(css, cls, {".@-list"},
             {"display: flex;", "flex-wrap: wrap;", "gap: 0.25em;", "padding: 0.25em 0;"});
    // The entries must stay without a position of their own: an open panel is placed absolutely
    // against the menu, and a positioned li would shrink it to that entry's width.
    PushRule(css, cls, {".@-list > li"}, {"display: flex;", "flex-wrap: wrap;", "min-width: 0;"});
    PushRule(css, cls, {".@-list > li > a"}, {"flex: 1 1 auto;"});
    // Hidden at first, as a button does nothing until the script runs; without it the panels stay
    // visible as nested lists.
    PushRule(css, cls, {".@-button"}, {"display: none;", "padding: 0.5em;", "cursor: pointer;"});
    detail::PushChevronRules(css, cls, ".@-button");
    // An entry's link and its chevron button make one target: one hover, one shape.
    PushRule(css, cls, {".@-list > li:hover > a", ".@-list > li:hover > .@-button"},
             {"background: var(--menu-hover-background);", "color: var(--menu-hover-text);"});
    // Only a link with a button after it loses its end corners; an entry without a panel has its
    // link as last child and is not matched.
    PushRule(css, cls, {".@-list > li > a:not(:last-child)"},
             {"border-start-end-radius: 0;", "border-end-end-radius: 0;"});
    PushRule(css, cls, {".@-list > li > a + .@-button"},
             {"border-start-start-radius: 0;", "border-end-start-radius: 0;",
              "padding-inline: 0.25em 0.75em;"});
    // Takes the text out of sight yet leaves it for screen readers; display: none would remove it
    // from the button's name as well.
    PushRule(css, cls, {".@-hidden"},
             {"position: absolute;", "width: 1px;", "height: 1px;", "margin: -1px;", "padding: 0;",
              "overflow: hidden;", "clip: rect(0 0 0 0);", "clip-path: inset(50%);",
              "white-space: nowrap;", "border: 0;"});
    // A group without a link of its own is headed by its caption.
    PushRule(css, cls, {".@-heading"},
             {"display: block;", "padding: 0.5em 0.75em;", "border-bottom: 3px solid transparent;",
              "overflow-wrap: anywhere;"});
    PushRule(css, cls, {".@-panel > li > a", ".@-heading"}, {"font-weight: bold;"});
    // A full-width basis moves the nested list onto its own row below the link, since the li is a
    // wrapping flex container.
    PushRule(css, cls, {".@ .@-panel"}, {"flex-basis: 100%;", "padding-inline-start: 1em;"});
    PushRule(css, cls, {".@-panel ul"}, {"padding-inline-start: 1em;"});
    // The toggle carries this class too and so would show here; the rule that hides it has the
    // same weight and has to stay below.
    PushRule(css, cls, {".@[data-enhanced] .@-button"}, {"display: flex;"});
    detail::PushToggleRules(css, cls);
    PushRule(css, cls, {".@[data-enhanced] .@-toggle"}, {"display: none;"});
    // Closed is the default state: display: none holds until the rule for aria-expanded="true"
    // overrides it. top: 100% hangs the panel from the menu's lower edge, over the page instead of
    // pushing it down.
    PushRule(css, cls, {".@[data-enhanced] .@-panel"},
             {"display: none;", "position: absolute;", "top: 100%;", "inset-inline: 0;",
              "z-index: 10;", columns, "align-items: start;", "gap: 1em 2em;",
              "box-sizing: border-box;", "padding-block: 1em 1.5em;", frame,
              "border-bottom: 1px solid var(--menu-border);",
              "background: var(--menu-panel-background);",
              "box-shadow: 0 0.75em 1.5em rgb(0 0 0 / 0.18);"});
    PushRule(css, cls, {".@[data-enhanced] .@-panel ul"}, {"padding-inline-start: 0;"});
    // The + matches only a panel directly after its button, so the body must put no element
    // between them.
    PushRule(css, cls, {".@[data-enhanced] .@-button[aria-expanded=\"true\"] + .@-panel"},
             {"display: grid;"});
    detail::PushCoarsePointerRules(css, cls, ".@-button");
    css.push_back(collapsed);
    detail::PushPhoneRules(css, cls, ".@-button");
    PushRule(css, cls, {".@ .@-panel", ".@-panel ul"}, {"padding: 0;"}, "  ");
    // Back in the normal flow, an open panel pushes the entries below it down instead of covering
    // them.
    PushRule(css, cls, {".@[data-enhanced] .@-panel"},
             {"position: static;", "gap: 0;", "padding: 0;", "border: 0;", "box-shadow: none;"},
             "  ");
    PushRule(css, cls, {".@[data-enhanced] .@-panel ul"}, {"padding-inline-start: 0;"}, "  ");
    PushRule(css, cls, {".@-heading"}, {"padding-inline: 2rem 1rem;"}, "  ");
    PushRule(css, cls, {".@-list > li > a + .@-button"}, {"padding-inline: 1rem;"}, "  ");
    // Repeats the long selector of the grid rule above: a shorter one would weigh less and leave
    // the panel a grid.
    PushRule(css, cls, {".@[data-enhanced] .@-button[aria-expanded=\"true\"] + .@-panel"},
             {"display: block;"}, "  ");
    // The script also depends on this rule and its hidden counterpart: it reads the toggle's
    // offsetWidth to tell whether the bar is folded, and then lets hovering open nothing.
    PushRule(css, cls, {".@[data-enhanced] .@-toggle"}, {"display: flex;"}, "  ");
    // Needs data-enhanced, so that without script the list stays open: nothing could unfold it
    // then.
    PushRule(css, cls, {".@[data-enhanced] .@-toggle[aria-expanded=\"false\"] + .@-list"},
             {"display: none;"}, "  ");
    css.push_back("}");
    detail::PushPreferenceRules(css, cls, ".@-button", {".@ a", ".@-button", ".@-button::after"});
    css.push_back("</style>");
    return css;
}

BodySize MegaMenuBodySize(MenuItems items, const S& s) {
    // An item's line adds <li><a href=""></a></li> and its line break; a panel adds its button
    // with the parent's caption, its list's start with an id, and closing lines; a group its
    // list's lines.
    const std::size_t cls = s.className.size();
    // A panel writes the class name five times, in the button's class, aria-controls, the hidden
    // span, and the list's class and id; six leave one to spare.
    return detail::EstimateBody(items, 26, 256 + 6 * cls + s.submenuCaption.size(),
                                10240 + 16 * cls + s.label.size() + s.toggleCaption.size() +
                                    s.brandCaption.size() + s.brandLink.size() +
                                    s.brandImage.size());
}

// Writes one li per entry, holding either a link alone or a link, a button and a panel. The class
// name goes in unescaped and relies on its field's check, while captions and labels are escaped.
void AppendMegaMenuBody(Lines& body, MenuItems items, const S& s) {
    const std::string_view cls = s.className;
    const int count = items.Count();
    // link, entryLink and groupHead all write into this buffer and return a view of it, so each
    // result has to be pushed before the next of them is called.
    std::string element;
    // -1 when nothing is selected, which no position equals and no entry's range contains.
    const int selected = detail::SelectedPosition(s.selectedItem, count);
    const auto link = [&](int p) { return LinkElement(element, items.ItemAt(p), p == selected); };
    // An entry that holds the current page is marked as its section.
    const auto entryLink = [&](int p, int end) {
        // The test leaves out both p and end: for an entry at 2 with end 8, a selection of 5 gives
        // aria-current="true", while a selection of 2 goes to link and gives "page".
        return selected > p && selected < end ? detail::SectionLinkElement(element, items.ItemAt(p))
                                              : link(p);
    };
    // A group is headed by its item's link, or by its caption when it has none.
    const auto groupHead = [&](const MenuGroup& group) -> std::string_view {
        const MenuItemView heading = items.ItemAt(group.position);
        if (!heading.link.empty()) {
            // The end is one past the last child: a group at 3 with two children covers 4 and 5,
            // so end is 6.
            return entryLink(group.position, group.position + 1 + group.childCount);
        }
        // This branch does not look at selected, so a heading without a link is not marked as
        // current.
        element.assign("<span class=\"");
        element.append(cls);
        element.append("-heading\">");
        AppendEscapedHtml(element, heading.caption);
        element.append("</span>");
        return element;
    };
    // A buffer apart from element, because the line with the button joins an entry's link and its
    // caption at once; in one buffer the second would overwrite the first.
    std::string parentCaption;
    body.push_back_joined("<nav class=\"", cls, "\" dir=\"",
                          detail::ResolvedDirection(s.language, s.direction), "\" aria-label=\"",
                          EscapeHtml(s.label),
                          s.openOn == "hover" ? "\" data-open-on=\"hover\">" : "\">");
    detail::PushBrand(body, cls, s.brandCaption, s.brandLink, s.brandImage);
    const GroupedItems tree = GroupItems(items);
    // With no entries the toggle and the list are left out. The script allows for that: it tests
    // toggle before using it and loops over an empty list of buttons.
    if (!tree.entries.empty()) {
        // The toggle has to be a direct child of the nav, and the list has to follow it at once:
        // the script finds the toggle by the first, the folding rule finds the list by the second.
        body.push_back(detail::ToggleButton(
            cls, std::string(cls) + "-button " + std::string(cls) + "-toggle", s.toggleCaption));
        body.push_back_joined("<ul class=\"", cls, "-list\" id=\"", cls, "-list\">");
        // Escaped once, as the same text ends the name of each panel button.
        const std::string submenuCaption = EscapeHtml(s.submenuCaption);
        for (const GroupedEntry& entry : tree.entries) {
            if (entry.groupCount == 0) {
                body.push_back_joined("<li>", link(entry.position), "</li>");
                continue;
            }
            // Ids count the parent's list position from 1, as selectedItem does.
            const std::string id =
                std::string(cls) + "-panel-" + std::to_string(entry.position + 1);
            // The button's hidden text joins the caption and submenuCaption, so each button is
            // announced by the entry it opens. The script treats the button's parent as the entry,
            // so it must stay directly in the li, which is left open here.
            body.push_back_joined("<li>", entryLink(entry.position, tree.end(entry)),
                                  "<button type=\"button\" class=\"", cls,
                                  "-button\" aria-expanded=\"false\" aria-controls=\"", id,
                                  "\"><span class=\"", cls, "-hidden\">",
                                  EscapedCaption(parentCaption, items.ItemAt(entry.position)), " ",
                                  submenuCaption, "</span></button>");
            // The id repeats the button's aria-controls: for class name "nav" and an entry at
            // position 4 both say nav-panel-5.
            body.push_back_joined("<ul class=\"", cls, "-panel\" id=\"", id, "\">");
            for (const MenuGroup& group : tree.groupsOf(entry)) {
                if (group.childCount == 0) {
                    body.push_back_joined("<li>", groupHead(group), "</li>");
                    continue;
                }
                body.push_back_joined("<li>", groupHead(group));
                body.push_back("<ul>");
                for (const int child : group.children()) {
                    body.push_back_joined("<li>", link(child), "</li>");
                }
                body.push_back("</ul>");
                body.push_back("</li>");
            }
            body.push_back("</ul>");
            body.push_back("</li>");
        }
        body.push_back("</ul>");
    }
    body.push_back("</nav>");
    // The script looks one sibling back for its nav, so no element may be written between the two.
    PushScript(body, kScript);
}

} // namespace

GeneratedCode GenerateMegaMenu(MenuItems items, const MegaMenuSettings& settings) {
    return GenerateHtml5Menu(items, settings, kFields, &MegaMenuHeadCode, &MegaMenuBodySize,
                             &AppendMegaMenuBody);
}

MenuTemplate MegaMenuTemplate() {
    TemplateCapabilities capabilities = detail::Html5Capabilities(
        kScript, detail::kPanelBarColourPairs,
        "a navigation bar whose entries open wide panels of grouped links from buttons");
    // Levels count from 0: entries, groups, and the links within a group.
    capabilities.maxDepth = 2;
    capabilities.themes = detail::kBarThemes;
    return MakeMenuTemplate("megamenu", "Mega Menu", kFields, &GenerateMegaMenu, capabilities);
}

} // namespace larkspan
