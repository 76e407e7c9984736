// ParseCssColour: which texts are one CSS colour and which colour they name, from CSS Color 4's
// definitions; ContrastRatio against WCAG 2's published examples.

#include "generator/css_colour.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace larkspan {
namespace {

struct ColourCase {
    std::string name;
    std::string text;
    // The colour as 0-255 channels and an alpha; nullopt when the text is no colour.
    std::optional<std::array<double, 4>> rgba;
};

void PrintTo(const ColourCase& row, std::ostream* os) {
    *os << row.name;
}

class CssColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(CssColourTest, ReadsTheColourOrRefusesTheText) {
    const ColourCase& row = GetParam();
    const auto colour = ParseCssColour(row.text);
    ASSERT_EQ(colour.has_value(), row.rgba.has_value()) << row.text;
    EXPECT_EQ(CheckCssColour(row.text).empty(), row.rgba.has_value());
    if (!row.rgba) {
        return;
    }
    const auto& [r, g, b, a] = *row.rgba;
    EXPECT_NEAR(colour->red * 255, r, 0.5);
    EXPECT_NEAR(colour->green * 255, g, 0.5);
    EXPECT_NEAR(colour->blue * 255, b, 0.5);
    EXPECT_NEAR(colour->alpha, a, 0.01);
}

using C = std::array<double, 4>;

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

TEST(ContrastRatioTest, FollowsWcagTwo) {
    const RgbaColour white{1, 1, 1, 1};
    const RgbaColour black{0, 0, 0, 1};
    EXPECT_NEAR(ContrastRatio(black, white, white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(white, white, white), 1.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(*ParseCssColour("#777777"), white, white), 4.478, 0.001);
    EXPECT_EQ(ContrastRatioText(ContrastRatio(*ParseCssColour("#777777"), white, white)), "4.47:1");
    // Half-transparent black text on white reads as the grey halfway between (3.98:1).
    EXPECT_NEAR(ContrastRatio(*ParseCssColour("rgb(0 0 0 / 50%)"), white, white), 3.98, 0.01);
}

} // namespace
} // namespace larkspan
