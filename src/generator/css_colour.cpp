/*
 * Turns CSS colour text into channel values from 0 to 1 and computes with them: blending,
 * luminance, contrast and text output. ParseCssColour trims and lowercases its input first, and
 * the helpers below rely on that. It then tries hex digits, the word transparent, the table of
 * names and last the functions, whose arguments are split and checked before ParseRgb or ParseHsl
 * reads them. The contrast path blends translucent colours down to opaque ones before it compares
 * their luminance.
 */
#include "generator/css_colour.h"

#include "model/error.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace larkspan {

namespace {

// One table entry, with rgb packed as 0xrrggbb. The lookup is a binary search, so a new name has
// to go in at its sorted place, in lowercase, and the array's size has to grow with it; an entry
// out of order could hide itself or others.
struct NamedColour {
    std::string_view name;
    std::uint32_t rgb;
};

// CSS Color Module Level 4's named colours, sorted by name.
constexpr std::array<NamedColour, 148> kNamedColours{{
    {"aliceblue", 0xf0f8ff},
    {"antiquewhite", 0xfaebd7},
    {"aqua", 0x00ffff},
    {"aquamarine", 0x7fffd4},
    {"azure", 0xf0ffff},
    {"beige", 0xf5f5dc},
    {"bisque", 0xffe4c4},
    {"black", 0x000000},
    {"blanchedalmond", 0xffebcd},
    {"blue", 0x0000ff},
    {"blueviolet", 0x8a2be2},
    {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887},
    {"cadetblue", 0x5f9ea0},
    {"chartreuse", 0x7fff00},
    {"chocolate", 0xd2691e},
    {"coral", 0xff7f50},
    {"cornflowerblue", 0x6495ed},
    {"cornsilk", 0xfff8dc},
    {"crimson", 0xdc143c},
    {"cyan", 0x00ffff},
    {"darkblue", 0x00008b},
    {"darkcyan", 0x008b8b},
    {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xa9a9a9},
    {"darkkhaki", 0xbdb76b},
    {"darkmagenta", 0x8b008b},
    {"darkolivegreen", 0x556b2f},
    {"darkorange", 0xff8c00},
    {"darkorchid", 0x9932cc},
    {"darkred", 0x8b0000},
    {"darksalmon", 0xe9967a},
    {"darkseagreen", 0x8fbc8f},
    {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f},
    {"darkslategrey", 0x2f4f4f},
    {"darkturquoise", 0x00ced1},
    {"darkviolet", 0x9400d3},
    {"deeppink", 0xff1493},
    {"deepskyblue", 0x00bfff},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1e90ff},
    {"firebrick", 0xb22222},
    {"floralwhite", 0xfffaf0},
    {"forestgreen", 0x228b22},
    {"fuchsia", 0xff00ff},
    {"gainsboro", 0xdcdcdc},
    {"ghostwhite", 0xf8f8ff},
    {"gold", 0xffd700},
    {"goldenrod", 0xdaa520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xadff2f},
    {"grey", 0x808080},
    {"honeydew", 0xf0fff0},
    {"hotpink", 0xff69b4},
    {"indianred", 0xcd5c5c},
    {"indigo", 0x4b0082},
    {"ivory", 0xfffff0},
    {"khaki", 0xf0e68c},
    {"lavender", 0xe6e6fa},
    {"lavenderblush", 0xfff0f5},
    {"lawngreen", 0x7cfc00},
    {"lemonchiffon", 0xfffacd},
    {"lightblue", 0xadd8e6},
    {"lightcoral", 0xf08080},
    {"lightcyan", 0xe0ffff},
    {"lightgoldenrodyellow", 0xfafad2},
    {"lightgray", 0xd3d3d3},
    {"lightgreen", 0x90ee90},
    {"lightgrey", 0xd3d3d3},
    {"lightpink", 0xffb6c1},
    {"lightsalmon", 0xffa07a},
    {"lightseagreen", 0x20b2aa},
    {"lightskyblue", 0x87cefa},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xb0c4de},
    {"lightyellow", 0xffffe0},
    {"lime", 0x00ff00},
    {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6},
    {"magenta", 0xff00ff},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66cdaa},
    {"mediumblue", 0x0000cd},
    {"mediumorchid", 0xba55d3},
    {"mediumpurple", 0x9370db},
    {"mediumseagreen", 0x3cb371},
    {"mediumslateblue", 0x7b68ee},
    {"mediumspringgreen", 0x00fa9a},
    {"mediumturquoise", 0x48d1cc},
    {"mediumvioletred", 0xc71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xf5fffa},
    {"mistyrose", 0xffe4e1},
    {"moccasin", 0xffe4b5},
    {"navajowhite", 0xffdead},
    {"navy", 0x000080},
    {"oldlace", 0xfdf5e6},
    {"olive", 0x808000},
    {"olivedrab", 0x6b8e23},
    {"orange", 0xffa500},
    {"orangered", 0xff4500},
    {"orchid", 0xda70d6},
    {"palegoldenrod", 0xeee8aa},
    {"palegreen", 0x98fb98},
    {"paleturquoise", 0xafeeee},
    {"palevioletred", 0xdb7093},
    {"papayawhip", 0xffefd5},
    {"peachpuff", 0xffdab9},
    {"peru", 0xcd853f},
    {"pink", 0xffc0cb},
    {"plum", 0xdda0dd},
    {"powderblue", 0xb0e0e6},
    {"purple", 0x800080},
    {"rebeccapurple", 0x663399},
    {"red", 0xff0000},
    {"rosybrown", 0xbc8f8f},
    {"royalblue", 0x4169e1},
    {"saddlebrown", 0x8b4513},
    {"salmon", 0xfa8072},
    {"sandybrown", 0xf4a460},
    {"seagreen", 0x2e8b57},
    {"seashell", 0xfff5ee},
    {"sienna", 0xa0522d},
    {"silver", 0xc0c0c0},
    {"skyblue", 0x87ceeb},
    {"slateblue", 0x6a5acd},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xfffafa},
    {"springgreen", 0x00ff7f},
    {"steelblue", 0x4682b4},
    {"tan", 0xd2b48c},
    {"teal", 0x008080},
    {"thistle", 0xd8bfd8},
    {"tomato", 0xff6347},
    {"turquoise", 0x40e0d0},
    {"violet", 0xee82ee},
    {"wheat", 0xf5deb3},
    {"white", 0xffffff},
    {"whitesmoke", 0xf5f5f5},
    {"yellow", 0xffff00},
    {"yellowgreen", 0x9acd32},
}};

