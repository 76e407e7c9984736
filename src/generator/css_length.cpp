/*
 * Checks CSS lengths typed into settings and explains what is wrong with a refused one. Each
 * public check passes CheckLength a LengthRules with the wording of its messages and the forms its
 * property takes. CheckLength tries keywords first, then splits the text into number and unit and
 * judges the unit; an empty result means the value is accepted.
 */
#include "generator/css_length.h"

#include "model/error.h"

#include <algorithm>
#include <array>
#include <optional>

namespace larkspan {

namespace {

// Units are compared after lowercasing, so the entries have to be lowercase, including "q" for the
// unit CSS writes as Q.
constexpr std::array<std::string_view, 7> kAbsoluteUnits{"px", "cm", "mm", "q", "in", "pt", "pc"};
constexpr std::array<std::string_view, 4> kFontUnits{"em", "rem", "ex", "ch"};
constexpr std::array<std::string_view, 4> kViewportUnits{"vw", "vh", "vmin", "vmax"};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string Lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return lower;
}

// Strips spaces and tabs; text made of nothing else comes back empty.
std::string_view Trimmed(std::string_view text) {
    const auto start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// A CSS number without a sign: its length in text, 0 when text does not start with one.
std::size_t NumberLength(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
    }
    std::size_t digits = i;
    // A point counts only with a digit after it: ".5" has length 2, but "5." has length 1 and
    // leaves the point to be read as a unit.
    if (i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1])) {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return 0;
    }
    // An exponent only when digits follow: "1em" is one em, not 1e and m.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) {
                ++j;
            }
            // Moves past the exponent only now that a digit is confirmed, so "1e3px" has a number
            // of length 3 and "1em" one of length 1.
            i = j;
        }
    }
    return i;
}

// Looks at the digits before the exponent, since no exponent changes zero: "0.0" and "0e5" are
// both zero. Expects a number already measured by NumberLength.
bool IsZero(std::string_view number) {
    const std::string_view mantissa = number.substr(0, number.find_first_of("eE"));
    return std::all_of(mantissa.begin(), mantissa.end(),
                       [](char c) { return c == '0' || c == '.'; });
}

template <std::size_t N>
bool IsOneOf(std::string_view unit, const std::array<std::string_view, N>& units) {
    return std::find(units.begin(), units.end(), unit) != units.end();
}

// What one property accepts, and how its messages describe that. The units text is for display
// alone; the flags decide, so the two have to be changed together.
struct LengthRules {
    std::string_view what;    // "a media query's width", for messages
    std::string_view units;   // the units taken, for messages
    std::string_view example; // a good value
    bool percent = false;     // % taken
    bool viewport = false;    // vw vh vmin vmax taken
    bool bareZero = true;     // 0 without a unit taken
    // Lowercase words accepted in place of a length; null when there are none. The array is not
    // owned and has to outlive the check.
    const std::string_view* keywords = nullptr;
    std::size_t keywordCount = 0;
};

std::string CheckLength(std::string_view value, const LengthRules& rules) {
    const std::string refused = Quoted(value) + " is not " + std::string(rules.what) + ": ";
    const std::string_view text = Trimmed(value);
    const std::string lower = Lowercase(text);
    if (rules.keywords != nullptr && std::find(rules.keywords, rules.keywords + rules.keywordCount,
                                               lower) != rules.keywords + rules.keywordCount) {
        return {};
    }
    const std::string wanted = "write a number and a unit (" + std::string(rules.units) +
                               "), as in " + std::string(rules.example);
    std::string_view rest = text;
    // A plus sign is dropped. A minus sign gets its own message when a number follows, even for
    // "-0"; otherwise, as in "-abc", the general message below applies.
    if (rest.starts_with('+')) {
        rest.remove_prefix(1);
    } else if (rest.starts_with('-') && NumberLength(rest.substr(1)) > 0) {
        return refused + "it may not be negative; " + wanted;
    }
    const std::size_t numberLength = NumberLength(rest);
    if (numberLength == 0) {
        return refused + wanted;
    }
    const std::string_view number = rest.substr(0, numberLength);
    // Everything after the number is the unit, so "12 px" is refused because its unit starts with
    // a blank.
    const std::string unit = Lowercase(rest.substr(numberLength));
    if (unit.empty()) {
        // Zero is the one number that can do without a unit, and only where the rules allow it.
        if (IsZero(number) && rules.bareZero) {
            return {};
        }
        return refused + "a number without a unit is no length there; " + wanted;
    }
    if (unit == "%") {
        return rules.percent ? std::string()
                             : refused + "a percentage means nothing there; " + wanted;
    }
    if (IsOneOf(unit, kAbsoluteUnits) || IsOneOf(unit, kFontUnits) ||
        (rules.viewport && IsOneOf(unit, kViewportUnits))) {
        return {};
    }
    return refused + wanted;
}

constexpr std::array<std::string_view, 10> kFontSizeNames{
    "xx-small", "x-small",  "small",     "medium",  "large",
    "x-large",  "xx-large", "xxx-large", "smaller", "larger"};

} // namespace

// Relies on the default flags: percentages and viewport units are refused, and a bare 0 is
// accepted.
std::string CheckMediaWidth(std::string_view value) {
    return CheckLength(value, {"a width a media query takes",
                               "px, em, rem, ex, ch, cm, mm, Q, in, pt or pc", "40em or 640px"});
}

std::string CheckFontSize(std::string_view value) {
    return CheckLength(value, {"a CSS font size",
                               "px, em, rem, ex, ch, %, vw, vh, vmin, vmax, cm, mm, Q, in, pt "
                               "or pc; or a keyword such as medium",
                               "1rem, 16px or 100%", true, true, true, kFontSizeNames.data(),
                               kFontSizeNames.size()});
}

// The last flag turns bareZero off, so "0" is refused here while "0px" passes.
std::string CheckBoxWidth(std::string_view value) {
    return CheckLength(value, {"a CSS width",
                               "px, em, rem, ex, ch, %, vw, vh, vmin, vmax, cm, mm, Q, in, pt "
                               "or pc; 0 too needs one",
                               "12em or 30%", true, true, false});
}

// Leaves the flags at their defaults, so "0" passes and "50%" is refused.
std::string CheckCornerRadius(std::string_view value) {
    return CheckLength(value, {"a corner radius",
                               "px, em, rem, ex, ch, cm, mm, Q, in, pt or pc; or 0 for square "
                               "corners",
                               "0.25rem, 6px or 999px"});
}

} // namespace larkspan
