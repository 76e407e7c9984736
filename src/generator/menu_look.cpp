#include "generator/menu_look.h"

namespace larkspan::detail {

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
    std::size_t left = selectors.size();
    for (const std::string_view selector : selectors) {
        css.push_back_joined(indent, WithClass(selector, cls), --left > 0 ? "," : " {");
    }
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
    for (const std::string_view declaration : extra) {
        css.push_back_joined("  ", declaration);
    }
    css.push_back("}");
    if (!dark) {
        return;
    }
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
    PushRule(css, cls, {".@ a", button},
             {"display: block;", "box-sizing: border-box;", "min-width: 24px;", "min-height: 24px;",
              "margin: 0;", "padding: 0.5em 0.75em;", "border: 0;",
              "border-bottom: 3px solid transparent;", "background: transparent;",
              "color: var(--menu-text);", "font: inherit;", "text-align: start;",
              "text-decoration: none;", "overflow-wrap: anywhere;",
              "transition: background-color 0.15s ease-in-out, color 0.15s ease-in-out;"});
    const std::string buttonHover = std::string(button) + ":hover";
    const std::string buttonFocus = std::string(button) + ":focus-visible";
    PushRule(css, cls, {".@ a:hover", buttonHover},
             {"background: var(--menu-hover-background);", "color: var(--menu-hover-text);",
              "text-decoration: underline;"});
    PushRule(css, cls, {".@ a:focus-visible", buttonFocus},
             {"outline: 3px solid var(--menu-focus);", "outline-offset: 2px;"});
    PushRule(css, cls, {".@ a[aria-current=\"page\"]"},
             {"background: var(--menu-current-background);", "color: var(--menu-current-text);",
              "border-bottom-color: var(--menu-current-text);", "text-decoration: underline;"});
    // The section of the current page: a bar under it in its text colour, open or closed.
    PushRule(css, cls, {".@ a[aria-current=\"true\"]"},
             {"border-bottom-color: currentColor;", "font-weight: bold;"});
}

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
    PushRule(css, cls, {".@ a", button}, {"border-bottom-color: Canvas;"}, "  ");
    PushRule(css, cls, {button}, {"border: 1px solid ButtonText;"}, "  ");
    PushRule(css, cls, {".@ a[aria-current=\"page\"]", ".@ a[aria-current=\"true\"]"},
             {"border-bottom-color: CanvasText;", "font-weight: bold;"}, "  ");
    PushRule(css, cls, {".@ a:focus-visible", buttonFocus}, {"outline-color: Highlight;"}, "  ");
    css.push_back("}");
}

} // namespace larkspan::detail