// The characters CSS counts as white space, form feed included.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Returns a view into text, so the result lasts no longer than the characters it was given.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Changes ASCII letters alone, whatever the locale; adding 32 turns 'A' (65) into 'a' (97). Bytes
// of non-ASCII characters pass through unchanged.
std::string Lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return lower;
}

// Unpacks 0xrrggbb; navy, 0x000080, gives red 0, green 0 and blue 128 / 255, about 0.502.
RgbaColour FromRgb(std::uint32_t rgb, double alpha = 1) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

// Returns -1 for anything but a digit or a lowercase a to f; capitals have been lowered by
// ParseCssColour.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Takes the digits after the "#". Each character is checked before the length is looked at, so a
// wrong character and a wrong count both end in nullopt.
std::optional<RgbaColour> ParseHex(std::string_view digits) {
    std::vector<int> values;
    for (const char c : digits) {
        const int value = HexValue(c);
        if (value < 0) {
            return std::nullopt;
        }
        values.push_back(value);
    }
    // A short digit stands for itself doubled, hence 17 = 16 + 1: "8" gives 136, the same as "88".
    // In the long form channel i uses digits 2i and 2i + 1, so "80" gives 8 * 16 + 0 = 128.
    // Nothing checks the index here; the cases below call it just for the digits they know to
    // exist.
    const auto channel = [&](std::size_t i, bool shortForm) {
        return shortForm ? values[i] * 17 / 255.0
                         : (values[2 * i] * 16 + values[2 * i + 1]) / 255.0;
    };
    switch (digits.size()) {
    case 3:
    case 4:
        return RgbaColour{channel(0, true), channel(1, true), channel(2, true),
                          digits.size() == 4 ? channel(3, true) : 1.0};
    case 6:
    case 8:
        return RgbaColour{channel(0, false), channel(1, false), channel(2, false),
                          digits.size() == 8 ? channel(3, false) : 1.0};
    // Reached for a lone "#" and for lengths such as 5 or 7.
    default:
        return std::nullopt;
    }
}

