#pragma once

// Internal helpers of the newer templates: the rows their field tables share and the steps of
// generating an HTML5 page. Their settings records name the shared fields alike.

#include "generator/choice_lists.h"
#include "generator/css_colour.h"
#include "generator/css_length.h"
#include "generator/generated_code.h"
#include "generator/html5_page.h"
#include "generator/menu_template.h"
#include "generator/safe_markup.h"
#include "model/menu_items.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace larkspan::detail {

// A colour: one CSS colour, as the style sheet writes it.
template <class Settings>
constexpr FieldBinding<Settings> ColourField(std::string_view name, std::string Settings::*member) {
    return CheckedTextField(name, FieldKind::kColour, member, CheckCssColour);
}

// "light dark" or "light".
std::string CheckColourScheme(std::string_view value);

// "auto", "ltr" or "rtl".
std::string CheckDirection(std::string_view value);

// "click" or "hover".
std::string CheckOpenOn(std::string_view value);

// openOn: whether resting the pointer on an entry opens its submenu too.
template <class Settings> constexpr std::array<FieldBinding<Settings>, 1> OpenOnFields() {
    return {CheckedTextField("openOn", FieldKind::kChoice, &Settings::openOn, CheckOpenOn,
                             std::span<const std::string_view>(choices::kOpenOn))};
}

// The page's writing direction, "ltr" or "rtl": direction itself, or for "auto" the direction
// of the language's script (right to left for Arabic, Hebrew, Persian, Urdu, Pashto, Sindhi,
// Uyghur, Yiddish, Dhivehi and Central Kurdish).
std::string_view ResolvedDirection(std::string_view language, std::string_view direction);

// colorScheme: whether the page follows a dark preference with the dark colours.
template <class Settings> constexpr std::array<FieldBinding<Settings>, 1> SchemeFields() {
    return {CheckedTextField("colorScheme", FieldKind::kChoice, &Settings::colorScheme,
                             CheckColourScheme,
                             std::span<const std::string_view>(choices::kColourScheme))};
}

// Whether a colorScheme value writes the dark colours.
inline bool FollowsDarkScheme(std::string_view colorScheme) {
    return colorScheme != "light";
}

// The text/background pairs of a bar of links and buttons, light and dark: the bar's own first,
// then the site name's and the current page's accent bar (a mark, 3:1 like a focus indicator).
inline constexpr std::array<ColourPair, 12> kBarColourPairs{{
    {"textColor", "backgroundColor", "normal"},
    {"hoverTextColor", "hoverBackgroundColor", "hover"},
    {"currentTextColor", "currentBackgroundColor", "current"},
    {"focusColor", "backgroundColor", "focus", true},
    {"brandTextColor", "backgroundColor", "normal"},
    {"accentColor", "backgroundColor", "current", true},
    {"darkTextColor", "darkBackgroundColor", "normal", false, true},
    {"darkHoverTextColor", "darkHoverBackgroundColor", "hover", false, true},
    {"darkCurrentTextColor", "darkCurrentBackgroundColor", "current", false, true},
    {"darkFocusColor", "darkBackgroundColor", "focus", true, true},
    {"darkBrandTextColor", "darkBackgroundColor", "normal", false, true},
    {"darkAccentColor", "darkBackgroundColor", "current", true, true},
}};

// The same with the pairs of a drop-down panel, which has a background of its own.
inline constexpr std::array<ColourPair, 16> kPanelBarColourPairs{{
    {"textColor", "backgroundColor", "normal"},
    {"hoverTextColor", "hoverBackgroundColor", "hover"},
    {"currentTextColor", "currentBackgroundColor", "current"},
    {"focusColor", "backgroundColor", "focus", true},
    {"brandTextColor", "backgroundColor", "normal"},
    {"accentColor", "backgroundColor", "current", true},
    {"textColor", "panelBackgroundColor", "normal"},
    {"focusColor", "panelBackgroundColor", "focus", true},
    {"darkTextColor", "darkBackgroundColor", "normal", false, true},
    {"darkHoverTextColor", "darkHoverBackgroundColor", "hover", false, true},
    {"darkCurrentTextColor", "darkCurrentBackgroundColor", "current", false, true},
    {"darkFocusColor", "darkBackgroundColor", "focus", true, true},
    {"darkBrandTextColor", "darkBackgroundColor", "normal", false, true},
    {"darkAccentColor", "darkBackgroundColor", "current", true, true},
    {"darkTextColor", "darkPanelBackgroundColor", "normal", false, true},
    {"darkFocusColor", "darkPanelBackgroundColor", "focus", true, true},
}};

