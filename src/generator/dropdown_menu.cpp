/*
 * Builds the drop-down navigation from the menu items and DropdownSettings: a style sheet for the
 * page's head, and a nav element followed by its script for the body. GenerateDropdown passes the
 * field table and three functions (head code, size estimate, body writer) to the shared HTML5
 * generator, and DropdownTemplate offers the same table and generator as a menu template. Style
 * sheet, markup and script depend on one another through names derived from the class name, the
 * aria-expanded and data-enhanced attributes, and which element directly follows which. A change
 * to the nesting or order of elements in one of them therefore has to be carried through the other
 * two.
 */
#include "generator/dropdown_menu.h"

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

using S = DropdownSettings;

// GenerateDropdown and DropdownTemplate both read this one table, so a setting added here reaches
// both. The two widths are pasted between the parentheses of a media query, which is why they go
// through CheckMediaWidth: "40em" or "0" passes, "50%" is refused, since a media query has no
// container to take a percentage from.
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
        CheckedTextField("stackWidth", FieldKind::kLength, &S::stackWidth, CheckMediaWidth),
        CheckedTextField("collapseWidth", FieldKind::kLength, &S::collapseWidth, CheckMediaWidth),
    },
    detail::OpenOnFields<S>(),
    std::array{
        CaptionField("label", &S::label),
        CaptionField("toggleCaption", &S::toggleCaption),
        CaptionField("submenuCaption", &S::submenuCaption),
    },
    detail::BrandFields<S>(), PageFields<S>());

// Turns the nested lists into disclosures once it runs. Enter and Space reach the buttons as
// clicks. It finds its menu as the element before it and reads whether resting the pointer
// opens submenus from the menu's data-open-on attribute, taking nothing from the settings: its
// text is the same for every menu, so a Content-Security-Policy can allow it by one hash.
constexpr std::array<std::string_view, 121> kScript{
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
    "  // A submenu that would pass the window's edge hangs from its entry's other end.",
    "  function place(button) {",
    "    var sub = document.getElementById(button.getAttribute(\"aria-controls\"));",
    "    sub.removeAttribute(\"data-end\");",
    "    var box = sub.getBoundingClientRect();",
    "    if (box.left < 0 || box.right > document.documentElement.clientWidth) {",
    "      sub.setAttribute(\"data-end\", \"\");",
    "    }",
    "  }",
    "  function openOnly(button, open) {",
    "    buttons.forEach(function (other) {",
    "      setOpen(other, false);",
    "    });",
    "    setOpen(button, open);",
    "    if (open) {",
    "      place(button);",
    "    }",
    "  }",
    "  // Resting the pointer opens a submenu only where the pointer can hover and the bar is",
    "  // unfolded.",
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
    "      // A click on a submenu that resting the pointer opened keeps it open.",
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
    "  // A click anywhere but in an open submenu's entry closes it.",
    "  document.addEventListener(\"click\", function (event) {",
    "    buttons.forEach(function (button) {",
    "      if (!button.parentNode.contains(event.target)) {",
    "        setOpen(button, false);",
    "      }",
    "    });",
    "  });",
    "  // Escape also closes a submenu that the pointer opened while the focus is elsewhere.",
    "  document.addEventListener(\"keydown\", function (event) {",
    "    pressing = false;",
    "    if (event.key === \"Escape\" && !nav.contains(document.activeElement)) {",
    "      closeAll();",
    "    }",
    "  });",
    "})();",
};