// A number with an optional "%" or angle unit, as CSS writes it.
struct Component {
    double value = 0;
    std::string unit; // "", "%", "deg", "rad", "grad" or "turn"
};

// Splits the text into a leading run of number characters and a unit. The run is gathered loosely
// and from_chars then has to consume all of it, so "1-2" is refused because parsing stops after
// the 1. Values too large for a double are refused too.
std::optional<Component> ParseComponent(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::size_t end = 0;
    // An "e" belongs to the number only when a digit or sign follows; in "5e" it is left to the
    // unit, which is then refused as unknown.
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.' ||
                                 text[end] == '-' || text[end] == '+' ||
                                 ((text[end] == 'e' || text[end] == 'E') && end + 1 < text.size() &&
                                  (text[end + 1] == '-' || text[end + 1] == '+' ||
                                   (text[end + 1] >= '0' && text[end + 1] <= '9'))))) {
        ++end;
    }
    std::string_view number = text.substr(0, end);
    // from_chars does not accept a leading plus sign, which CSS allows.
    if (!number.empty() && number.front() == '+') {
        number.remove_prefix(1);
    }
    Component component;
    const auto [stop, error] =
        std::from_chars(number.data(), number.data() + number.size(), component.value);
    if (number.empty() || error != std::errc{} || stop != number.data() + number.size() ||
        !std::isfinite(component.value)) {
        return std::nullopt;
    }
    component.unit = Lowercase(text.substr(end));
    for (const std::string_view unit : {"", "%", "deg", "rad", "grad", "turn"}) {
        if (component.unit == unit) {
            return component;
        }
    }
    return std::nullopt;
}

// The arguments of a colour function: "a, b, c[, d]" or "a b c[ / d]".
std::optional<std::vector<Component>> ParseArguments(std::string_view text) {
    std::vector<std::string> parts;
    // One comma anywhere selects the comma syntax for the whole text, and blanks then no longer
    // separate. In "10, 20 30" the second part stays "20 30", which ParseComponent refuses.
    const bool commas = text.find(',') != std::string_view::npos;
    std::string current;
    bool slashSeen = false;
    // Skipping an empty part lets several blanks in a row, or blanks around the slash, count as
    // one separator.
    const auto flush = [&] {
        if (!current.empty()) {
            parts.push_back(current);
            current.clear();
        }
    };
    for (const char c : text) {
        if (commas ? c == ',' : (IsBlank(c) || c == '/')) {
            if (commas) {
                const std::string_view part = Trimmed(current);
                if (part.empty()) {
                    return std::nullopt;
                }
                parts.emplace_back(part);
                current.clear();
            } else {
                flush();
                if (c == '/') {
                    // The flush above has just stored the value before the slash, so "1 2 3/0.5"
                    // and "1 2 3 / 0.5" both have three parts here. A second slash, or one in
                    // another place, is refused.
                    if (slashSeen || parts.size() != 3) {
                        return std::nullopt;
                    }
                    slashSeen = true;
                }
            }
        } else if (commas && c == '/') {
            return std::nullopt;
        } else {
            current += c;
        }
    }
    // The last part has no separator after it and is stored here. In the comma syntax a trailing
    // comma leaves it empty, which is refused.
    if (commas) {
        const std::string_view part = Trimmed(current);
        if (part.empty()) {
            return std::nullopt;
        }
        parts.emplace_back(part);
    } else {
        flush();
        // A slash needs exactly one value after it, and a fourth value needs the slash: "1 2 3 /"
        // and "1 2 3 4" are both refused.
        if (slashSeen && parts.size() != 4) {
            return std::nullopt;
        }
        if (!slashSeen && parts.size() != 3) {
            return std::nullopt;
        }
    }
    // Gives the callers their guarantee of three or four components, so that they can index the
    // first three unchecked.
    if (parts.size() < 3 || parts.size() > 4) {
        return std::nullopt;
    }
    std::vector<Component> components;
    for (const std::string& part : parts) {
        const auto component = ParseComponent(part);
        if (!component) {
            return std::nullopt;
        }
        components.push_back(*component);
    }
    return components;
}