// The bar templates' looks. Each names the values it changes; its other look fields take
// their defaults, which are the "Plain" look.
inline constexpr std::array<ThemeValue, 23> kBarUnderlineTheme{{
    {"backgroundColor", "#ffffff"},
    {"textColor", "#334155"},
    {"hoverBackgroundColor", "#f1f5f9"},
    {"hoverTextColor", "#0f172a"},
    {"currentBackgroundColor", "#ffffff"},
    {"currentTextColor", "#1d4ed8"},
    {"focusColor", "#1d4ed8"},
    {"borderColor", "#e2e8f0"},
    {"accentColor", "#1d4ed8"},
    {"brandTextColor", "#0f172a"},
    {"panelBackgroundColor", "#ffffff"},
    {"cornerRadius", "0"},
    {"darkBackgroundColor", "#111827"},
    {"darkTextColor", "#d1d5db"},
    {"darkHoverBackgroundColor", "#1f2937"},
    {"darkHoverTextColor", "#ffffff"},
    {"darkCurrentBackgroundColor", "#111827"},
    {"darkCurrentTextColor", "#93c5fd"},
    {"darkFocusColor", "#93c5fd"},
    {"darkBorderColor", "#374151"},
    {"darkAccentColor", "#93c5fd"},
    {"darkBrandTextColor", "#ffffff"},
    {"darkPanelBackgroundColor", "#1f2937"},
}};

inline constexpr std::array<ThemeValue, 23> kBarPillsTheme{{
    {"backgroundColor", "#f8fafc"},
    {"textColor", "#1e293b"},
    {"hoverBackgroundColor", "#e0e7ff"},
    {"hoverTextColor", "#1e1b4b"},
    {"currentBackgroundColor", "#4338ca"},
    {"currentTextColor", "#ffffff"},
    {"focusColor", "#4338ca"},
    {"borderColor", "#e2e8f0"},
    {"accentColor", "#4338ca"},
    {"brandTextColor", "#312e81"},
    {"panelBackgroundColor", "#ffffff"},
    {"cornerRadius", "999px"},
    {"darkBackgroundColor", "#0f172a"},
    {"darkTextColor", "#e2e8f0"},
    {"darkHoverBackgroundColor", "#312e81"},
    {"darkHoverTextColor", "#ffffff"},
    {"darkCurrentBackgroundColor", "#c7d2fe"},
    {"darkCurrentTextColor", "#1e1b4b"},
    {"darkFocusColor", "#a5b4fc"},
    {"darkBorderColor", "#334155"},
    {"darkAccentColor", "#c7d2fe"},
    {"darkBrandTextColor", "#e0e7ff"},
    {"darkPanelBackgroundColor", "#1e293b"},
}};

inline constexpr std::array<ThemeValue, 22> kBarDarkbarTheme{{
    {"backgroundColor", "#1e293b"},
    {"textColor", "#f1f5f9"},
    {"hoverBackgroundColor", "#334155"},
    {"hoverTextColor", "#ffffff"},
    {"currentBackgroundColor", "#f8fafc"},
    {"currentTextColor", "#0f172a"},
    {"focusColor", "#fbbf24"},
    {"borderColor", "#0f172a"},
    {"accentColor", "#fbbf24"},
    {"brandTextColor", "#ffffff"},
    {"panelBackgroundColor", "#0f172a"},
    {"darkBackgroundColor", "#020617"},
    {"darkTextColor", "#e2e8f0"},
    {"darkHoverBackgroundColor", "#1e293b"},
    {"darkHoverTextColor", "#ffffff"},
    {"darkCurrentBackgroundColor", "#e2e8f0"},
    {"darkCurrentTextColor", "#020617"},
    {"darkFocusColor", "#fbbf24"},
    {"darkBorderColor", "#1e293b"},
    {"darkAccentColor", "#fbbf24"},
    {"darkBrandTextColor", "#ffffff"},
    {"darkPanelBackgroundColor", "#0f172a"},
}};

