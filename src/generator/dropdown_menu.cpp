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
        ColourField("darkBackgroundColor", &S::darkBackgroundColor),
        ColourField("darkTextColor", &S::darkTextColor),
        ColourField("darkHoverBackgroundColor", &S::darkHoverBackgroundColor),
        ColourField("darkHoverTextColor", &S::darkHoverTextColor),
        ColourField("darkCurrentBackgroundColor", &S::darkCurrentBackgroundColor),
        ColourField("darkCurrentTextColor", &S::darkCurrentTextColor),
        ColourField("darkFocusColor", &S::darkFocusColor),
        ColourField("darkBorderColor", &S::darkBorderColor),
    },
    detail::SchemeFields<S>(), FontFields<S>(),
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
    PageFields<S>());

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

Lines DropdownHeadCode(const S& s) {
    const std::string_view cls = s.className;
    const std::string stacked = "@media (max-width: " + s.stackWidth + ") {";
    const std::string collapsed = "@media (max-width: " + s.collapseWidth + ") {";
    Lines css;
    css.reserve(200, 5120);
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
         {"border", s.borderColor, s.darkBorderColor}},
        {}, detail::FollowsDarkScheme(s.colorScheme));
    detail::PushControlRules(css, cls, ".@-button");
    PushRule(css, cls, {".@-list"},
             {"display: flex;", "flex-wrap: wrap;", "gap: 0.25em;", "padding: 0.25em;"});
    // An open submenu hangs from its own entry.
    PushRule(css, cls, {".@-list > li"},
             {"display: flex;", "flex-wrap: wrap;", "min-width: 0;", "position: relative;"});
    PushRule(css, cls, {".@-list > li > a"}, {"flex: 1 1 auto;"});
    PushRule(css, cls, {".@-button"}, {"display: none;", "padding: 0.5em;", "cursor: pointer;"});
    detail::PushChevronRules(css, cls, ".@-button");
    PushRule(css, cls, {".@-hidden"},
             {"position: absolute;", "width: 1px;", "height: 1px;", "margin: -1px;", "padding: 0;",
              "overflow: hidden;", "clip: rect(0 0 0 0);", "clip-path: inset(50%);",
              "white-space: nowrap;", "border: 0;"});
    PushRule(css, cls, {".@ .@-sub"}, {"flex-basis: 100%;", "padding-inline-start: 1em;"});
    PushRule(css, cls, {".@[data-enhanced] .@-button"}, {"display: block;"});
    PushRule(css, cls, {".@-toggle"},
             {"margin: 0.25em;", "border: 1px solid currentColor;", "border-radius: 0.25em;"});
    PushRule(css, cls, {".@-toggle::after"}, {"margin-inline-start: 0.5em;"});
    PushRule(css, cls, {".@[data-enhanced] .@-toggle"}, {"display: none;"});
    PushRule(css, cls, {".@[data-enhanced] .@-sub"},
             {"display: none;", "position: absolute;", "top: 100%;", "inset-inline-start: 0;",
              "z-index: 10;", "flex-direction: column;", "gap: 0.25em;", "box-sizing: border-box;",
              "min-width: 100%;", "width: max-content;", "max-width: min(20em, 100vw);",
              "padding: 0.25em;", "border: 1px solid var(--menu-border);",
              "background: var(--menu-background);"});
    PushRule(css, cls, {".@[data-enhanced] .@-sub[data-end]"},
             {"inset-inline-start: auto;", "inset-inline-end: 0;"});
    PushRule(css, cls, {".@[data-enhanced] .@-button[aria-expanded=\"true\"] + .@-sub"},
             {"display: flex;"});
    css.push_back(stacked);
    PushRule(css, cls, {".@-list"}, {"flex-direction: column;"}, "  ");
    PushRule(css, cls, {".@[data-enhanced] .@-sub"},
             {"position: static;", "flex-direction: column;", "width: auto;", "max-width: none;",
              "padding: 0;", "padding-inline-start: 1em;", "border: 0;"},
             "  ");
    css.push_back("}");
    css.push_back(collapsed);
    PushRule(css, cls, {".@[data-enhanced] .@-toggle"}, {"display: block;"}, "  ");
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
    return detail::EstimateBody(items, 26, 256 + 6 * cls + s.submenuCaption.size(),
                                8192 + 8 * cls + s.label.size());
}

void AppendDropdownBody(Lines& body, MenuItems items, const S& s) {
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
    std::string parentCaption;
    body.push_back_joined("<nav class=\"", cls, "\" dir=\"",
                          detail::ResolvedDirection(s.language, s.direction), "\" aria-label=\"",
                          EscapeHtml(s.label),
                          s.openOn == "hover" ? "\" data-open-on=\"hover\">" : "\">");
    const std::vector<TopEntry> tree = NestItems(items);
    if (!tree.empty()) {
        body.push_back_joined("<button type=\"button\" class=\"", cls, "-button ", cls,
                              "-toggle\" aria-expanded=\"false\" aria-controls=\"", cls, "-list\">",
                              EscapeHtml(s.toggleCaption), "</button>");
        body.push_back_joined("<ul class=\"", cls, "-list\" id=\"", cls, "-list\">");
        const std::string submenuCaption = EscapeHtml(s.submenuCaption);
        for (const TopEntry& entry : tree) {
            if (entry.childCount == 0) {
                body.push_back_joined("<li>", link(entry.position), "</li>");
                continue;
            }
            // Ids count the parent's list position from 1, as selectedItem does.
            const std::string id = std::string(cls) + "-sub-" + std::to_string(entry.position + 1);
            body.push_back_joined("<li>", parentLink(entry), "<button type=\"button\" class=\"",
                                  cls, "-button\" aria-expanded=\"false\" aria-controls=\"", id,
                                  "\"><span class=\"", cls, "-hidden\">",
                                  EscapedCaption(parentCaption, items.ItemAt(entry.position)), " ",
                                  submenuCaption, "</span></button>");
            body.push_back_joined("<ul class=\"", cls, "-sub\" id=\"", id, "\">");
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

GeneratedCode GenerateDropdown(MenuItems items, const DropdownSettings& settings) {
    return GenerateHtml5Menu(items, settings, kFields, &DropdownHeadCode, &DropdownBodySize,
                             &AppendDropdownBody);
}

MenuTemplate DropdownTemplate() {
    return MakeMenuTemplate("dropdown", "Drop-down Menu", kFields, &GenerateDropdown,
                            detail::Html5Capabilities(kScript, detail::kBarColourPairs,
                                                      "a navigation bar whose entries open their "
                                                      "submenus from buttons"));
}

} // namespace larkspan
