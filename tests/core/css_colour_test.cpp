// ParseCssColour: which texts are one CSS colour and which colour they name, from CSS Color 4's
// definitions; relative luminance, contrast and blending worked out by hand from WCAG 2.

#include "generator/css_colour.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace larkspan {
namespace {

// One row of the parser table. The name becomes the suffix of the test's name, so googletest needs
// it to be unique within the suite and made of letters, digits and underscores only.
struct ColourCase {
    std::string name;
    // Handed to the parser exactly as written, so blanks around a colour are part of what a row
    // tests.
    std::string text;
    // The colour as 0-255 channels and an alpha; nullopt when the text is no colour.
    std::optional<std::array<double, 4>> rgba;
};

// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ColourCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ColourCase& row, std::ostream* os) {
    *os << row.name;
}

class CssColourTest : public ::testing::TestWithParam<ColourCase> {};

// Runs each text through both entry points, the parser and the checker, and compares channels only
// for rows that expect a colour.
TEST_P(CssColourTest, ReadsTheColourOrRefusesTheText) {
    const ColourCase& row = GetParam();
    const auto colour = ParseCssColour(row.text);
    // Has to be an ASSERT: if the parser refused a text the row expects to be read, going on would
    // dereference an empty optional below.
    ASSERT_EQ(colour.has_value(), row.rgba.has_value()) << row.text;
    // The checker returns an empty string for a text it takes, so it has to agree with the parser
    // on every row.
    EXPECT_EQ(CheckCssColour(row.text).empty(), row.rgba.has_value());
    if (!row.rgba) {
        return;
    }
    // The bound names follow the order of the array: red, green, blue, then alpha. The parsed
    // channels run from 0 to 1 and are scaled by 255 here. The tolerance of half a step lets a
    // fractional channel such as 50% (127.5) be written as it is, while a channel one whole step
    // off still fails.
    const auto& [r, g, b, a] = *row.rgba;
    EXPECT_NEAR(colour->red * 255, r, 0.5);
    EXPECT_NEAR(colour->green * 255, g, 0.5);
    EXPECT_NEAR(colour->blue * 255, b, 0.5);
    EXPECT_NEAR(colour->alpha, a, 0.01);
}

using C = std::array<double, 4>;

// Short hex forms double each digit, so the last 8 of #0008 is 0x88, or 136 / 255 = 0.533 as
// alpha. In HslCommasTurn half a turn is 180 degrees, which is cyan, and 25% lightness at full
// saturation gives channels of 0, 0.5 and 0.5, hence 127.5. The refused rgb() rows mix percentages
// with numbers, leave out a channel, or combine commas with the slash that belongs to the form
// with spaces.
INSTANTIATE_TEST_SUITE_P(
    Texts, CssColourTest,
    ::testing::Values(ColourCase{"SixDigits", "#1e3a8a", C{30, 58, 138, 1}},
                      ColourCase{"ThreeDigits", "#FfF", C{255, 255, 255, 1}},
                      ColourCase{"FourDigits", "#0008", C{0, 0, 0, 0x88 / 255.0}},
                      ColourCase{"EightDigits", "#ff000080", C{255, 0, 0, 0x80 / 255.0}},
                      ColourCase{"FiveDigits", "#5b3a2", std::nullopt},
                      ColourCase{"SevenDigits", "#5b3a2aa", std::nullopt},
                      ColourCase{"NotHex", "#ggg", std::nullopt},
                      ColourCase{"Name", "rebeccapurple", C{0x66, 0x33, 0x99, 1}},
                      ColourCase{"NameAnyCaseWithBlanks", "  NavajoWhite ", C{0xff, 0xde, 0xad, 1}},
                      ColourCase{"FirstName", "aliceblue", C{0xf0, 0xf8, 0xff, 1}},
                      ColourCase{"LastName", "yellowgreen", C{0x9a, 0xcd, 0x32, 1}},
                      ColourCase{"GreyAndGray", "lightslategrey", C{0x77, 0x88, 0x99, 1}},
                      ColourCase{"Transparent", "transparent", C{0, 0, 0, 0}},
                      ColourCase{"UnknownName", "blu", std::nullopt},
                      ColourCase{"RgbCommas", "rgb(30, 58, 138)", C{30, 58, 138, 1}},
                      ColourCase{"RgbaCommas", "rgba(30,58,138,0.5)", C{30, 58, 138, 0.5}},
                      ColourCase{"RgbSpaces", "rgb(30 58 138 / 50%)", C{30, 58, 138, 0.5}},
                      ColourCase{"RgbPercent", "rgb(100% 0% 50%)", C{255, 0, 127.5, 1}},
                      ColourCase{"RgbMixedUnits", "rgb(100% 0 0)", std::nullopt},
                      ColourCase{"RgbTwoArguments", "rgb(1 2)", std::nullopt},
                      ColourCase{"RgbSlashWithCommas", "rgb(1, 2, 3 / 1)", std::nullopt},
                      ColourCase{"HslRed", "hsl(0 100% 50%)", C{255, 0, 0, 1}},
                      ColourCase{"HslCommasTurn", "hsla(0.5turn, 100%, 25%, 1)",
                                 C{0, 127.5, 127.5, 1}},
                      ColourCase{"HslWithoutPercent", "hsl(0 100 50)", std::nullopt},
                      ColourCase{"OtherFunction", "lab(50 0 0)", std::nullopt},
                      ColourCase{"UnclosedFunction", "rgb(1 2 3", std::nullopt},
                      ColourCase{"StyleEnd", "red}</style>", std::nullopt},
                      ColourCase{"Empty", "", std::nullopt}),
    [](const auto& info) { return info.param.name; });

