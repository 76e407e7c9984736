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

// The text/background pairs of a bar of links and buttons, light and dark.
inline constexpr std::array<ColourPair, 8> kBarColourPairs{{
    {"textColor", "backgroundColor", "normal"},
    {"hoverTextColor", "hoverBackgroundColor", "hover"},
    {"currentTextColor", "currentBackgroundColor", "current"},
    {"focusColor", "backgroundColor", "focus", true},
    {"darkTextColor", "darkBackgroundColor", "normal", false, true},
    {"darkHoverTextColor", "darkHoverBackgroundColor", "hover", false, true},
    {"darkCurrentTextColor", "darkCurrentBackgroundColor", "current", false, true},
    {"darkFocusColor", "darkBackgroundColor", "focus", true, true},
}};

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
