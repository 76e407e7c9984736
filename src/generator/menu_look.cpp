/*
 * Builds the shared style sheet of the bar menus and the markup of their toggle button, line by
 * line into the caller's Lines. Selectors arrive as patterns, WithClass puts the menu's class into
 * them, and PushRule writes them out as one complete rule. PushRootRules sets custom properties
 * that the later rules read through var(), so every name they use has to be set on the root.
 * Between selectors of equal specificity the later rule wins and a media query adds no weight, so
 * the order of the calls decides which values hold.
 */
#include "generator/menu_look.h"

#include "generator/safe_markup.h"

namespace larkspan::detail {

// Text from cls is not scanned again, so an "@" inside it stays. The reserve fits patterns with up
// to two marks, such as ".@ .@-brand"; with more, the string may grow.
std::string WithClass(std::string_view pattern, std::string_view cls) {
    std::string text;
    text.reserve(pattern.size() + 2 * cls.size());
    for (const char c : pattern) {
        if (c == '@') {
            text += cls;
        } else {
            text += c;
        }
    }
    return text;
}

void PushRule(Lines& css, std::string_view cls, std::initializer_list<std::string_view> selectors,
              std::initializer_list<std::string_view> declarations, std::string_view indent) {
    // Counts down to pick the line's ending: three selectors leave 2, 1 and 0, giving ",", "," and
    // " {". With no selectors the opening brace would be missing, so at least one is required.
    std::size_t left = selectors.size();
    for (const std::string_view selector : selectors) {
        css.push_back_joined(indent, WithClass(selector, cls), --left > 0 ? "," : " {");
    }
    // Declarations bring their own semicolon and do not go through WithClass, so an "@" in them
    // stays as it is.
    for (const std::string_view declaration : declarations) {
        css.push_back_joined(indent, "  ", declaration);
    }
    css.push_back_joined(indent, "}");
}

void PushRootRules(Lines& css, std::string_view cls, std::string_view fontFamily,
                   std::string_view fontSize, std::initializer_list<ColourProperty> colours,
                   std::initializer_list<std::string_view> extra, bool dark) {
    css.push_back_joined(".", cls, " {");
    for (const ColourProperty& colour : colours) {
        css.push_back_joined("  --menu-", colour.name, ": ", colour.light, ";");
    }
    css.push_back_joined("  font-family: ", fontFamily, ";");
    css.push_back_joined("  font-size: ", fontSize, ";");
    css.push_back("  line-height: 1.5;");
    css.push_back("  background: var(--menu-background);");
    css.push_back("  color: var(--menu-text);");
    // Written after the fixed declarations, so an extra one for the same property replaces it.
    for (const std::string_view declaration : extra) {
        css.push_back_joined("  ", declaration);
    }
    css.push_back("}");
    if (!dark) {
        return;
    }
    // Only the custom properties are set again; rules that use var() follow by themselves. The
    // block has the specificity of the light rule and must stay after it.
    css.push_back("@media (prefers-color-scheme: dark) {");
    css.push_back_joined("  .", cls, " {");
    for (const ColourProperty& colour : colours) {
        css.push_back_joined("    --menu-", colour.name, ": ", colour.dark, ";");
    }
    css.push_back("  }");
    css.push_back("}");
}

void PushControlRules(Lines& css, std::string_view cls, std::string_view button) {
    PushRule(css, cls, {".@ ul"}, {"list-style: none;", "margin: 0;", "padding: 0;"});
    // The transparent bottom border reserves 3px, so marking the current page changes a colour and
    // moves nothing. It has to follow "border: 0;", which would reset it. With border-box sizing
    // the 24px include the padding.
    PushRule(css, cls, {".@ a", button},
             {"display: flex;", "align-items: center;", "gap: 0.5em;", "box-sizing: border-box;",
              "min-width: 24px;", "min-height: 24px;", "margin: 0;", "padding: 0.5em 0.75em;",
              "border: 0;", "border-bottom: 3px solid transparent;",
              "border-radius: var(--menu-radius);", "background: transparent;",
              "color: var(--menu-text);", "font: inherit;", "text-align: start;",
              "text-decoration: none;", "overflow-wrap: anywhere;",
              "transition: background-color 0.15s ease-in-out, color 0.15s ease-in-out;"});
    // The suffix is added before the class is put in, and lands on the end of the text. So button
    // must be a single selector: in "x, y" only y would get ":hover".
    const std::string buttonHover = std::string(button) + ":hover";
    const std::string buttonFocus = std::string(button) + ":focus-visible";
    // The aria-current rules for links below are equally specific and come later, so the current
    // page keeps its own colours while hovered.
    PushRule(css, cls, {".@ a:hover", buttonHover},
             {"background: var(--menu-hover-background);", "color: var(--menu-hover-text);",
              "text-decoration: underline;"});
    PushRule(css, cls, {".@ a:focus-visible", buttonFocus},
             {"outline: 3px solid var(--menu-focus);", "outline-offset: 2px;"});
    // The current page: its colours and an accent bar under it.
    PushRule(css, cls, {".@ a[aria-current=\"page\"]"},
             {"background: var(--menu-current-background);", "color: var(--menu-current-text);",
              "border-bottom-color: var(--menu-accent);", "text-decoration: underline;"});
    // The section of the current page: a bar under it in its text colour, open or closed.
    PushRule(css, cls, {".@ a[aria-current=\"true\"]"},
             {"border-bottom-color: currentColor;", "font-weight: bold;"});
}

// Side padding takes up the spare width. With "960px" in a container 1200px wide each side gets
// (1200 - 960) / 2 = 120px; at 900px the result is negative and max() keeps 1rem.
std::string FrameDeclaration(std::string_view maxWidth) {
    return "padding-inline: max(1rem, calc((100% - " + std::string(maxWidth) + ") / 2));";
}

void PushFrameRules(Lines& css, std::string_view cls) {
    // The site name leads; what follows it keeps to the bar's far end.
    PushRule(css, cls, {".@ .@-brand"},
             {"display: flex;", "align-items: center;", "gap: 0.5em;", "min-height: 24px;",
              "margin: 0;", "margin-inline-end: auto;", "padding: 0.5em 0;", "border: 0;",
              "background: transparent;", "color: var(--menu-brand-text);", "font-size: 1.25em;",
              "font-weight: bold;", "line-height: 1.2;", "text-decoration: none;"});
    // The general ".@ a:hover" outweighs ".@ .@-brand", so the brand's colours are restated here
    // with a heavier selector.
    PushRule(css, cls, {".@ a.@-brand:hover"},
             {"background: transparent;", "color: var(--menu-brand-text);",
              "text-decoration: underline;"});
    // The em sizes follow the brand's own 1.25em font: with 16px text around it that is 20px, so
    // the picture is 35px high.
    PushRule(css, cls, {".@-brand img"},
             {"display: block;", "width: auto;", "height: 1.75em;", "max-width: 8em;"});
}

void PushToggleRules(Lines& css, std::string_view cls) {
    PushRule(css, cls, {".@-toggle"},
             {"margin-inline-start: auto;", "font-weight: bold;", "cursor: pointer;"});
    PushRule(css, cls, {".@-toggle::after"}, {"content: none;"});
    PushRule(css, cls, {".@-icon"},
             {"flex: none;", "width: 1.25em;", "height: 1.25em;", "fill: none;",
              "stroke: currentColor;", "stroke-width: 2;", "stroke-linecap: round;"});
    // The icon follows aria-expanded alone, so a script has to change only that attribute. Without
    // it neither selector matches and both drawings show.
    PushRule(css, cls,
             {".@-toggle[aria-expanded=\"true\"] .@-open",
              ".@-toggle[aria-expanded=\"false\"] .@-close"},
             {"display: none;"});
}

// For cls "nav" the button controls the id "nav-list", which the list must carry; the phone rules
// also need that name as its class. The styles of PushToggleRules apply only if classes includes
// "nav-toggle". Only caption is escaped; cls and classes are written as given.
std::string ToggleButton(std::string_view cls, std::string_view classes, std::string_view caption) {
    std::string button = "<button type=\"button\" class=\"";
    button += classes;
    button += "\" aria-expanded=\"false\" aria-controls=\"";
    button += cls;
    button += "-list\"><svg class=\"";
    button += cls;
    button += "-icon\" viewBox=\"0 0 20 20\" aria-hidden=\"true\"><path class=\"";
    button += cls;
    button += "-open\" d=\"M3 5h14M3 10h14M3 15h14\"/><path class=\"";
    button += cls;
    button += "-close\" d=\"M5 5l10 10M15 5L5 15\"/></svg>";
    AppendEscapedHtml(button, caption);
    button += "</button>";
    return button;
}

void PushCoarsePointerRules(Lines& css, std::string_view cls, std::string_view button) {
    css.push_back("@media (pointer: coarse) {");
    // The brand is listed by itself because the 24px height from PushFrameRules outweighs ".@ a".
    // The two brand selectors are equally specific, so this block must come after the frame rules.
    PushRule(css, cls, {".@ a", button, ".@ .@-brand"}, {"min-width: 44px;", "min-height: 44px;"},
             "  ");
    css.push_back("}");
}

// These rules must follow the control, frame and coarse-pointer rules: ".@-list a" is only as
// specific as ".@ a", and its 48px rows would otherwise lose to 44px. Removing the root's side
// padding lets rows reach the screen's edges, so the brand and the toggle get margins of their
// own.
void PushPhoneRules(Lines& css, std::string_view cls, std::string_view button) {
    PushRule(css, cls, {".@"}, {"padding-inline: 0;"}, "  ");
    PushRule(css, cls, {".@ .@-brand"}, {"margin-inline-start: 1rem;"}, "  ");
    PushRule(css, cls, {".@-toggle"}, {"margin-inline-end: 0.5rem;"}, "  ");
    PushRule(css, cls, {".@-list"},
             {"flex-direction: column;", "flex-basis: 100%;", "gap: 0;", "padding: 0;",
              "border-top: 1px solid var(--menu-border);"},
             "  ");
    PushRule(css, cls, {".@-list li + li", ".@-list ul"},
             {"border-top: 1px solid var(--menu-border);"}, "  ");
    const std::string listButton = ".@-list " + std::string(button);
    PushRule(css, cls, {".@-list a", listButton},
             {"min-height: 48px;", "padding-inline: 1rem;", "border-radius: 0;",
              "border-inline-start: 4px solid transparent;"},
             "  ");
    // Each further "ul" makes the selector more specific, so a link two lists deep gets 3rem
    // although this rule matches it too.
    PushRule(css, cls, {".@-list ul a"}, {"padding-inline-start: 2rem;"}, "  ");
    PushRule(css, cls, {".@-list ul ul a"}, {"padding-inline-start: 3rem;"}, "  ");
    PushRule(css, cls, {".@-list a[aria-current]"},
             {"border-inline-start-color: var(--menu-accent);"}, "  ");
}

// The chevron is an empty box with two borders, turned so that their corner points down at 45
// degrees and up at 225. The translation stands before the rotation and so moves the box straight
// up or down.
void PushChevronRules(Lines& css, std::string_view cls, std::string_view button) {
    const std::string after = std::string(button) + "::after";
    const std::string expandedAfter = std::string(button) + "[aria-expanded=\"true\"]::after";
    PushRule(css, cls, {after},
             {"content: \"\";", "display: inline-block;", "width: 0.4em;", "height: 0.4em;",
              "border-right: 2px solid currentColor;", "border-bottom: 2px solid currentColor;",
              "transform: translateY(-25%) rotate(45deg);",
              "transition: transform 0.15s ease-in-out;"});
    PushRule(css, cls, {expandedAfter}, {"transform: translateY(25%) rotate(225deg);"});
}

// Needs at least one selector in animated. PushControlRules sets transitions on ".@ a" and button,
// and PushChevronRules on the button's "::after"; a selector left out keeps its movement.
void PushPreferenceRules(Lines& css, std::string_view cls, std::string_view button,
                         std::initializer_list<std::string_view> animated) {
    css.push_back("@media (prefers-reduced-motion: reduce) {");
    std::size_t left = animated.size();
    for (const std::string_view selector : animated) {
        css.push_back_joined("  ", WithClass(selector, cls), --left > 0 ? "," : " {");
    }
    css.push_back("    transition: none;");
    css.push_back("  }");
    css.push_back("}");
    // Forced colours replace every colour: the current page keeps its underline, a border and
    // bold text, and the outline takes the system's highlight.
    css.push_back("@media (forced-colors: active) {");
    const std::string buttonFocus = std::string(button) + ":focus-visible";
    // Forced colours make transparent borders visible, so the reserved ones are painted in the
    // page's background colour. The button's full border and the current page's marks must come
    // after this to show.
    PushRule(css, cls, {".@ a", button},
             {"border-bottom-color: Canvas;", "border-inline-start-color: Canvas;"}, "  ");
    PushRule(css, cls, {button}, {"border: 1px solid ButtonText;"}, "  ");
    PushRule(css, cls, {".@ a[aria-current=\"page\"]", ".@ a[aria-current=\"true\"]"},
             {"border-bottom-color: CanvasText;", "border-inline-start-color: CanvasText;",
              "font-weight: bold;"},
             "  ");
    PushRule(css, cls, {".@ a:focus-visible", buttonFocus}, {"outline-color: Highlight;"}, "  ");
    css.push_back("}");
}

} // namespace larkspan::detail