// Relative luminance from WCAG 2's formula, worked out by hand: each channel c (0 to 1) is
// c / 12.92 up to 0.04045 and ((c + 0.055) / 1.055)^2.4 above, weighted 0.2126 R + 0.7152 G
// + 0.0722 B.
struct LuminanceCase {
    std::string name;
    std::string colour;
    // Runs from 0 for black to 1 for white.
    double luminance;
};

void PrintTo(const LuminanceCase& row, std::ostream* os) {
    *os << row.name;
}

class RelativeLuminanceTest : public ::testing::TestWithParam<LuminanceCase> {};

TEST_P(RelativeLuminanceTest, FollowsTheWcagFormula) {
    const LuminanceCase& row = GetParam();
    const auto colour = ParseCssColour(row.colour);
    ASSERT_TRUE(colour) << row.colour;
    EXPECT_NEAR(RelativeLuminance(*colour), row.luminance, 1e-6);
}

// The rows with one full channel isolate the three weights, and since 0.2126 + 0.7152 + 0.0722 =
// 1, white comes out as exactly 1. A grey has equal channels, so its luminance is simply the
// converted channel. The hsl() row names pure blue and must therefore match BlueWeight.
INSTANTIATE_TEST_SUITE_P(
    Colours, RelativeLuminanceTest,
    ::testing::Values(LuminanceCase{"Black", "#000", 0}, LuminanceCase{"White", "#fff", 1},
                      LuminanceCase{"RedWeight", "#ff0000", 0.2126},
                      LuminanceCase{"GreenWeight", "lime", 0.7152},
                      LuminanceCase{"BlueWeight", "rgb(0 0 255)", 0.0722},
                      // 10/255 = 0.03922 lies below the 0.04045 threshold: 0.03922 / 12.92.
                      LuminanceCase{"StraightBelowTheThreshold", "#0a0a0a", 0.0030353},
                      // 11/255 = 0.04314 lies above it: ((0.04314 + 0.055) / 1.055)^2.4.
                      LuminanceCase{"CurvedAboveTheThreshold", "#0b0b0b", 0.0033465},
                      LuminanceCase{"MidGrey", "#808080", 0.2158605},
                      LuminanceCase{"Navy", "#1e3a8a", 0.0513711},
                      LuminanceCase{"HslIsConvertedFirst", "hsl(240 100% 50%)", 0.0722}),
    [](const auto& info) { return info.param.name; });

// Contrast ratios (L1 + 0.05) / (L2 + 0.05) worked out by hand from the luminances above; a
// translucent colour is first laid over what lies beneath it (c * a + beneath * (1 - a)).
struct ContrastCase {
    std::string name;
    std::string foreground;
    std::string background;
    // Lies beneath the background and affects the result only where that background is not opaque.
    std::string canvas;
    double ratio;
};

void PrintTo(const ContrastCase& row, std::ostream* os) {
    *os << row.name;
}

class ContrastTableTest : public ::testing::TestWithParam<ContrastCase> {};