// Writes the sheet in layers: first the plain nested lists a page shows without its script, then
// rules under [data-enhanced] that turn submenus into hanging panels, then the two width queries
// that undo parts of that on narrow screens. Many of these selectors have equal specificity, so
// the later rule wins and the order of the calls is part of the result. The "@" in a selector
// stands for the class name: with the class "dropdown", ".@-list" is the list the body writes as
// "dropdown-list".
Lines DropdownHeadCode(const S& s) {
    const std::string_view cls = s.className;
    // max-width includes its bound: with "40em" the block applies at exactly 40em and below. Only
    // the opening line is built here; the block's closing brace is pushed by hand after its rules.
    const std::string stacked = "@media (max-width: " + s.stackWidth + ") {";
    const std::string collapsed = "@media (max-width: " + s.collapseWidth + ") {";
    const std::string radius = "--menu-radius: " + s.cornerRadius + ";";
    const std::string frame = detail::FrameDeclaration(s.maxWidth);
    Lines css;
    // Room for about 280 lines and 8 KiB of text, so that the usual sheet is written without
    // moving. It is no limit: a longer sheet makes the buffer grow.
    css.reserve(280, 8192);
    css.push_back("<style>");
    // Each triple gives a colour's name, its light value and its dark value. The rules below read
    // them back as variables, "hover-text" as var(--menu-hover-text), so renaming one here means
    // renaming its uses. The corner radius is declared in the same place, as --menu-radius, and
    // read by the panel rule.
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
        {radius, "display: flex;", "flex-wrap: wrap;", "align-items: center;", "column-gap: 1em;",
         "box-sizing: border-box;", frame, "border-bottom: 1px solid var(--menu-border);",
         "box-shadow: 0 1px 3px rgb(0 0 0 / 0.08);", "hyphens: auto;"},
        detail::FollowsDarkScheme(s.colorScheme));
    detail::PushControlRules(css, cls, ".@-button");
    detail::PushFrameRules(css, cls);
    PushRule(css, cls, {".@-list"},
             {"display: flex;", "flex-wrap: wrap;", "gap: 0.25em;", "padding: 0.25em 0;"});
    // An open submenu hangs from its own entry.
    PushRule(css, cls, {".@-list > li"},
             {"display: flex;", "flex-wrap: wrap;", "min-width: 0;", "position: relative;"});
    // The link takes the spare width of its entry, which keeps the chevron button at the entry's
    // far end once the entries are stacked and as wide as the bar.
    PushRule(css, cls, {".@-list > li > a"}, {"flex: 1 1 auto;"});
    // Buttons start hidden because they do nothing until the script runs. The script sets
    // data-enhanced on the nav, and the [data-enhanced] rule further down shows them.
    PushRule(css, cls, {".@-button"}, {"display: none;", "padding: 0.5em;", "cursor: pointer;"});
    detail::PushChevronRules(css, cls, ".@-button");
    // An entry's link and its chevron button make one target: one hover, one shape.
    PushRule(css, cls, {".@-list > li:hover > a", ".@-list > li:hover > .@-button"},
             {"background: var(--menu-hover-background);", "color: var(--menu-hover-text);"});
    // A link is not the last child exactly when something follows it in its entry, here the
    // chevron button. It then loses the rounding on the side where the two meet, and a link alone
    // in its entry keeps all four corners. The logical properties make this hold in right-to-left
    // menus too.
    PushRule(css, cls, {".@-list > li > a:not(:last-child)"},
             {"border-start-end-radius: 0;", "border-end-end-radius: 0;"});
    PushRule(css, cls, {".@-list > li > a + .@-button"},
             {"border-start-start-radius: 0;", "border-end-start-radius: 0;",
              "padding-inline: 0.25em 0.75em;"});
    // A heading of level-2 pages without a link of its own.
    PushRule(css, cls, {".@-heading"},
             {"display: block;", "padding: 0.5em 0.75em;", "overflow-wrap: anywhere;"});
    // Inside a submenu, a link that is not the last child is followed by a list of level-2 pages,
    // so it acts as a heading and is set bold like the span headings. A link without such a list
    // is the last child and stays plain.
    PushRule(css, cls, {".@-sub > li > a:not(:last-child)", ".@-heading"}, {"font-weight: bold;"});
    PushRule(css, cls, {".@-sub ul"},
             {"margin-inline-start: 0.75em;", "padding-inline-start: 0.25em;",
              "border-inline-start: 1px solid var(--menu-border);"});
    // Hides text from view but leaves it to screen readers. display: none would also take it out
    // of the button's accessible name, which consists of this text.
    PushRule(css, cls, {".@-hidden"},
             {"position: absolute;", "width: 1px;", "height: 1px;", "margin: -1px;", "padding: 0;",
              "overflow: hidden;", "clip: rect(0 0 0 0);", "clip-path: inset(50%);",
              "white-space: nowrap;", "border: 0;"});
    // The full flex-basis pushes the submenu onto a line of its own below the link, as the entry
    // is a wrapping flex row. The extra ".@" makes this weigh more than a single class, yet less
    // than the [data-enhanced] rules, whose panel padding replaces the indent.
    PushRule(css, cls, {".@ .@-sub"}, {"flex-basis: 100%;", "padding-inline-start: 1em;"});
    PushRule(css, cls, {".@[data-enhanced] .@-button"}, {"display: flex;"});
    detail::PushToggleRules(css, cls);
    // The toggle also carries the -button class, so the rule that has just shown the buttons
    // matches it as well with the same specificity. This one has to stay after it to keep the
    // toggle hidden on wide screens.
    PushRule(css, cls, {".@[data-enhanced] .@-toggle"}, {"display: none;"});
    // Closed state and look of a panel. It is placed against its entry, which is position:
    // relative, so top: 100% puts it right below that entry. It is at least as wide as the entry
    // and otherwise as wide as its content, up to 20em or the width of the window.
    PushRule(css, cls, {".@[data-enhanced] .@-sub"},
             {"display: none;", "position: absolute;", "top: 100%;", "inset-inline-start: 0;",
              "z-index: 10;", "flex-direction: column;", "gap: 0.25em;", "box-sizing: border-box;",
              "min-width: 100%;", "width: max-content;", "max-width: min(20em, 100vw);",
              "padding: 0.375em;", "border: 1px solid var(--menu-border);",
              "border-radius: min(var(--menu-radius), 0.75em);",
              "background: var(--menu-panel-background);",
              "box-shadow: 0 0.5em 1.5em rgb(0 0 0 / 0.18);"});
    // The script sets data-end on a panel that would pass the window's edge. Releasing the start
    // side first matters: with both sides set, the start side would keep its hold on the panel.
    PushRule(css, cls, {".@[data-enhanced] .@-sub[data-end]"},
             {"inset-inline-start: auto;", "inset-inline-end: 0;"});
    // An open submenu is expressed by aria-expanded alone, with no separate class to keep in step.
    // The "+" requires the list to be the element directly after its button.
    PushRule(css, cls, {".@[data-enhanced] .@-button[aria-expanded=\"true\"] + .@-sub"},
             {"display: flex;"});
    detail::PushCoarsePointerRules(css, cls, ".@-button");
    // The stacking block comes before the folding block. With both widths at their default of 40em
    // the two apply together, and the folding rules then win wherever the specificity is equal.
    css.push_back(stacked);
    PushRule(css, cls, {".@-list"}, {"flex-direction: column;"}, "  ");
    // Puts the panel back into the flow under its entry and strips its frame. position: static
    // also makes top, the inset properties and data-end ineffective. display is left alone, so a
    // closed submenu stays closed here and its button still opens it. The selector equals that of
    // the panel rule, so this has to come later in the sheet.
    PushRule(css, cls, {".@[data-enhanced] .@-sub"},
             {"position: static;", "flex-direction: column;", "gap: 0;", "width: auto;",
              "max-width: none;", "padding: 0;", "border: 0;", "border-radius: 0;",
              "box-shadow: none;"},
             "  ");
    css.push_back("}");
    css.push_back(collapsed);
    detail::PushPhoneRules(css, cls, ".@-button");
    // Takes away the indents and the side line of nested lists on small screens. The selectors
    // repeat those of the earlier rules, ".@ .@-sub" included, so that coming later is enough to
    // win.
    PushRule(css, cls, {".@ .@-sub", ".@-sub ul"},
             {"margin: 0;", "padding: 0;", "border-inline-start: 0;"}, "  ");
    PushRule(css, cls, {".@-list > li > a + .@-button"}, {"padding-inline: 1rem;"}, "  ");
    // Brings back the toggle that an equally specific rule above hides. As it asks for
    // data-enhanced, a page whose script did not run shows no toggle.
    PushRule(css, cls, {".@[data-enhanced] .@-toggle"}, {"display: flex;"}, "  ");
    // Folds the list while the toggle reads "false". Both conditions depend on the script having
    // run, so without it the list stays visible and can be reached. The list has to follow the
    // toggle directly in the markup.
    PushRule(css, cls, {".@[data-enhanced] .@-toggle[aria-expanded=\"false\"] + .@-list"},
             {"display: none;"}, "  ");
    css.push_back("}");
    detail::PushPreferenceRules(css, cls, ".@-button", {".@ a", ".@-button", ".@-button::after"});
    css.push_back("</style>");
    return css;
}