inline constexpr std::array<ThemeValue, 23> kBarContrastTheme{{
    {"backgroundColor", "#ffffff"},
    {"textColor", "#000000"},
    {"hoverBackgroundColor", "#000000"},
    {"hoverTextColor", "#ffffff"},
    {"currentBackgroundColor", "#000000"},
    {"currentTextColor", "#ffff00"},
    {"focusColor", "#000000"},
    {"borderColor", "#000000"},
    {"accentColor", "#000000"},
    {"brandTextColor", "#000000"},
    {"panelBackgroundColor", "#ffffff"},
    {"cornerRadius", "0"},
    {"darkBackgroundColor", "#000000"},
    {"darkTextColor", "#ffffff"},
    {"darkHoverBackgroundColor", "#ffffff"},
    {"darkHoverTextColor", "#000000"},
    {"darkCurrentBackgroundColor", "#ffff00"},
    {"darkCurrentTextColor", "#000000"},
    {"darkFocusColor", "#ffff00"},
    {"darkBorderColor", "#ffffff"},
    {"darkAccentColor", "#ffff00"},
    {"darkBrandTextColor", "#ffffff"},
    {"darkPanelBackgroundColor", "#000000"},
}};

inline constexpr std::array<MenuTheme, 5> kBarThemes{{
    {"Plain", {}},
    {"Underline", kBarUnderlineTheme},
    {"Pills", kBarPillsTheme},
    {"Dark bar", kBarDarkbarTheme},
    {"Contrast", kBarContrastTheme},
}};

// The jump menu's looks, as the bar templates' ("Outline" for their "Underline").
inline constexpr std::array<ThemeValue, 21> kJumpOutlineTheme{{
    {"backgroundColor", "#ffffff"},
    {"textColor", "#334155"},
    {"fieldBackgroundColor", "#ffffff"},
    {"borderColor", "#64748b"},
    {"buttonBackgroundColor", "#ffffff"},
    {"buttonTextColor", "#1e40af"},
    {"hoverBackgroundColor", "#eff6ff"},
    {"hoverTextColor", "#1e3a8a"},
    {"focusColor", "#1d4ed8"},
    {"brandTextColor", "#0f172a"},
    {"cornerRadius", "0"},
    {"darkBackgroundColor", "#111827"},
    {"darkTextColor", "#d1d5db"},
    {"darkFieldBackgroundColor", "#1f2937"},
    {"darkBorderColor", "#9ca3af"},
    {"darkButtonBackgroundColor", "#111827"},
    {"darkButtonTextColor", "#93c5fd"},
    {"darkHoverBackgroundColor", "#1e3a8a"},
    {"darkHoverTextColor", "#ffffff"},
    {"darkFocusColor", "#93c5fd"},
    {"darkBrandTextColor", "#ffffff"},
}};

inline constexpr std::array<ThemeValue, 21> kJumpPillsTheme{{
    {"backgroundColor", "#f8fafc"},
    {"textColor", "#1e293b"},
    {"fieldBackgroundColor", "#ffffff"},
    {"borderColor", "#6366f1"},
    {"buttonBackgroundColor", "#4338ca"},
    {"buttonTextColor", "#ffffff"},
    {"hoverBackgroundColor", "#312e81"},
    {"hoverTextColor", "#ffffff"},
    {"focusColor", "#4338ca"},
    {"brandTextColor", "#312e81"},
    {"cornerRadius", "999px"},
    {"darkBackgroundColor", "#0f172a"},
    {"darkTextColor", "#e2e8f0"},
    {"darkFieldBackgroundColor", "#1e293b"},
    {"darkBorderColor", "#818cf8"},
    {"darkButtonBackgroundColor", "#c7d2fe"},
    {"darkButtonTextColor", "#1e1b4b"},
    {"darkHoverBackgroundColor", "#a5b4fc"},
    {"darkHoverTextColor", "#1e1b4b"},
    {"darkFocusColor", "#a5b4fc"},
    {"darkBrandTextColor", "#e0e7ff"},
}};