TEST_P(ContrastTableTest, MatchesTheHandWorkedRatio) {
    const ContrastCase& row = GetParam();
    const auto fg = ParseCssColour(row.foreground);
    const auto bg = ParseCssColour(row.background);
    const auto canvas = ParseCssColour(row.canvas);
    // All three texts must parse before any is dereferenced; a typing error in a row ends the test
    // here.
    ASSERT_TRUE(fg && bg && canvas);
    EXPECT_NEAR(ContrastRatio(*fg, *bg, *canvas), row.ratio, 1e-4);
    // Which colour is lighter does not matter.
    if (fg->alpha == 1 && bg->alpha == 1) {
        // Swapping is checked only for opaque pairs, because a translucent colour blends with
        // whatever lies beneath it. In the row with the transparent background, swapping would lay
        // transparent text over white and give 1 instead of 16.01.
        EXPECT_NEAR(ContrastRatio(*bg, *fg, *canvas), row.ratio, 1e-4);
    }
}

// Black on white is (1 + 0.05) / (0 + 0.05) = 21, the largest ratio there is, and equal colours
// give 1, the smallest. Red on lime is (0.7152 + 0.05) / (0.2126 + 0.05) = 2.914. The translucent
// rows meet the same grey from both sides: as text against white it gives 1.05 / 0.2640411 =
// 3.977, as background under black text 0.2640411 / 0.05 = 5.281.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ContrastTableTest,
    ::testing::Values(ContrastCase{"BlackOnWhite", "black", "white", "white", 21},
                      ContrastCase{"SameColour", "#777", "#777", "white", 1},
                      ContrastCase{"GreyOnWhite", "#777777", "#ffffff", "white", 4.4780895},
                      ContrastCase{"WhiteOnBlue", "white", "#0000ff", "white", 8.5924714},
                      ContrastCase{"RedOnLime", "red", "lime", "white", 2.9139375},
                      ContrastCase{"WhiteOnNavy", "#fff", "#1e3a8a", "white", 10.3579822},
                      // Half-transparent black over white is rgb(50% 50% 50%), luminance 0.2140411.
                      ContrastCase{"TranslucentTextOverItsBackground", "rgb(0 0 0 / 50%)", "white",
                                   "white", 3.9766530},
                      // Half-transparent white over a black canvas is the same grey.
                      ContrastCase{"TranslucentBackgroundOverTheCanvas", "black",
                                   "rgba(255, 255, 255, 50%)", "black", 5.2808228},
                      ContrastCase{"TransparentBackgroundShowsTheCanvas", "white", "transparent",
                                   "#000080", 16.0097271}),
    [](const auto& info) { return info.param.name; });

// Laying a colour over another, as a browser paints it: c * alpha + beneath * (1 - alpha).
TEST(OverTest, BlendsByAlpha) {
    const RgbaColour white{1, 1, 1, 1};
    const RgbaColour quarterRed = *ParseCssColour("rgba(255, 0, 0, 0.25)");
    // Red stays at 1 * 0.25 + 1 * 0.75 = 1, while green and blue become 0 * 0.25 + 1 * 0.75 =
    // 0.75. The result is opaque because the white beneath it is.
    const RgbaColour blended = Over(quarterRed, white);
    EXPECT_NEAR(blended.red, 1.0, 1e-9);
    EXPECT_NEAR(blended.green, 0.75, 1e-9);
    EXPECT_NEAR(blended.blue, 0.75, 1e-9);
    EXPECT_EQ(blended.alpha, 1.0);
    // At alpha 1 nothing of the white may show through, so the colour comes back as the same hex
    // text.
    const RgbaColour opaque = Over(*ParseCssColour("#336699"), white);
    EXPECT_EQ(HexColour(opaque), "#336699");
}

TEST(ContrastRatioTest, FollowsWcagTwo) {
    const RgbaColour white{1, 1, 1, 1};
    const RgbaColour black{0, 0, 0, 1};
    EXPECT_NEAR(ContrastRatio(black, white, white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(white, white, white), 1.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(*ParseCssColour("#777777"), white, white), 4.478, 0.001);
    // The text cuts the ratio off after two decimals: 4.478 reads as 4.47, where rounding would
    // give 4.48.
    EXPECT_EQ(ContrastRatioText(ContrastRatio(*ParseCssColour("#777777"), white, white)), "4.47:1");
    // Half-transparent black text on white reads as the grey halfway between (3.98:1).
    EXPECT_NEAR(ContrastRatio(*ParseCssColour("rgb(0 0 0 / 50%)"), white, white), 3.98, 0.01);
}

} // namespace
} // namespace larkspan
