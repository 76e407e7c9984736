#pragma once

// CSS colour values: which texts are one, the colour they name, and the WCAG 2 contrast of two.

#include <optional>
#include <string>
#include <string_view>

namespace larkspan {

// A colour in sRGB, each channel and the alpha from 0 to 1.
struct RgbaColour {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
};

// The colour text names when it is one CSS colour: #rgb, #rgba, #rrggbb, #rrggbbaa, a named
// colour or transparent, rgb()/rgba() and hsl()/hsla() in the comma or the space syntax, in
// any letter case with blanks around it. nullopt for anything else.
std::optional<RgbaColour> ParseCssColour(std::string_view text);

// The field check of a colour field: "" when value is one CSS colour, else why not.
std::string CheckCssColour(std::string_view value);

// WCAG 2 relative luminance of an opaque colour: each sRGB channel made linear (c / 12.92 up to
// 0.04045, else ((c + 0.055) / 1.055)^2.4), weighted 0.2126, 0.7152 and 0.0722.
double RelativeLuminance(const RgbaColour& colour);

// The WCAG 2 contrast ratio, from 1 to 21, of foreground drawn over background; a translucent
// foreground is blended over the background first, and a translucent background over canvas
// (itself over white).
double ContrastRatio(const RgbaColour& foreground, const RgbaColour& background,
                     const RgbaColour& canvas = RgbaColour{1, 1, 1, 1});

// top laid over an opaque bottom, as a browser paints it: opaque.
RgbaColour Over(const RgbaColour& top, const RgbaColour& bottom);

// The page's own background under a menu whose bar has the background bar: the bar's colour
// over white, or over black in the dark colour scheme, made opaque in whole 8-bit steps, so
// that no browser's own canvas shows through.
RgbaColour PageBackground(const RgbaColour& bar, bool dark);

// An opaque colour as "#rrggbb".
std::string HexColour(const RgbaColour& colour);

// The ratio as "4.47:1": cut, not rounded, to two decimals, so that a ratio just below a limit
// never reads as reaching it.
std::string ContrastRatioText(double ratio);

// The lowest contrast WCAG 2 asks of text (4.5:1) or of a focus indicator (3:1).
inline constexpr double kTextContrastMinimum = 4.5;
inline constexpr double kFocusContrastMinimum = 3.0;

} // namespace larkspan