inline constexpr std::array<ThemeValue, 20> kJumpDarkbarTheme{{
    {"backgroundColor", "#1e293b"},
    {"textColor", "#f1f5f9"},
    {"fieldBackgroundColor", "#0f172a"},
    {"borderColor", "#94a3b8"},
    {"buttonBackgroundColor", "#fbbf24"},
    {"buttonTextColor", "#0f172a"},
    {"hoverBackgroundColor", "#fcd34d"},
    {"hoverTextColor", "#0f172a"},
    {"focusColor", "#fbbf24"},
    {"brandTextColor", "#ffffff"},
    {"darkBackgroundColor", "#020617"},
    {"darkTextColor", "#e2e8f0"},
    {"darkFieldBackgroundColor", "#0f172a"},
    {"darkBorderColor", "#64748b"},
    {"darkButtonBackgroundColor", "#fbbf24"},
    {"darkButtonTextColor", "#020617"},
    {"darkHoverBackgroundColor", "#fcd34d"},
    {"darkHoverTextColor", "#020617"},
    {"darkFocusColor", "#fbbf24"},
    {"darkBrandTextColor", "#ffffff"},
}};

inline constexpr std::array<ThemeValue, 21> kJumpContrastTheme{{
    {"backgroundColor", "#ffffff"},
    {"textColor", "#000000"},
    {"fieldBackgroundColor", "#ffffff"},
    {"borderColor", "#000000"},
    {"buttonBackgroundColor", "#000000"},
    {"buttonTextColor", "#ffffff"},
    {"hoverBackgroundColor", "#ffff00"},
    {"hoverTextColor", "#000000"},
    {"focusColor", "#000000"},
    {"brandTextColor", "#000000"},
    {"cornerRadius", "0"},
    {"darkBackgroundColor", "#000000"},
    {"darkTextColor", "#ffffff"},
    {"darkFieldBackgroundColor", "#000000"},
    {"darkBorderColor", "#ffffff"},
    {"darkButtonBackgroundColor", "#ffffff"},
    {"darkButtonTextColor", "#000000"},
    {"darkHoverBackgroundColor", "#ffff00"},
    {"darkHoverTextColor", "#000000"},
    {"darkFocusColor", "#ffff00"},
    {"darkBrandTextColor", "#ffffff"},
}};

inline constexpr std::array<MenuTheme, 5> kJumpThemes{{
    {"Plain", {}},
    {"Outline", kJumpOutlineTheme},
    {"Pills", kJumpPillsTheme},
    {"Dark bar", kJumpDarkbarTheme},
    {"Contrast", kJumpContrastTheme},
}};

// "" or a text with something besides blanks.
std::string CheckOptionalText(std::string_view value);

// An address of the site name's link or picture: anything but a link that runs script.
std::string CheckBrandAddress(std::string_view value);

// maxWidth: the widest the bar's content gets, centred in the full-width bar; cornerRadius: the
// rounding of entries, buttons and panels.
template <class Settings> constexpr std::array<FieldBinding<Settings>, 2> FrameFields() {
    return {CheckedTextField("maxWidth", FieldKind::kLength, &Settings::maxWidth, CheckBoxWidth),
            CheckedTextField("cornerRadius", FieldKind::kLength, &Settings::cornerRadius,
                             CheckCornerRadius)};
}

// The site name at the bar's start: its caption (none without one), link and picture.
template <class Settings> constexpr std::array<FieldBinding<Settings>, 3> BrandFields() {
    return {
        CheckedTextField("brandCaption", FieldKind::kText, &Settings::brandCaption,
                         CheckOptionalText),
        CheckedTextField("brandLink", FieldKind::kText, &Settings::brandLink, CheckBrandAddress),
        CheckedTextField("brandImage", FieldKind::kText, &Settings::brandImage, CheckBrandAddress)};
}

// The site name's markup, or nothing when brandCaption is empty: a link (a span without one)
// of class cls-brand holding the picture, as decoration, and the caption.
void PushBrand(Lines& body, std::string_view cls, std::string_view caption, std::string_view link,
               std::string_view image);

