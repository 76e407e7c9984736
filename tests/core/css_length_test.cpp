// Length settings of the newer templates: which values each place in the style sheet takes, by
// CSS's own grammar, and that every length field of those templates is checked so.

#include "generator/css_length.h"
#include "generator/template_registry.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace larkspan {
namespace {

// Where a length lands: @media (max-width: …), font-size: …, or min(…, 100%).
enum class Place { kMediaQuery, kFontSize, kInsideMin };

struct LengthCase {
    const char* name;
    Place place;
    std::string value;
    bool taken;
};

void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.name;
}

std::string Check(Place place, std::string_view value) {
    switch (place) {
    case Place::kMediaQuery:
        return CheckMediaWidth(value);
    case Place::kFontSize:
        return CheckFontSize(value);
    case Place::kInsideMin:
        return CheckBoxWidth(value);
    }
    return "unknown place";
}

class CssLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(CssLengthTest, TakesWhatTheBrowserTakesThere) {
    const LengthCase& c = GetParam();
    const std::string reason = Check(c.place, c.value);
    if (c.taken) {
        EXPECT_EQ(reason, "");
    } else {
        EXPECT_NE(reason, "") << c.value;
        // The refusal quotes the value and shows a good one.
        EXPECT_NE(reason.find("\"" + c.value + "\""), std::string::npos) << reason;
        EXPECT_NE(reason.find(", as in "), std::string::npos) << reason;
    }
}

constexpr Place kMq = Place::kMediaQuery;
constexpr Place kFont = Place::kFontSize;
constexpr Place kMin = Place::kInsideMin;

INSTANTIATE_TEST_SUITE_P(
    Values, CssLengthTest,
    ::testing::Values(
        // A media query's width: absolute and font units, 0; never a percentage or viewport
        // unit (no containing block), never negative, nothing that closes the parenthesis.
        LengthCase{"MqEm", kMq, "40em", true}, LengthCase{"MqPx", kMq, "640px", true},
        LengthCase{"MqRemDecimal", kMq, "37.5rem", true},
        LengthCase{"MqUnitInCapitals", kMq, "40EM", true},
        LengthCase{"MqLeadingDot", kMq, ".5in", true}, LengthCase{"MqExponent", kMq, "4e1em", true},
        LengthCase{"MqPlusSign", kMq, "+40em", true}, LengthCase{"MqCh", kMq, "60ch", true},
        LengthCase{"MqPoints", kMq, "480pt", true}, LengthCase{"MqQuarterMm", kMq, "800Q", true},
        LengthCase{"MqBareZero", kMq, "0", true}, LengthCase{"MqBlanksAround", kMq, " 40em ", true},
        LengthCase{"MqUnitless", kMq, "40", false}, LengthCase{"MqNegative", kMq, "-5em", false},
        LengthCase{"MqWord", kMq, "wide", false}, LengthCase{"MqPercent", kMq, "50%", false},
        LengthCase{"MqViewport", kMq, "50vw", false},
        LengthCase{"MqLeavesTheQuery", kMq, "1px) , (hover", false},
        LengthCase{"MqSecondQuery", kMq, "40em), print and (min-width: 0", false},
        LengthCase{"MqTwoValues", kMq, "40em 2px", false},
        LengthCase{"MqUnknownUnit", kMq, "40ems", false},
        LengthCase{"MqDotWithoutDigits", kMq, "40.em", false},
        LengthCase{"MqEmpty", kMq, "", false}, LengthCase{"MqCalc", kMq, "calc(40em)", false},
        // A font size: lengths, percentages, viewport units and the size keywords.
        LengthCase{"FontRem", kFont, "1rem", true}, LengthCase{"FontPx", kFont, "16px", true},
        LengthCase{"FontPercent", kFont, "100%", true},
        LengthCase{"FontPoints", kFont, "13.5pt", true},
        LengthCase{"FontViewport", kFont, "2vmin", true},
        LengthCase{"FontKeyword", kFont, "medium", true},
        LengthCase{"FontKeywordInCapitals", kFont, "X-Large", true},
        LengthCase{"FontRelativeKeyword", kFont, "smaller", true},
        LengthCase{"FontZero", kFont, "0", true}, LengthCase{"FontUnitless", kFont, "12", false},
        LengthCase{"FontWord", kFont, "wide", false},
        LengthCase{"FontNegative", kFont, "-1em", false},
        LengthCase{"FontEndsTheDeclaration", kFont, "1em; color: red", false},
        LengthCase{"FontEndsTheRule", kFont, "1em}", false},
        // A width inside min(…, 100%): lengths and percentages, but a bare 0 is a number there.
        LengthCase{"MinEm", kMin, "12em", true}, LengthCase{"MinPercent", kMin, "30%", true},
        LengthCase{"MinViewport", kMin, "20vw", true}, LengthCase{"MinZeroPx", kMin, "0px", true},
        LengthCase{"MinBareZero", kMin, "0", false}, LengthCase{"MinUnitless", kMin, "12", false},
        LengthCase{"MinNegative", kMin, "-12em", false},
        LengthCase{"MinSecondArgument", kMin, "12em, 1px", false},
        LengthCase{"MinClosesTheFunction", kMin, "12em)", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Every length field of a template that checks its fields refuses what leaves its place or is
// no length, whatever place it is written to.
TEST(CssLengthFields, EveryLengthFieldOfTheNewerTemplatesIsChecked) {
    int checked = 0;
    for (const MenuTemplate& menuTemplate : Templates()) {
        if (!menuTemplate.escapesTexts()) {
            continue;
        }
        for (const Field& field : menuTemplate.fields()) {
            if (field.kind != FieldKind::kLength) {
                continue;
            }
            SCOPED_TRACE(menuTemplate.id() + " " + field.name);
            ++checked;
            EXPECT_EQ(ValidateFieldValue(field, field.defaultValue), "");
            for (const char* bad : {"40", "12", "-5em", "wide", "1px) , (hover", "1em;x:y"}) {
                EXPECT_NE(ValidateFieldValue(field, bad), "") << bad;
            }
        }
    }
    EXPECT_GE(checked, 8);
}

} // namespace
} // namespace larkspan
