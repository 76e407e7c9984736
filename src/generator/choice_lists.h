#pragma once

// The entries offered by the drop-downs of choice fields.

#include <array>
#include <string_view>

namespace larkspan::choices {

inline constexpr std::array<std::string_view, 6> kFontFamily{
    "Arial, Helvetica, sans-serif",    "Verdana, Arial, Helvetica, sans-serif",
    "Times New Roman, Times, serif",   "Times, Times New Roman, serif",
    "Courier New, Courier, monospace", "Georgia, Times New Roman, serif"};

// The newer templates start with the reader's own interface font.
inline constexpr std::array<std::string_view, 7> kSystemFontFamily{
    "system-ui, sans-serif",
    "Arial, Helvetica, sans-serif",
    "Verdana, Arial, Helvetica, sans-serif",
    "Times New Roman, Times, serif",
    "Times, Times New Roman, serif",
    "Courier New, Courier, monospace",
    "Georgia, Times New Roman, serif"};

inline constexpr std::array<std::string_view, 3> kFontStyle{"normal", "italic", "oblique"};

inline constexpr std::array<std::string_view, 17> kFontSize{
    "8px",    "10px",     "12px",    "14px",  "16px",   "18px",  "24px",    "36px",    "smaller",
    "larger", "xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large"};

inline constexpr std::array<std::string_view, 4> kFontWeight{"normal", "bold", "bolder", "lighter"};

inline constexpr std::array<std::string_view, 3> kBorderWidth{"0", "1px", "2px"};

// The colour schemes a newer template's page follows: the reader's light or dark preference, or
// the light colours only.
inline constexpr std::array<std::string_view, 2> kColourScheme{"light dark", "light"};

// The writing directions of a newer template's page: "auto" follows the language.
inline constexpr std::array<std::string_view, 3> kDirection{"auto", "ltr", "rtl"};

// What opens a submenu or panel: its button only, or also the pointer resting on its entry.
inline constexpr std::array<std::string_view, 2> kOpenOn{"click", "hover"};

} // namespace larkspan::choices