// What the newer templates share: escaped texts in an HTML5 page, level-1 items nested, the
// selected item marked.
inline TemplateCapabilities Html5Capabilities(std::span<const std::string_view> script,
                                              std::span<const ColourPair> pairs,
                                              std::string_view summary) {
    TemplateCapabilities capabilities;
    capabilities.texts = TextHandling::kEscaped;
    capabilities.page = PageKind::kHtml5;
    capabilities.maxDepth = 1;
    capabilities.marksCurrentItem = true;
    capabilities.script = script;
    capabilities.colourPairs = pairs;
    capabilities.summary = summary;
    return capabilities;
}

// A text the menu shows or reads out: anything but blanks.
template <class Settings>
constexpr FieldBinding<Settings> CaptionField(std::string_view name,
                                              std::string Settings::*member) {
    return CheckedTextField(name, FieldKind::kText, member, CheckVisibleText);
}

// fontFamily and fontSize.
template <class Settings> constexpr std::array<FieldBinding<Settings>, 2> FontFields() {
    return {CheckedTextField("fontFamily", FieldKind::kChoice, &Settings::fontFamily,
                             CheckFontFamily,
                             std::span<const std::string_view>(choices::kSystemFontFamily)),
            CheckedTextField("fontSize", FieldKind::kLength, &Settings::fontSize, CheckFontSize)};
}

// The last rows of every table: the page's language and title, the menu's class name and its
// selected item.
template <class Settings> constexpr std::array<FieldBinding<Settings>, 5> PageFields() {
    return {CheckedTextField("language", FieldKind::kText, &Settings::language, CheckLanguageTag),
            CheckedTextField("direction", FieldKind::kChoice, &Settings::direction, CheckDirection,
                             std::span<const std::string_view>(choices::kDirection)),
            CaptionField("title", &Settings::title),
            CheckedTextField("className", FieldKind::kText, &Settings::className, CheckClassName),
            SelectedItemField("selectedItem", &Settings::selectedItem)};
}

// The parts' rows one after the other, as one table.
template <class Binding, std::size_t... N>
constexpr std::array<Binding, (N + ...)> JoinFields(const std::array<Binding, N>&... parts) {
    std::array<Binding, (N + ...)> joined{};
    std::size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), joined.begin() + at), at += N), ...);
    return joined;
}

// The whole body code of a menu without items.
inline constexpr std::string_view kEmptyMenuComment =
    "<!-- This menu is empty: it has no items to show. -->";

// "<script>", the script's lines, "</script>".
void PushScript(Lines& body, std::span<const std::string_view> script);

// Room for a menu's body code: about lineCount lines taking byteCount bytes.
struct BodySize {
    std::size_t lineCount = 0;
    std::size_t byteCount = 0;
};

// The room for a body that writes each item on a line of its caption, its link and
// perItemBytes more, each nested item besides costing up to perNestedBytes and three lines more
// (its parent's submenu markup), and fixedBytes for the rest. Escapes that make a text longer
// are not foreseen: they only cost the page's buffer a regrowth.
BodySize EstimateBody(MenuItems items, std::size_t perItemBytes, std::size_t perNestedBytes,
                      std::size_t fixedBytes);

// The code of an HTML5 menu page: head and body code from settings whose refused values are set
// back to their defaults, the body written straight into the page with its language and title.
template <class Settings, std::size_t N>
GeneratedCode GenerateHtml5Menu(MenuItems items, const Settings& settings,
                                const std::array<FieldBinding<Settings>, N>& fields,
                                Lines (*headCode)(const Settings&),
                                BodySize (*bodySize)(MenuItems, const Settings&),
                                void (*appendBody)(Lines& page, MenuItems, const Settings&)) {
    const Settings checked = WithRefusedValuesReset(settings, fields);
    const BodySize size = bodySize(items, checked);
    Lines pageStyle = PageStyle({checked.colorScheme, checked.backgroundColor, checked.textColor,
                                 checked.darkBackgroundColor, checked.darkTextColor});
    return AssembleHtml5Code(std::move(pageStyle), headCode(checked), checked.language,
                             ResolvedDirection(checked.language, checked.direction), checked.title,
                             size.lineCount, size.byteCount, [&](Lines& page) {
                                 // An empty landmark or form would be announced with nothing
                                 // in it.
                                 if (items.Count() == 0) {
                                     page.push_back(kEmptyMenuComment);
                                 } else {
                                     appendBody(page, items, checked);
                                 }
                             });
}

} // namespace larkspan::detail
