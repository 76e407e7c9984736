#pragma once

// Internal helpers of the newer templates: the style rules they share. Every value written here
// has passed its field's check, so none can end a declaration, a rule or the style element.

#include "generator/generated_code.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace larkspan::detail {

// A custom property of a menu's root element, with its light and its dark-scheme value.
struct ColourProperty {
    std::string_view name; // written after "--menu-"
    std::string_view light;
    std::string_view dark;
};

// pattern with every "@" replaced by cls.
std::string WithClass(std::string_view pattern, std::string_view cls);

// One rule: the selectors (patterns for WithClass) one a line, joined by ",", then the
// declarations, each indented two spaces past indent.
void PushRule(Lines& css, std::string_view cls, std::initializer_list<std::string_view> selectors,
              std::initializer_list<std::string_view> declarations, std::string_view indent = "");

// The rule of the menu's root ".cls": its colour properties, font and colours, then the
// properties' dark-scheme values. More declarations for the root may follow in extra.
// Without dark (colorScheme "light") the dark-scheme values are left out.
void PushRootRules(Lines& css, std::string_view cls, std::string_view fontFamily,
                   std::string_view fontSize, std::initializer_list<ColourProperty> colours,
                   std::initializer_list<std::string_view> extra = {}, bool dark = true);

// The look of the links and buttons of a bar menu (button a selector pattern): a target of
// 24 px at least, a hover state, a 3 px focus outline 2 px outside the control, the current
// page marked by an underline and a bottom border besides its colours.
void PushControlRules(Lines& css, std::string_view cls, std::string_view button);

// The root's declaration that keeps its content within maxWidth, centred in the full width.
std::string FrameDeclaration(std::string_view maxWidth);

// The site name at the bar's start (class cls-brand) and its picture.
void PushFrameRules(Lines& css, std::string_view cls);

// The menu toggle (class cls-toggle): bold, at the bar's far end, with a menu icon that turns
// into a close icon while the menu is open, instead of a chevron.
void PushToggleRules(Lines& css, std::string_view cls);

// The toggle's markup: a button of the given classes controlling cls-list, its icon hidden from
// screen readers and painted in the text's colour (so forced colours repaint it), then caption.
std::string ToggleButton(std::string_view cls, std::string_view classes, std::string_view caption);

// Targets of 44 by 44 px at least where the pointer is coarse (a finger).
void PushCoarsePointerRules(Lines& css, std::string_view cls, std::string_view button);

// The folded (phone) layout's rules, for inside its media query: the list the full width of the
// screen, rows of 48 px at least with dividers, nested rows indented, the current page marked
// by an accent bar at the row's start.
void PushPhoneRules(Lines& css, std::string_view cls, std::string_view button);

// A chevron after the button's text that points down, and up while the button is expanded.
void PushChevronRules(Lines& css, std::string_view cls, std::string_view button);

// The reduced-motion rule (no transitions on the animated selectors) and the forced-colours
// rules of a bar menu, for the end of its style sheet.
void PushPreferenceRules(Lines& css, std::string_view cls, std::string_view button,
                         std::initializer_list<std::string_view> animated);

} // namespace larkspan::detail