// A missing alpha means opaque. Numbers and percentages are clamped, so 150% becomes 1, while an
// angle unit makes the whole colour invalid.
std::optional<double> Alpha(const std::vector<Component>& components) {
    if (components.size() < 4) {
        return 1.0;
    }
    const Component& alpha = components[3];
    if (alpha.unit == "%") {
        return std::clamp(alpha.value / 100, 0.0, 1.0);
    }
    if (!alpha.unit.empty()) {
        return std::nullopt;
    }
    return std::clamp(alpha.value, 0.0, 1.0);
}

// Expects at least three components, as ParseArguments delivers. Channels out of range are clamped
// instead of refused: 300 becomes 1.
std::optional<RgbaColour> ParseRgb(const std::vector<Component>& c) {
    // All three channels are numbers, or all three percentages.
    const bool percent = c[0].unit == "%";
    // The first channel's unit sets what the others must have, so "50%, 0, 0" is refused, and so
    // is an angle.
    for (int i = 0; i < 3; ++i) {
        if (c[static_cast<std::size_t>(i)].unit != (percent ? "%" : "")) {
            return std::nullopt;
        }
    }
    const auto channel = [&](std::size_t i) {
        return std::clamp(percent ? c[i].value / 100 : c[i].value / 255, 0.0, 1.0);
    };
    const auto alpha = Alpha(c);
    if (!alpha) {
        return std::nullopt;
    }
    return RgbaColour{channel(0), channel(1), channel(2), *alpha};
}