BodySize DropdownBodySize(MenuItems items, const S& s) {
    // An item's line adds <li><a href=""></a></li> and its line break; a submenu adds its
    // button with the parent's caption, its list's start with an id, and closing lines.
    const std::size_t cls = s.className.size();
    // The 26 are the 24 characters of an item's empty markup plus 2 for the line break. A submenu
    // writes the class name five times: in the classes of its button, hidden span and list, and in
    // the id that button and list both carry; 6 * cls covers that with one to spare. The fixed
    // part also has to hold the script. Captions are counted before escaping, where "&" is 1 byte
    // and not the 5 of "&amp;", so this is an estimate and not a bound.
    return detail::EstimateBody(items, 26, 256 + 6 * cls + s.submenuCaption.size(),
                                10240 + 16 * cls + s.label.size() + s.toggleCaption.size() +
                                    s.brandCaption.size() + s.brandLink.size() +
                                    s.brandImage.size());
}

// Writes the nav element and then its script. Entries become list items, an entry's groups become
// a submenu behind a button, and a group's children become a list nested in that submenu. With no
// items the nav holds no toggle and no list, which the script copes with: its toggle is then null
// and its list of buttons empty.
void AppendDropdownBody(Lines& body, MenuItems items, const S& s) {
    // The class name goes into attributes and ids unescaped, unlike the captions, so it has to
    // have passed its field's check before it gets here.
    const std::string_view cls = s.className;
    const int count = items.Count();
    // Scratch space shared by the three lambdas below, which saves a new string per item. A result
    // has to be written out before the next of these calls, since that call overwrites it; two of
    // them must not stand in one push_back_joined.
    std::string element;
    // Positions count from 0 while selectedItem counts from 1, so selectedItem 3 marks the item at
    // position 2.
    const int selected = detail::SelectedPosition(s.selectedItem, count);
    const auto link = [&](int p) { return LinkElement(element, items.ItemAt(p), p == selected); };
    // An entry that holds the current page is marked as its section.
    const auto entryLink = [&](int p, int end) {
        // The range leaves out p itself. For an entry at position 2 whose items end before 6, a
        // selection of 3, 4 or 5 marks it as the section, while a selection of 2 goes to link(),
        // which marks it as the current page.
        return selected > p && selected < end ? detail::SectionLinkElement(element, items.ItemAt(p))
                                              : link(p);
    };
    // A group of level-2 pages is headed by its item's link, or by its caption when it has none.
    const auto groupHead = [&](const MenuGroup& group) -> std::string_view {
        const MenuItemView heading = items.ItemAt(group.position);
        // A group's children directly follow its head: at position 4 with 3 children they are 5 to
        // 7, so the end passed on is 8. Without children the end is position + 1, the range is
        // empty and the call comes down to link(). An item without children is thus written by
        // link() even when its link is empty; the span is for heads that have children.
        if (group.childCount == 0 || !heading.link.empty()) {
            return entryLink(group.position, group.position + 1 + group.childCount);
        }
        element.assign("<span class=\"");
        element.append(cls);
        element.append("-heading\">");
        AppendEscapedHtml(element, heading.caption);
        element.append("</span>");
        return element;
    };
    // Separate from element because a submenu's button line needs the entry's link and its escaped
    // caption in the same call; sharing one buffer would let the caption overwrite the link.
    std::string parentCaption;
    // data-open-on is written for "hover" alone, the one value the script compares it with;
    // without it submenus open on a click. Both endings begin with the quote that closes
    // aria-label.
    body.push_back_joined("<nav class=\"", cls, "\" dir=\"",
                          detail::ResolvedDirection(s.language, s.direction), "\" aria-label=\"",
                          EscapeHtml(s.label),
                          s.openOn == "hover" ? "\" data-open-on=\"hover\">" : "\">");
    detail::PushBrand(body, cls, s.brandCaption, s.brandLink, s.brandImage);
    const GroupedItems tree = GroupItems(items);
    // Without entries there is nothing to fold, so neither a toggle nor an empty list is written.
    if (!tree.entries.empty()) {
        // Two classes: -button gives the toggle the look shared with the submenu buttons, -toggle
        // lets the sheet show and hide it on its own. It stays a direct child of the nav, which is
        // how the script tells it from the buttons inside list items.
        body.push_back(detail::ToggleButton(
            cls, std::string(cls) + "-button " + std::string(cls) + "-toggle", s.toggleCaption));
        // The ids of the list and of the submenus are built from the class name, so two menus on
        // one page need different class names to keep their ids unique.
        body.push_back_joined("<ul class=\"", cls, "-list\" id=\"", cls, "-list\">");
        // Escaped once here, as the same text goes into every submenu button.
        const std::string submenuCaption = EscapeHtml(s.submenuCaption);
        for (const GroupedEntry& entry : tree.entries) {
            if (entry.groupCount == 0) {
                body.push_back_joined("<li>", link(entry.position), "</li>");
                continue;
            }
            // Ids count the parent's list position from 1, as selectedItem does.
            const std::string id = std::string(cls) + "-sub-" + std::to_string(entry.position + 1);
            // The id ties the button to its list: the script looks the panel up through
            // aria-controls. The entry at position 4 of a "dropdown" menu gets "dropdown-sub-5".
            // The hidden span gives the chevron its name, for instance "Products submenu".
            body.push_back_joined("<li>", entryLink(entry.position, tree.end(entry)),
                                  "<button type=\"button\" class=\"", cls,
                                  "-button\" aria-expanded=\"false\" aria-controls=\"", id,
                                  "\"><span class=\"", cls, "-hidden\">",
                                  EscapedCaption(parentCaption, items.ItemAt(entry.position)), " ",
                                  submenuCaption, "</span></button>");
            // Nothing may come between the button and this list, or the rule that shows an open
            // submenu no longer matches.
            body.push_back_joined("<ul class=\"", cls, "-sub\" id=\"", id, "\">");
            for (const MenuGroup& group : tree.groupsOf(entry)) {
                if (group.childCount == 0) {
                    body.push_back_joined("<li>", groupHead(group), "</li>");
                    continue;
                }
                // The list item stays open here, so that the children's list lies inside it, after
                // the head. That also makes a linked head no longer the last child, which is what
                // sets it bold.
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
    // Has to come straight after the nav: the script takes the element before it as its menu, so
    // anything written between the two would be taken instead.
    PushScript(body, kScript);
}

} // namespace

// The head and body writers insert the class name and the CSS values as they stand. They rely on
// the checks in kFields, which is why the table goes along with them.
GeneratedCode GenerateDropdown(MenuItems items, const DropdownSettings& settings) {
    return GenerateHtml5Menu(items, settings, kFields, &DropdownHeadCode, &DropdownBodySize,
                             &AppendDropdownBody);
}

// The capabilities are given the same kScript that the body writes, so what is derived from the
// script's text, such as a hash, has to match the generated page. A change to the script changes
// that hash for all menus of this template.
MenuTemplate DropdownTemplate() {
    TemplateCapabilities capabilities = detail::Html5Capabilities(
        kScript, detail::kPanelBarColourPairs,
        "a navigation bar whose entries open their submenus from buttons");
    // Level-2 pages stand in their submenu under their level-1 heading.
    capabilities.maxDepth = 2;
    capabilities.themes = detail::kBarThemes;
    return MakeMenuTemplate("dropdown", "Drop-down Menu", kFields, &GenerateDropdown, capabilities);
}

} // namespace larkspan
