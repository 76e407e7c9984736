/*
 * Generates a menu that is a form: a select listing the pages and a button that goes to the chosen
 * one. JumpMenuHeadCode turns the settings into CSS, and AppendJumpMenuBody writes the markup that
 * those rules style, followed by the script that handles the submit. The class name links the two
 * halves, as both derive their class names from it. JumpMenuBodySize estimates the body
 * beforehand, and GenerateJumpMenu hands all three functions to the shared HTML5 generator
 * together with the table of fields.
 */
#include "generator/jump_menu.h"

#include "generator/item_markup.h"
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
using detail::OptionElement;
using detail::PageFields;
using detail::PushRule;
using detail::PushScript;

namespace {

using S = JumpMenuSettings;

// Ties each setting's name to its member. kColourPairs refers to colours by these same strings, so
// a colour renamed here has to be renamed there too.
constexpr auto kFields = JoinFields(
    std::array{
        ColourField("backgroundColor", &S::backgroundColor),
        ColourField("textColor", &S::textColor),
        ColourField("fieldBackgroundColor", &S::fieldBackgroundColor),
        ColourField("borderColor", &S::borderColor),
        ColourField("buttonBackgroundColor", &S::buttonBackgroundColor),
        ColourField("buttonTextColor", &S::buttonTextColor),
        ColourField("hoverBackgroundColor", &S::hoverBackgroundColor),
        ColourField("hoverTextColor", &S::hoverTextColor),
        ColourField("focusColor", &S::focusColor),
        ColourField("brandTextColor", &S::brandTextColor),
        ColourField("darkBackgroundColor", &S::darkBackgroundColor),
        ColourField("darkTextColor", &S::darkTextColor),
        ColourField("darkFieldBackgroundColor", &S::darkFieldBackgroundColor),
        ColourField("darkBorderColor", &S::darkBorderColor),
        ColourField("darkButtonBackgroundColor", &S::darkButtonBackgroundColor),
        ColourField("darkButtonTextColor", &S::darkButtonTextColor),
        ColourField("darkHoverBackgroundColor", &S::darkHoverBackgroundColor),
        ColourField("darkHoverTextColor", &S::darkHoverTextColor),
        ColourField("darkFocusColor", &S::darkFocusColor),
        ColourField("darkBrandTextColor", &S::darkBrandTextColor),
    },
    detail::SchemeFields<S>(), FontFields<S>(), detail::FrameFields<S>(),
    std::array{
        CaptionField("label", &S::label),
        CaptionField("buttonCaption", &S::buttonCaption),
        CaptionField("navigationLabel", &S::navigationLabel),
    },
    detail::BrandFields<S>(), PageFields<S>());

// Goes to the chosen option's value when the form is submitted, and at no other time. The link
// is read from the DOM, never written into script text, so no quote or ampersand in it can
// change what runs. The text is the same for every menu, so a Content-Security-Policy can allow
// it by one hash.
constexpr std::array<std::string_view, 11> kScript{
    "(function () {",
    "  var form = document.currentScript.previousElementSibling.querySelector(\"form\");",
    "  var select = form.querySelector(\"select\");",
    "  form.addEventListener(\"submit\", function (event) {",
    "    event.preventDefault();",
    "    var target = select.value;",
    "    if (target !== \"\") {",
    "      window.location.assign(target);",
    "    }",
    "  });",
    "})();",
};

// The label and the select stand on the form, the button's text on the button.
constexpr std::array<ColourPair, 12> kColourPairs{{
    {"textColor", "backgroundColor", "normal"},
    {"textColor", "fieldBackgroundColor", "normal"},
    {"buttonTextColor", "buttonBackgroundColor", "normal"},
    {"hoverTextColor", "hoverBackgroundColor", "hover"},
    {"focusColor", "backgroundColor", "focus", true},
    {"brandTextColor", "backgroundColor", "normal"},
    {"darkTextColor", "darkBackgroundColor", "normal", false, true},
    {"darkTextColor", "darkFieldBackgroundColor", "normal", false, true},
    {"darkButtonTextColor", "darkButtonBackgroundColor", "normal", false, true},
    {"darkHoverTextColor", "darkHoverBackgroundColor", "hover", false, true},
    {"darkFocusColor", "darkBackgroundColor", "focus", true, true},
    {"darkBrandTextColor", "darkBackgroundColor", "normal", false, true},
}};

// Writes the settings into the CSS as they are, without escaping, so it counts on values that have
// passed their fields' checks. In PushRule's selectors @ stands for the class name: with
// "jumpmenu", .@-form matches the jumpmenu-form that the body writes.
Lines JumpMenuHeadCode(const S& s) {
    const std::string_view cls = s.className;
    const std::string colourSchemeDeclaration = "color-scheme: " + s.colorScheme + ";";
    const std::string radius = "--menu-radius: " + s.cornerRadius + ";";
    const std::string frame = detail::FrameDeclaration(s.maxWidth);
    Lines css;
    css.reserve(160, 4096);
    css.push_back("<style>");
    // Each row gives a name with its light and dark value, and the rules below read it as a custom
    // property: "field-background" comes back as var(--menu-field-background). A name changed on
    // one side only leaves the declaration without a value.
    detail::PushRootRules(
        css, cls, s.fontFamily, s.fontSize,
        {{"background", s.backgroundColor, s.darkBackgroundColor},
         {"text", s.textColor, s.darkTextColor},
         {"field-background", s.fieldBackgroundColor, s.darkFieldBackgroundColor},
         {"border", s.borderColor, s.darkBorderColor},
         {"button-background", s.buttonBackgroundColor, s.darkButtonBackgroundColor},
         {"button-text", s.buttonTextColor, s.darkButtonTextColor},
         {"hover-background", s.hoverBackgroundColor, s.darkHoverBackgroundColor},
         {"hover-text", s.hoverTextColor, s.darkHoverTextColor},
         {"focus", s.focusColor, s.darkFocusColor},
         {"brand-text", s.brandTextColor, s.darkBrandTextColor}},
        {radius, colourSchemeDeclaration, "display: flex;", "flex-wrap: wrap;",
         "align-items: center;", "gap: 0.5em 1.5em;", "box-sizing: border-box;",
         "padding-block: 0.5em;", frame, "border-bottom: 1px solid var(--menu-border);",
         "box-shadow: 0 1px 3px rgb(0 0 0 / 0.08);", "hyphens: auto;"},
        detail::FollowsDarkScheme(s.colorScheme));
    // The automatic end margin takes up the free space of the flex row, which pushes the form to
    // the far end of the bar.
    PushRule(css, cls, {".@ .@-brand"},
             {"display: flex;", "align-items: center;", "gap: 0.5em;", "min-height: 24px;",
              "margin-inline-end: auto;", "color: var(--menu-brand-text);", "font-size: 1.25em;",
              "font-weight: bold;", "line-height: 1.2;", "text-decoration: none;"});
    PushRule(css, cls, {".@ a.@-brand:hover"}, {"text-decoration: underline;"});
    PushRule(css, cls, {".@ a.@-brand:focus-visible"},
             {"outline: 3px solid var(--menu-focus);", "outline-offset: 2px;"});
    PushRule(css, cls, {".@-brand img"},
             {"display: block;", "width: auto;", "height: 1.75em;", "max-width: 8em;"});
    // min-width: 0 lets the form get narrower than its content; as a flex item it would otherwise
    // refuse to shrink and could overflow a narrow bar.
    PushRule(css, cls, {".@-form"},
             {"display: flex;", "flex-wrap: wrap;", "align-items: center;", "gap: 0.5em;",
              "min-width: 0;", "max-width: 100%;", "margin: 0;"});
    // A long caption without blanks wraps instead of pushing the page sideways.
    PushRule(css, cls, {".@-form > *", ".@-links a"},
             {"min-width: 0;", "overflow-wrap: anywhere;"});
    PushRule(css, cls, {".@-links", ".@-links ul"},
             {"margin: 0;", "padding-inline-start: 1.25em;"});
    PushRule(css, cls, {".@-links a"},
             {"display: inline-block;", "min-height: 24px;", "color: var(--menu-text);"});
    // Browsers give form controls a font of their own, hence font: inherit. With border-box,
    // padding and border count towards the minimum size.
    PushRule(css, cls, {".@ select", ".@ button"},
             {"box-sizing: border-box;", "min-width: 24px;", "min-height: 24px;",
              "max-width: 100%;", "margin: 0;", "padding: 0.375em 0.75em;",
              "border: 1px solid var(--menu-border);", "border-radius: var(--menu-radius);",
              "font: inherit;"});
    PushRule(css, cls, {".@ select"},
             {"background: var(--menu-field-background);", "color: var(--menu-text);"});
    PushRule(css, cls, {".@ button"},
             {"background: var(--menu-button-background);", "color: var(--menu-button-text);",
              "overflow-wrap: anywhere;", "cursor: pointer;",
              "transition: background-color 0.15s ease-in-out, color 0.15s ease-in-out;"});
    PushRule(css, cls, {".@ button:hover"},
             {"background: var(--menu-hover-background);", "color: var(--menu-hover-text);",
              "text-decoration: underline;"});
    PushRule(css, cls, {".@ select:focus-visible", ".@ button:focus-visible"},
             {"outline: 3px solid var(--menu-focus);", "outline-offset: 2px;"});
    // The touch sizes use selectors of the same weight as the rules above, so they must come after
    // them: 44px replaces 24px only because the later rule wins.
    css.push_back("@media (pointer: coarse) {");
    PushRule(css, cls, {".@ select", ".@ button", ".@ a", ".@ .@-brand"},
             {"min-width: 44px;", "min-height: 44px;"}, "  ");
    css.push_back("}");
    css.push_back("@media (prefers-reduced-motion: reduce) {");
    PushRule(css, cls, {".@ button"}, {"transition: none;"}, "  ");
    css.push_back("}");
    // In forced colours the browser replaces the menu's own colours, so border and outline name
    // system colours, which are kept.
    css.push_back("@media (forced-colors: active) {");
    PushRule(css, cls, {".@ select", ".@ button"}, {"border-color: ButtonText;"}, "  ");
    PushRule(css, cls, {".@ select:focus-visible", ".@ button:focus-visible"},
             {"outline-color: Highlight;"}, "  ");
    css.push_back("}");
    css.push_back("</style>");
    return css;
}

BodySize JumpMenuBodySize(MenuItems items, const S& s) {
    // An item's lines add <option value=""></option> and <li><a href=""></a></li> with its
    // link and caption once more; a group adds its start with the parent's caption, its end and
    // its nested list.
    BodySize size =
        detail::EstimateBody(items, 56, 144,
                             4608 + 8 * s.className.size() + s.label.size() +
                                 s.buttonCaption.size() + s.navigationLabel.size() +
                                 s.brandCaption.size() + s.brandLink.size() + s.brandImage.size());
    // Each item is written twice, as an option and as a link in the noscript list, so its line and
    // text are counted once more here: caption "Home" with link "/" adds one line and 5 bytes.
    for (const MenuItemView item : items) {
        size.lineCount += 1;
        size.byteCount += item.caption.size() + item.link.size();
    }
    return size;
}

// Walks the same tree twice, first for the select and then for the noscript list, so both offer
// the same pages in the same order. Captions and labels are escaped on the way; the class name is
// not and relies on its field's check.
void AppendJumpMenuBody(Lines& body, MenuItems items, const S& s) {
    const std::string_view cls = s.className;
    const int count = items.Count();
    // Shared by option, link and EscapedCaption, each of which overwrites it and returns a view of
    // it. A result has to be pushed before the next call, so one line can hold just one of them.
    std::string element;
    // Positions count from 0 and selectedItem from 1: a selectedItem of 3 marks the option at
    // position 2.
    const auto option = [&](int p) {
        return OptionElement(element, items.ItemAt(p), IsSelectedItem(s.selectedItem, p, count));
    };
    // Joins the label to its select, so that the label gives the control its name. Menus that
    // share a page need different class names, or their ids would collide.
    const std::string id = std::string(cls) + "-select";
    const std::vector<TopEntry> tree = NestItems(items);
    body.push_back_joined("<nav class=\"", cls, "\" dir=\"",
                          detail::ResolvedDirection(s.language, s.direction), "\" aria-label=\"",
                          EscapeHtml(s.navigationLabel), "\">");
    detail::PushBrand(body, cls, s.brandCaption, s.brandLink, s.brandImage);
    body.push_back_joined("<form class=\"", cls, "-form\">");
    body.push_back_joined("<label for=\"", id, "\">", EscapeHtml(s.label), "</label>");
    body.push_back_joined("<select id=\"", id, "\" name=\"go\">");
    for (const TopEntry& entry : tree) {
        // A parent comes first as an option of its own, because an optgroup's label cannot be
        // chosen. A parent A with children B and C gives option A, then a group labelled A that
        // holds B and C.
        body.push_back(option(entry.position));
        if (entry.childCount == 0) {
            continue;
        }
        body.push_back_joined("<optgroup label=\"",
                              EscapedCaption(element, items.ItemAt(entry.position)), "\">");
        for (const int child : entry.children()) {
            body.push_back(option(child));
        }
        body.push_back("</optgroup>");
    }
    body.push_back("</select>");
    body.push_back_joined("<button type=\"submit\">", EscapeHtml(s.buttonCaption), "</button>");
    body.push_back("</form>");
    // Without script every destination stays one link away.
    const auto link = [&](int p) { return LinkElement(element, items.ItemAt(p), false); };
    // link passes false for each item, so no entry in this list is marked as the current page.
    body.push_back("<noscript>");
    body.push_back_joined("<ul class=\"", cls, "-links\">");
    for (const TopEntry& entry : tree) {
        // A childless entry fits on one line; otherwise the li stays open until the nested list is
        // closed.
        if (entry.childCount == 0) {
            body.push_back_joined("<li>", link(entry.position), "</li>");
            continue;
        }
        body.push_back_joined("<li>", link(entry.position));
        body.push_back("<ul>");
        for (const int child : entry.children()) {
            body.push_back_joined("<li>", link(child), "</li>");
        }
        body.push_back("</ul>");
        body.push_back("</li>");
    }
    body.push_back("</ul>");
    body.push_back("</noscript>");
    body.push_back("</nav>");
    // Must come straight after the nav: the script takes its previous sibling element as the menu
    // and looks for the form inside it.
    PushScript(body, kScript);
}

} // namespace

GeneratedCode GenerateJumpMenu(MenuItems items, const JumpMenuSettings& settings) {
    return GenerateHtml5Menu(items, settings, kFields, &JumpMenuHeadCode, &JumpMenuBodySize,
                             &AppendJumpMenuBody);
}

// Describes the template with the same kFields and kScript that generation uses, so the
// description follows when either of them changes.
MenuTemplate JumpMenuTemplate() {
    TemplateCapabilities capabilities = detail::Html5Capabilities(
        kScript, kColourPairs, "a jump menu: a labelled list of the pages and a Go button");
    capabilities.themes = detail::kJumpThemes;
    return MakeMenuTemplate("jumpmenu", "Jump Menu", kFields, &GenerateJumpMenu, capabilities);
}

} // namespace larkspan