// Converts the hue to degrees first: 0.5turn and 200grad both become 180, and a plain number
// already counts as degrees. Saturation and lightness have to be percentages.
std::optional<RgbaColour> ParseHsl(const std::vector<Component>& c) {
    double hue = c[0].value;
    if (c[0].unit == "rad") {
        hue = hue * 180 / 3.14159265358979323846;
    } else if (c[0].unit == "grad") {
        hue = hue * 0.9;
    } else if (c[0].unit == "turn") {
        hue = hue * 360;
    } else if (c[0].unit != "" && c[0].unit != "deg") {
        return std::nullopt;
    }
    if (c[1].unit != "%" || c[2].unit != "%") {
        return std::nullopt;
    }
    const auto alpha = Alpha(c);
    if (!alpha) {
        return std::nullopt;
    }
    // fmod keeps the sign of its argument, so one call would leave a negative hue negative. Adding
    // 360 and reducing again brings it into 0 to 360: -30 becomes 330, and 390 becomes 30.
    hue = std::fmod(std::fmod(hue, 360) + 360, 360);
    const double saturation = std::clamp(c[1].value / 100, 0.0, 1.0);
    const double lightness = std::clamp(c[2].value / 100, 0.0, 1.0);
    // CSS Color 4's hslToRgb.
    const auto f = [&](double n) {
        // One curve gives all three channels, read at offsets 0, 8 and 4. For hue 120, saturation
        // 100% and lightness 50%, a is 0.5; red has k = 4 and gives 0.5 - 0.5 = 0, green has k = 0
        // and gives 0.5 + 0.5 = 1, and blue has k = 8 and gives 0, which is pure green.
        const double k = std::fmod(n + hue / 30, 12);
        const double a = saturation * std::min(lightness, 1 - lightness);
        return lightness - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    return RgbaColour{f(0), f(8), f(4), *alpha};
}

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

// The bottom's alpha is not read; it has to be opaque already. Black with alpha 0.25 over white
// gives 0.75 in each channel.
RgbaColour Over(const RgbaColour& top, const RgbaColour& bottom) {
    const double a = top.alpha;
    return {top.red * a + bottom.red * (1 - a), top.green * a + bottom.green * (1 - a),
            top.blue * a + bottom.blue * (1 - a), 1};
}

RgbaColour PageBackground(const RgbaColour& bar, bool dark) {
    const double base = dark ? 0 : 1;
    const RgbaColour page = Over(bar, RgbaColour{base, base, base, 1});
    // Whole steps of 1/255, as the page writes it.
    const auto step = [](double channel) { return std::round(channel * 255) / 255; };
    // Rounded here so that calculations with the result use the very colour HexColour prints: 0.75
    // * 255 = 191.25 becomes 191 / 255, which is written as bf.
    return {step(page.red), step(page.green), step(page.blue), 1};
}

// Drops the alpha. The clamp keeps each channel within two hex digits, so the text fills the array
// exactly: the "#", six digits and the terminating zero.
std::string HexColour(const RgbaColour& colour) {
    std::array<char, 8> text{};
    const auto byte = [](double channel) {
        return static_cast<int>(std::lround(std::clamp(channel, 0.0, 1.0) * 255));
    };
    std::snprintf(text.data(), text.size(), "#%02x%02x%02x", byte(colour.red), byte(colour.green),
                  byte(colour.blue));
    return text.data();
}

std::optional<RgbaColour> ParseCssColour(std::string_view text) {
    // This copy owns the characters that the views below point into, so it has to live until the
    // parsing is done.
    const std::string lower = Lowercase(Trimmed(text));
    if (lower.empty()) {
        return std::nullopt;
    }
    if (lower.front() == '#') {
        return ParseHex(std::string_view(lower).substr(1));
    }
    if (lower == "transparent") {
        return RgbaColour{0, 0, 0, 0};
    }
    const auto named = std::lower_bound(
        kNamedColours.begin(), kNamedColours.end(), lower,
        [](const NamedColour& colour, const std::string& name) { return colour.name < name; });
    // lower_bound returns the first name not less than the text, which need not be equal: "blu"
    // lands on "blue" and is turned down here.
    if (named != kNamedColours.end() && named->name == lower) {
        return FromRgb(named->rgb);
    }
    // The closing parenthesis has to be the last character. As it then comes after the opening
    // one, the length calculated below cannot go under zero: "rgb(1,2,3)" has size 10 and open 3,
    // which leaves the 5 characters "1,2,3".
    const auto open = lower.find('(');
    if (open == std::string::npos || lower.back() != ')') {
        return std::nullopt;
    }
    const std::string_view function = Trimmed(std::string_view(lower).substr(0, open));
    const auto arguments =
        ParseArguments(std::string_view(lower).substr(open + 1, lower.size() - open - 2));
    // Comparing the trimmed name with the untrimmed one refuses a blank before the parenthesis, as
    // in "rgb (1,2,3)".
    if (!arguments || function != std::string_view(lower).substr(0, open)) {
        return std::nullopt;
    }
    // Both spellings are equal here: rgb takes an alpha, and rgba may go without one. The same
    // holds for hsl and hsla.
    if (function == "rgb" || function == "rgba") {
        return ParseRgb(*arguments);
    }
    if (function == "hsl" || function == "hsla") {
        return ParseHsl(*arguments);
    }
    return std::nullopt;
}

std::string CheckCssColour(std::string_view value) {
    if (ParseCssColour(value)) {
        return {};
    }
    return Quoted(value) +
           " is not a CSS color: write #rgb, #rrggbb (with an optional alpha), a color name "
           "such as navy, rgb(…) or hsl(…)";
}

std::string ContrastRatioText(double ratio) {
    std::array<char, 32> text{};
    // 4.499 becomes 449.9, then 449, and prints as 4.49; the format alone would round it to 4.50.
    std::snprintf(text.data(), text.size(), "%.2f", std::floor(ratio * 100) / 100);
    return std::string(text.data()) + ":1";
}

// The weights add up to 1, so white has luminance 1 and black 0. The alpha is not read, so
// translucent colours have to be blended first.
double RelativeLuminance(const RgbaColour& colour) {
    return 0.2126 * Linear(colour.red) + 0.7152 * Linear(colour.green) +
           0.0722 * Linear(colour.blue);
}

// Works from the bottom up: canvas over white, background over that, foreground on top. The larger
// luminance goes above the line, so swapping two opaque colours changes nothing. Black on white
// gives 1.05 / 0.05 = 21, and equal colours give 1.
double ContrastRatio(const RgbaColour& foreground, const RgbaColour& background,
                     const RgbaColour& canvas) {
    const RgbaColour under = Over(background, Over(canvas, RgbaColour{1, 1, 1, 1}));
    const RgbaColour over = Over(foreground, under);
    const double a = RelativeLuminance(over);
    const double b = RelativeLuminance(under);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace larkspan
