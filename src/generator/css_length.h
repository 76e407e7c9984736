#pragma once

// Length settings of the newer templates, checked against where each lands in the style sheet,
// so that a browser takes the value rather than dropping the rule it is in.

#include <string>
#include <string_view>

namespace larkspan {

// Each returns why value cannot be used there, or "" when it can. A length is a number of
// digits with an optional "." part and exponent, not negative, followed by a unit in any letter
// case; blanks around it are allowed.

// The width in a "(max-width: …)" media query: a length in absolute units (px cm mm Q in pt pc)
// or units of the initial font (em rem ex ch), or 0. No percentage or viewport unit: a media
// query has no containing block to take them from.
std::string CheckMediaWidth(std::string_view value);

// A font-size: a length, a percentage of the parent's size, or 0, in absolute, font or
// viewport units (vw vh vmin vmax); or a size keyword (xx-small … xxx-large, smaller, larger).
std::string CheckFontSize(std::string_view value);

// A width written inside min() or calc(): a length or percentage in absolute, font or viewport
// units. A bare 0 is a number there, which such a function does not mix with lengths.
std::string CheckBoxWidth(std::string_view value);

// A border-radius: a length in absolute or font units, or 0. No percentage: a round end of a
// wide entry would turn into an ellipse.
std::string CheckCornerRadius(std::string_view value);

} // namespace larkspan
