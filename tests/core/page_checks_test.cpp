// CheckMenu: which values it warns about, which it leaves alone, and what a warning names.

#include "generator/page_checks.h"
#include "generator/template_registry.h"
#include "model/error.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkspan {
namespace {

// Which templates a case runs on, by what the registry says they are.
enum class Pick {
    kVerbatimWithLinksInScript, // verbatim, its script reads links as code
    kVerbatimWithoutLinkScript, // verbatim, no script reads links
    kVerbatim,
    kEscaping,
};

// The picks overlap on purpose: a verbatim template whose script reads links matches kVerbatim as
// well as kVerbatimWithLinksInScript. A case that picks kVerbatim therefore has to hold whether or
// not a script reads the links, while a message about the drop-down's script needs the narrower
// pick.
bool Matches(const MenuTemplate& menuTemplate, Pick pick) {
    const TemplateCapabilities& c = menuTemplate.capabilities();
    switch (pick) {
    case Pick::kVerbatimWithLinksInScript:
        return c.texts == TextHandling::kVerbatim && c.linksInScript;
    case Pick::kVerbatimWithoutLinkScript:
        return c.texts == TextHandling::kVerbatim && !c.linksInScript;
    case Pick::kVerbatim:
        return c.texts == TextHandling::kVerbatim;
    case Pick::kEscaping:
        return c.texts == TextHandling::kEscaped;
    }
    // Reached for a value outside the enumerators. It matches no template, so the case then fails
    // on the count of checked templates rather than passing unnoticed.
    return false;
}

// One row of the CheckMenu table. The suites fill it by position in braces, so a new member
// belongs at the end or every row has to change with it.
struct CheckCase {
    std::string name;
    // Chosen by capability and not by template id, so a template added to the registry is covered
    // by the existing rows as soon as it matches.
    Pick pick;
    std::vector<MenuItem> items;
    // Field name -> value; the other fields keep their defaults.
    std::vector<std::pair<std::string, std::string>> fields;
    // The warnings' item numbers and field names, in order, each with a text its message holds;
    // empty when nothing is risky.
    struct Expected {
        // Counted from 1. It is 0 when the warning belongs to no single item, which is so for a
        // field and for an empty item list.
        int item;
        // Compared exactly, and empty for a warning about an item or about the list as a whole.
        std::string field;
        // A part of the message and not the whole of it, so a row pins the words that matter. An
        // empty text would be found in any message and check nothing.
        std::string says;
    };
    std::vector<Expected> expected;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter.
// Without it, a failing case would be shown as a dump of the object's bytes.
void PrintTo(const CheckCase& row, std::ostream* os) {
    *os << row.name;
}

class CheckMenuTest : public ::testing::TestWithParam<CheckCase> {};

// Declared ahead because the test body comes first. It is a function of its own so that a failed
// ASSERT in it ends the check of one template while the loop goes on to the next.
void ExpectWarnings(const CheckCase& row, const MenuTemplate& menuTemplate);

// Runs the case on every template it picks that has all of its fields.
TEST_P(CheckMenuTest, WarnsOncePerRiskyValue) {
    const CheckCase& row = GetParam();
    int checked = 0;
    for (const MenuTemplate& menuTemplate : Templates()) {
        // Both conditions filter: the template must be of the picked kind, and fieldIndex must
        // find every field that the case sets. The second one is what lets ExpectWarnings
        // dereference fieldIndex without asking again. A case without fields passes it, since
        // all_of over an empty range is true.
        if (!Matches(menuTemplate, row.pick) ||
            !std::all_of(row.fields.begin(), row.fields.end(),
                         [&](const auto& field) { return menuTemplate.fieldIndex(field.first); })) {
            continue;
        }
        ++checked;
        // Adds the template's id to failures reported while this pass of the loop runs, as one
        // case may run on several templates.
        SCOPED_TRACE(menuTemplate.id());
        ExpectWarnings(row, menuTemplate);
    }
    // Without this count, a case whose field was renamed in the registry would skip every template
    // and pass without having checked anything.
    EXPECT_GT(checked, 0) << "no template of the registry fits the case";
}

// Sets the case's fields over the template's defaults and compares the warnings one by one, in
// order. The defaults must draw no warning themselves, or each case would see more warnings than
// it lists.
void ExpectWarnings(const CheckCase& row, const MenuTemplate& menuTemplate) {
    FieldValues values = menuTemplate.defaults();
    for (const auto& [name, value] : row.fields) {
        // The dereference relies on the caller having passed over templates that lack one of the
        // fields.
        values[*menuTemplate.fieldIndex(name)] = value;
    }
    const auto warnings = CheckMenu(menuTemplate, MenuItemList(row.items), values);
    // An ASSERT, because the loop below indexes row.expected with the positions of warnings and
    // would run past its end if the sizes differed. The lambda that joins the messages is
    // evaluated when the comparison fails, so a passing case doesn't pay for it.
    ASSERT_EQ(warnings.size(), row.expected.size()) << [&] {
        std::string all;
        for (const auto& warning : warnings) {
            all += warning.message + "\n";
        }
        return all;
    }();
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        EXPECT_EQ(warnings[i].item, row.expected[i].item) << warnings[i].message;
        EXPECT_EQ(warnings[i].field, row.expected[i].field) << warnings[i].message;
        // A plain search for the wanted part. The full message is printed with it on failure,
        // since the missing part alone would not show what was said instead.
        EXPECT_NE(warnings[i].message.find(row.expected[i].says), std::string::npos)
            << warnings[i].message << "\nwanted: " << row.expected[i].says;
    }
}

// Puts the item under test second, behind a start page that draws no warning. This is why the
// helpers below expect item number 2: a check that reported a position counted from 0, or the
// first item, would be noticed.
std::vector<MenuItem> Home(std::string caption, std::string link) {
    return {{"Home", "/"}, {std::move(caption), std::move(link)}};
}

// Builds a case about one link. An empty says means that the link must draw no warning; any other
// text means exactly one warning on item 2. The default pick is the strictest kind of template,
// where the link also ends up in a script; a case that holds for other verbatim templates passes
// its own pick.
CheckCase LinkCase(std::string name, std::string link, std::string says,
                   Pick pick = Pick::kVerbatimWithLinksInScript) {
    // Decided here, before says is moved from in the return statement.
    const bool warns = !says.empty();
    return {std::move(name),
            pick,
            Home("About", std::move(link)),
            {},
            warns ? std::vector<CheckCase::Expected>{{2, "", std::move(says)}}
                  : std::vector<CheckCase::Expected>{}};
}

// Like LinkCase, but the caption varies and the link stays an address that draws no warning, so
// whatever is reported comes from the caption.
CheckCase CaptionCase(std::string name, std::string caption, std::string says) {
    const bool warns = !says.empty();
    return {std::move(name),
            Pick::kVerbatim,
            Home(std::move(caption), "/about"),
            {},
            warns ? std::vector<CheckCase::Expected>{{2, "", std::move(says)}}
                  : std::vector<CheckCase::Expected>{}};
}

// Builds a case that changes one field and leaves the items harmless. The expected item number is
// 0 because the warning is about the field, and a template without that field is passed over by
// the test body.
CheckCase FieldCase(std::string name, std::string field, std::string value, std::string says) {
    const bool warns = !says.empty();
    // A copy is needed because field is moved into the list of fields, and the braces below are
    // evaluated from left to right: by the time the expected warning is built, field has been
    // moved from.
    std::string fieldName = field;
    return {std::move(name),
            Pick::kVerbatim,
            Home("About", "/about"),
            {{std::move(field), std::move(value)}},
            warns ? std::vector<CheckCase::Expected>{{0, std::move(fieldName), std::move(says)}}
                  : std::vector<CheckCase::Expected>{}};
}

// The scheme rows follow how a browser reads an address: leading blanks and control characters are
// dropped, tabs and line breaks are removed, and case does not count. So "jav", tab, "a", line
// feed, "scr", carriage return, "ipt:" still reads as "javascript:". The word must stand at the
// start and end in a colon, which is why "/javascript:go" and "javascript" pass. Several problems
// of one link are joined by "; " into one warning, with the scheme first.
INSTANTIATE_TEST_SUITE_P(
    Links, CheckMenuTest,
    ::testing::Values(
        LinkCase("Plain", "/about/index.html?a=1#top", ""),
        LinkCase("SingleQuote", "/o'neil", "holds ', which ends the address in the drop-down"),
        LinkCase("DoubleQuote", "/a\"b", "holds \", which ends the link's attribute"),
        LinkCase("Backslash", "\\\\server\\share", "holds \\, which the drop-down menu's script"),
        LinkCase("LessThan", "/a<b", "holds <"),
        LinkCase("BareAmpersand", "/a?x=1&y=2", "holds & that starts no character reference"),
        LinkCase("AmpersandAtTheEnd", "/a&", "holds & that starts no character reference"),
        LinkCase("UnfinishedReference", "/a?x=1&amp", "holds & that starts no character"),
        LinkCase("EmptyNumericReference", "/a&#;", "holds & that starts no character"),
        LinkCase("EscapedAmpersand", "/a?x=1&amp;y=2", ""),
        LinkCase("DecimalReference", "/a&#123;b", ""),
        LinkCase("HexReference", "/a&#x1F;b&#X1f;", ""),
        LinkCase("JavaScript", "javascript:alert(1)", "starts with \"javascript:\""),
        LinkCase("JavaScriptAnyCase", "JaVaScRiPt:void(0)", "starts with \"javascript:\""),
        LinkCase("JavaScriptAfterBlanks", " \x01\x1F javascript:go()",
                 "starts with \"javascript:\""),
        LinkCase("JavaScriptWithTabsAndBreaks", "jav\ta\nscr\ript:go()",
                 "starts with \"javascript:\""),
        LinkCase("VbScript", "vbscript:msgbox", "starts with \"vbscript:\""),
        LinkCase("Data", "DATA:text/html;base64,PHNjcmlwdD4=", "starts with \"data:\""),
        LinkCase("SchemeWordInAPath", "/javascript:go", ""),
        LinkCase("SchemeWordWithoutColon", "javascript", ""),
        LinkCase("SchemeWordLater", "https://example.org/?u=javascript:x", ""),
        LinkCase("MailTo", "mailto:someone@example.org", ""),
        CheckCase{"SeveralProblemsMakeOneWarning",
                  Pick::kVerbatimWithLinksInScript,
                  Home("About", "javascript:alert('x')"),
                  {},
                  {{2, "",
                    "starts with \"javascript:\", so following it runs the code it holds "
                    "instead of opening a page; holds ', which ends"}}}),
    [](const auto& info) { return info.param.name; });

// Quotes, apostrophes and backslashes are plain text in a caption, unlike in a link, so here just
// < and an & that starts no reference count. The last row shows how an item is reported when both
// of its texts are risky: one warning, with the caption's part before the link's. GoogleTest takes
// letters, digits and underscores in the names that the lambda returns, and they must be unique
// within the suite.
INSTANTIATE_TEST_SUITE_P(
    Captions, CheckMenuTest,
    ::testing::Values(
        CaptionCase("Plain", "About us", ""), CaptionCase("Apostrophe", "Rock 'n' roll", ""),
        CaptionCase("Quotes", "The \"best\" menu", ""), CaptionCase("Backslash", "a\\b", ""),
        CaptionCase("Entity", "Fish &amp; Chips &#169; &#xA9;", ""),
        CaptionCase("Tag", "<b>About</b>", "the caption holds <, which starts a tag"),
        CaptionCase("ClosingScript", "x</script>", "the caption holds <"),
        CaptionCase("BareAmpersand", "Fish & Chips", "the caption holds & that starts no"),
        CheckCase{"CaptionAndLinkMakeOneWarning",
                  Pick::kVerbatim,
                  Home("<i>", "/a\"b"),
                  {},
                  {{2, "",
                    "item 2 (\"<i>\"): the caption holds <, which starts a tag, so the "
                    "browser reads what follows as markup rather than showing it (write "
                    "&lt; instead); the link \"/a\"b\" holds \", which ends the link's "
                    "attribute"}}}),
    [](const auto& info) { return info.param.name; });

// A field lands in a style block, so the rules are those of CSS inside HTML: balanced quotes pass,
// an odd one warns, and a closing tag is found in any case and quoted as typed, as in "</STYLE".
// className has a stricter rule of its own: a leading hyphen, two hyphens or an underscore are
// fine, but a digit may not come first, nor straight after a single hyphen. A bad class name gives
// that one warning, even when it also holds a quote or a closing tag.
INSTANTIATE_TEST_SUITE_P(
    Fields, CheckMenuTest,
    ::testing::Values(
        FieldCase("QuotedFontNames", "fontFamily", "\"Times New Roman\", 'Georgia', serif", ""),
        FieldCase("ClosingStyle", "fontFamily", "Arial</style><script>alert(1)</script>",
                  "field \"fontFamily\" (\"Arial</style><script>alert(1)</script>\") holds "
                  "</style, which ends the page's style block there"),
        FieldCase("ClosingStyleAnyCase", "width", "1px</STYLE >", "holds </STYLE, which ends"),
        FieldCase("ClosingScript", "padding", "0</sCrIpT>", "holds </sCrIpT, which ends"),
        FieldCase("LessThan", "width", "1px<2px", "holds <, which an XHTML page may not hold"),
        FieldCase("UnmatchedDoubleQuote", "fontFamily", "\"Times New Roman, serif",
                  "holds an unmatched \", which starts a CSS string"),
        FieldCase("UnmatchedSingleQuote", "fontFamily", "Times'", "holds an unmatched '"),
        FieldCase("Backslash", "backgroundColor", "\\23 fff",
                  "holds \\, which CSS reads as an escape"),
        FieldCase("BareAmpersand", "fontFamily", "A&B",
                  "holds & that starts no character reference"),
        FieldCase("ClassName", "className", "v_mnu-01", ""),
        FieldCase("ClassNameWithLeadingHyphen", "className", "-menu", ""),
        FieldCase("ClassNameCustomProperty", "className", "--menu", ""),
        FieldCase("ClassNameUnderscore", "className", "_1", ""),
        FieldCase("ClassNameNonAscii", "className", "men\xC3\xBC", ""),
        FieldCase("ClassNameWithBlank", "className", "top nav",
                  "field \"className\" (\"top nav\") is not one CSS class name"),
        FieldCase("ClassNameEmpty", "className", "", "is not one CSS class name"),
        FieldCase("ClassNameStartingWithADigit", "className", "1menu", "is not one CSS class name"),
        FieldCase("ClassNameHyphenDigit", "className", "-1menu", "is not one CSS class name"),
        FieldCase("ClassNameWithQuote", "className", "a\"b", "is not one CSS class name"),
        FieldCase("ClassNameWithDot", "className", "a.b", "is not one CSS class name"),
        FieldCase("ClassNameClosingStyle", "className", "x{}</style>",
                  "is not one CSS class name")),
    [](const auto& info) { return info.param.name; });

// The ordering row lists className before fontFamily and expects the warnings the other way round,
// so the order comes from the template's fields and not from the case. The items come first, as 2
// and then 4, with nothing for the harmless ones between them. The last row expects kQuotedBytes
// letters, then an ellipsis (three bytes in UTF-8) and the closing quote, so a caption of 5000
// bytes does not flood the message.
INSTANTIATE_TEST_SUITE_P(
    Menus, CheckMenuTest,
    ::testing::Values(
        CheckCase{"StartListVerbatim", Pick::kVerbatim, {{"Home", "/"}}, {}, {}},
        CheckCase{"StartListEscaping", Pick::kEscaping, {{"Home", "/"}}, {}, {}},
        CheckCase{"EmptyList",
                  Pick::kVerbatim,
                  {},
                  {},
                  {{0, "", "the item list is empty, so the browser shows a menu without entries"}}},
        CheckCase{"ItemsInListOrderThenFieldsInFieldOrder",
                  Pick::kVerbatim,
                  {{"A", "/a"}, {"B", "/b\""}, {"C", "/c"}, {"D&", "/d"}},
                  {{"className", "a b"}, {"fontFamily", "</style>"}},
                  {{2, "", "item 2 (\"B\"): the link \"/b\"\" holds \""},
                   {4, "", "item 4 (\"D&\"): the caption holds &"},
                   {0, "fontFamily", "field \"fontFamily\""},
                   {0, "className", "field \"className\""}}},
        CheckCase{"LongValuesAreQuotedShort",
                  Pick::kVerbatim,
                  {{std::string(5000, 'c'), std::string(5000, '"')}},
                  {},
                  {{1, "", std::string(kQuotedBytes, 'c') + "\xE2\x80\xA6\")"}}}),
    [](const auto& info) { return info.param.name; });

// Links that run script once the browser has decoded the attribute they are written into. Each
// is also clicked in a real browser engine by the web tests (verbatimHostileLinksRunScript).
INSTANTIATE_TEST_SUITE_P(
    HostileLinks, CheckMenuTest,
    ::testing::Values(
        LinkCase("NamedColon", "javascript&colon;alert(1)",
                 "reads as \"javascript:alert(1)\" once the browser", Pick::kVerbatim),
        LinkCase("DecimalLetter", "&#106;avascript:alert(1)", "starts with \"javascript:\"",
                 Pick::kVerbatim),
        LinkCase("DecimalLetterWithoutSemicolon", "&#106avascript:alert(1)",
                 "starts with \"javascript:\"", Pick::kVerbatim),
        LinkCase("HexTab", "jav&#x09;ascript:alert(1)", "starts with \"javascript:\"",
                 Pick::kVerbatim),
        LinkCase("NamedTab", "java&Tab;script:alert(1)", "starts with \"javascript:\"",
                 Pick::kVerbatim),
        LinkCase("NamedNewLine", "java&NewLine;script:alert(1)", "starts with \"javascript:\"",
                 Pick::kVerbatim),
        LinkCase("HexColonWithoutSemicolon", "javascript&#x3a alert(1)",
                 "starts with \"javascript:\"", Pick::kVerbatim),
        LinkCase("DecimalQuote", "/x&#39;;alert(1);//", "reads as \"/x';alert(1);//\""),
        LinkCase("NamedApos", "/x&apos;;alert(1);//", "holds ', which ends the address"),
        LinkCase("HexQuote", "/x&#x27;;alert(1);//", "holds ', which ends the address"),
        LinkCase("DecimalBackslash", "/x&#92;u0027", "holds \\, which the drop-down menu's"),
        // A decoded line break ends the script line that the drop-down menu runs the link in.
        LinkCase("DecimalLineFeed", "/a&#10;b", "holds a line break, which ends the drop-down"),
        LinkCase("NamedNewLineInPath", "/a&NewLine;b", "reads as \"/a\\nb\" once the browser"),
        LinkCase("HexLineFeed", "/a&#x0A;b", "holds a line break"),
        LinkCase("HexLineFeedWithoutSemicolon", "/a&#xa b", "holds a line break"),
        LinkCase("DecimalCarriageReturn", "/a&#13;b", "holds a line break"),
        LinkCase("DecodedLineBreakWithoutScript", "/a&#10;b", "", Pick::kVerbatimWithoutLinkScript),
        // Without a script that reads links, a quote is only part of the address.
        LinkCase("QuoteWithoutScript", "/o'neil", "", Pick::kVerbatimWithoutLinkScript),
        LinkCase("DecodedQuoteWithoutScript", "/x&#39;y", "", Pick::kVerbatimWithoutLinkScript),
        // A name the parser does not take without its semicolon before "=" stays as typed.
        LinkCase("LegacyNameBeforeEquals", "/a?x=1&copy=2", "holds & that starts no",
                 Pick::kVerbatim),
        LinkCase("SchemeInDecodedPath", "/a&#47;javascript:x", "", Pick::kVerbatim)),
    [](const auto& info) { return info.param.name; });

// Takes the expected warnings as a whole list, unlike the helpers above, because these rows mix
// warnings about items, warnings about fields and no warning at all.
CheckCase EscapingCase(std::string name, std::vector<MenuItem> items,
                       std::vector<std::pair<std::string, std::string>> fields,
                       std::vector<CheckCase::Expected> expected) {
    return {std::move(name), Pick::kEscaping, std::move(items), std::move(fields),
            std::move(expected)};
}

// An escaping template writes every text so that the browser shows it as typed: no advice to
// write &amp; or %27, which would come out doubled.
INSTANTIATE_TEST_SUITE_P(
    Escaping, CheckMenuTest,
    ::testing::Values(
        EscapingCase("TwoQueryParameters", Home("Search", "/search?a=1&b=2"), {}, {}),
        EscapingCase("AmpersandInCaption", Home("Tools & Parts", "/tools"), {}, {}),
        EscapingCase("QuotesAndTags", Home("<b>\"Rock 'n' roll\"</b>", "/o'neil\"<x>\\"), {}, {}),
        EscapingCase("ReferencesStayAsTyped", Home("&amp;", "javascript&colon;x"), {}, {}),
        EscapingCase("AmpersandInLabel", Home("About", "/about"), {{"title", "Tools & Parts"}}, {}),
        EscapingCase("ScriptingLinkIsWrittenAsHash", Home("Run", " JavaScript:go()"), {},
                     {{2, "", "starts with \"javascript:\", which the menu writes as \"#\""}}),
        EscapingCase("RefusedValueIsWrittenAsTheDefault", Home("About", "/about"),
                     {{"className", "a b"}},
                     {{0, "className", "so the menu is written with the default"}})),
    [](const auto& info) { return info.param.name; });

// The colour fields of a verbatim template take any text and warn about one that is no colour.
INSTANTIATE_TEST_SUITE_P(
    Colours, CheckMenuTest,
    ::testing::Values(FieldCase("FiveHexDigits", "textColor", "#5b3a2",
                                "field \"textColor\" (\"#5b3a2\") is not a CSS color"),
                      FieldCase("UnknownName", "backgroundColor", "blu", "is not a CSS color"),
                      FieldCase("NamedColour", "backgroundColor", "Black", ""),
                      FieldCase("FunctionalColour", "backgroundColor", "rgb(0 0 0 / 100%)", "")),
    [](const auto& info) { return info.param.name; });

// The one item in the list makes -5 a position that cannot exist, yet CheckMenu must stay silent
// about it. Written with TEST, this belongs to the plain suite CheckMenuTest; the table rows run
// under prefixed names such as Links/CheckMenuTest.
TEST(CheckMenuTest, SelectedItemFieldsAreNotChecked) {
    for (const MenuTemplate& menuTemplate : Templates()) {
        // The index exists just inside this branch, so a template without such a field is passed
        // over.
        if (const auto index = menuTemplate.fieldIndex("selectedItem")) {
            FieldValues values = menuTemplate.defaults();
            values[*index] = "-5";
            EXPECT_TRUE(
                CheckMenu(menuTemplate, MenuItemList(std::vector<MenuItem>{{"Home", "/"}}), values)
                    .empty())
                << menuTemplate.id();
        }
    }
}

// An empty set of values is passed instead of the defaults. CheckMenu has to fill in each missing
// field itself and must not index past the end of what it was given.
TEST(CheckMenuTest, FieldsMissingFromTheValuesAreCheckedAtTheirDefaults) {
    for (const MenuTemplate& menuTemplate : Templates()) {
        EXPECT_TRUE(
            CheckMenu(menuTemplate, MenuItemList(std::vector<MenuItem>{{"Home", "/"}}), {}).empty())
            << menuTemplate.id();
    }
}

// WCAG 2's relative luminance of #rrggbb, written out from the published definition.
double Luminance(const std::string& hex) {
    // Expects exactly the form #rrggbb. A short form such as #fff would make the substr for blue
    // start past the end, which throws.
    double sum = 0;
    // Red, green and blue, in the order in which the loop reads them. They add up to 1, so white
    // comes out as 1 and black as 0.
    const double weights[] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
        // Skips the # and takes two digits at a time: positions 1, 3 and 5. For #336699 the three
        // parts are 33, 66 and 99, each read as hexadecimal and scaled to the range 0 to 1.
        const double c =
            std::stoi(hex.substr(1 + 2 * static_cast<std::size_t>(i), 2), nullptr, 16) / 255.0;
        // Undoes the sRGB curve: a straight line for very dark values, a power above them. For 77
        // hexadecimal, which is 119, c is about 0.467 and the result about 0.184.
        sum += weights[i] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

// The lighter colour goes on top whichever argument it is, so the order does not matter and the
// result is at least 1. The 0.05 keeps the divisor above zero: black on white gives 1.05 / 0.05 =
// 21.
double Ratio(const std::string& a, const std::string& b) {
    const double x = Luminance(a);
    const double y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Both colours must be written as #rrggbb, for Luminance to parse them. The same text is also
// expected word for word in the warning.
struct ColourPairCase {
    std::string name;
    std::string foreground;
    std::string background;
};

void PrintTo(const ColourPairCase& row, std::ostream* os) {
    *os << row.name;
}

class ContrastTest : public ::testing::TestWithParam<ColourPairCase> {};

// Every pair of colour fields a template declares, set to the row's colours: a warning naming
// both fields and the ratio when it is below 4.5:1 for text or 3:1 for a focus indicator.
TEST_P(ContrastTest, WarnsBelowTheMinimumNamingBothFieldsAndTheRatio) {
    // The expected ratio comes from this file's own formula and not from the code under test, so
    // an error there cannot confirm itself.
    const ColourPairCase& row = GetParam();
    const double ratio = Ratio(row.foreground, row.background);
    char shown[32];
    // Cuts the ratio off after two decimals instead of rounding it. #959595 on white is about
    // 2.995: this shows 2.99:1, while rounding would print 3.00:1 for a pair that is reported as
    // below 3:1.
    std::snprintf(shown, sizeof shown, "%.2f:1", std::floor(ratio * 100) / 100);
    int pairs = 0;
    for (const MenuTemplate& menuTemplate : Templates()) {
        for (const ColourPair& pair : menuTemplate.capabilities().colourPairs) {
            SCOPED_TRACE(menuTemplate.id() + " " + std::string(pair.foreground) + " on " +
                         std::string(pair.background));
            ++pairs;
            // Starts afresh for each pair, so the colours of the pair before do not stay behind.
            FieldValues values = menuTemplate.defaults();
            // The dereference holds the registry to a rule: both names of a declared pair must be
            // fields of that same template.
            values[*menuTemplate.fieldIndex(pair.foreground)] = row.foreground;
            values[*menuTemplate.fieldIndex(pair.background)] = row.background;
            // Spells out the start of the expected message, for example: fields "textColor"
            // ("#777777") on "backgroundColor" ("#ffffff"): contrast 4.47:1. The search below
            // looks for this part, so what follows it in the message is left open.
            const std::string names = "fields \"" + std::string(pair.foreground) + "\" (\"" +
                                      row.foreground + "\") on \"" + std::string(pair.background) +
                                      "\" (\"" + row.background + "\"): contrast " + shown;
            const auto warnings =
                CheckMenu(menuTemplate, MenuItemList(std::vector<MenuItem>{{"Home", "/"}}), values);
            // Looks for this pair's warning among the others. A changed field may belong to
            // further pairs, whose contrast then changes too and may add warnings, so neither
            // their number nor their order is tested here.
            const bool warned = std::any_of(warnings.begin(), warnings.end(), [&](const auto& w) {
                return w.field == pair.foreground && w.message.find(names) != std::string::npos;
            });
            // Checks both directions: a pair below its minimum must be reported, and one that
            // reaches it must not be. The comparison is strict, so exactly 4.5 or 3.0 would pass.
            EXPECT_EQ(warned, ratio < (pair.focusIndicator ? 3.0 : 4.5)) << shown;
        }
    }
    // Guards against a registry without pairs, where the loops would check nothing.
    EXPECT_GT(pairs, 0);
}

// The greys lie close to the two limits. On white, #777777 gives about 4.48 and #767676 about
// 4.54, either side of 4.5; #959595 gives about 2.995 and #939393 about 3.07, either side of 3.
// #7c7c7c on #121212 gives about 4.49, which tests the text limit with a dark background. The last
// two rows are the ends of the scale, 21 and 1.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ContrastTest,
    ::testing::Values(ColourPairCase{"GreyOnWhiteJustBelowText", "#777777", "#ffffff"},
                      ColourPairCase{"GreyOnWhiteJustAboveText", "#767676", "#ffffff"},
                      ColourPairCase{"DarkGreyOnNearBlack", "#7c7c7c", "#121212"},
                      ColourPairCase{"JustBelowFocus", "#959595", "#ffffff"},
                      ColourPairCase{"JustAboveFocus", "#939393", "#ffffff"},
                      ColourPairCase{"BlackOnWhite", "#000000", "#ffffff"},
                      ColourPairCase{"SameColour", "#336699", "#336699"}),
    [](const auto& info) { return info.param.name; });

// Translucent colours are measured as the HTML5 page paints them: the bar's background over the
// page's root, which is that background over white (dark: black) in whole 8-bit steps; other
// backgrounds over the bar; the focus outline against the bar and the page both.
TEST(ContrastTest, TranslucentColoursAreCompositedOverWhatThePagePaints) {
    // foreground and state together select one measured pair, since the same colours can be
    // measured in more than one state.
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> values;
        std::string foreground;
        std::string state;
        bool dark;
        // Left at 0 in the rows whose blended colour falls between two 8-bit steps. Such a colour
        // cannot be written as #rrggbb for Ratio, so the loop below works the value out.
        double expected;
    };
    // Half black over white: the page #808080, the bar half black over that, #404040.
    const std::vector<std::pair<std::string, std::string>> halfBlack{
        {"backgroundColor", "rgba(0, 0, 0, 0.5)"},
        {"textColor", "#ffffff"},
        {"hoverBackgroundColor", "rgba(255, 255, 255, 0.5)"},
        {"hoverTextColor", "#000000"},
        {"focusColor", "#a0a0a0"},
        {"darkBackgroundColor", "transparent"},
        {"darkTextColor", "rgba(255, 255, 255, 0.5)"}};
    const Row rows[] = {
        {"text on the bar", halfBlack, "textColor", "normal", false, Ratio("#ffffff", "#404040")},
        // Half white over #404040: (255 + 64) / 2 = 159.5 of 255 under black text.
        {"hover over the bar", halfBlack, "hoverTextColor", "hover", false, 0},
        {"focus against the page", halfBlack, "focusColor", "focus", false,
         std::min(Ratio("#a0a0a0", "#404040"), Ratio("#a0a0a0", "#808080"))},
        // A transparent dark bar over the black page; half white text over black is 127.5.
        {"dark text over a transparent bar", halfBlack, "darkTextColor", "normal", true, 0},
    };
    // Dereferenced without a test, so the registry must hold a template with this id, and it must
    // have every field named in halfBlack.
    const MenuTemplate& dropdown = *FindTemplate("dropdown");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FieldValues values = dropdown.defaults();
        for (const auto& [name, value] : row.values) {
            values[*dropdown.fieldIndex(name)] = value;
        }
        double expected = row.expected;
        if (row.state == "hover") {
            // The channel is put through the same curve as in Luminance. The colour is grey and
            // the weights add up to 1, so the curve's value of one channel is already the
            // luminance.
            const double l = std::pow((159.5 / 255 + 0.055) / 1.055, 2.4);
            // The other colour is black, with luminance 0, which leaves 0.05 as the divisor. The
            // result is about 7.98.
            expected = (l + 0.05) / 0.05;
        } else if (row.dark) {
            // Here the text is the blended colour and the ground is black: 127.5 / 255 is 0.5,
            // which gives a ratio of about 5.28.
            const double l = std::pow((127.5 / 255 + 0.055) / 1.055, 2.4);
            expected = (l + 0.05) / 0.05;
        }
        bool found = false;
        for (const PairContrast& measured : MeasureContrasts(dropdown, values)) {
            if (measured.pair->foreground == row.foreground && measured.pair->state == row.state) {
                found = true;
                // The tolerance allows for the rounding of floating-point steps taken in another
                // order. It is far too small to hide a blend rounded to whole steps, such as 160
                // instead of 159.5.
                EXPECT_NEAR(measured.ratio, expected, 1e-9);
                break;
            }
        }
        // If no measured pair had this foreground and state, the loop would compare nothing, so
        // that counts as a failure.
        EXPECT_TRUE(found);
    }
}

TEST(ContrastTest, ALightOnlySchemeLeavesTheDarkColoursUnchecked) {
    for (const MenuTemplate& menuTemplate : Templates()) {
        const auto scheme = menuTemplate.fieldIndex("colorScheme");
        if (!scheme) {
            continue;
        }
        for (const ColourPair& pair : menuTemplate.capabilities().colourPairs) {
            if (!pair.dark) {
                continue;
            }
            FieldValues values = menuTemplate.defaults();
            // Black on black has a ratio of 1, below any minimum, so the pair is bound to be
            // reported while the dark colours are in use.
            values[*menuTemplate.fieldIndex(pair.foreground)] = "#000000";
            values[*menuTemplate.fieldIndex(pair.background)] = "#000000";
            // Shows first that these colours do draw a warning under the default scheme. Without
            // this step, the silence expected below would prove nothing about the scheme.
            EXPECT_FALSE(
                CheckMenu(menuTemplate, MenuItemList(std::vector<MenuItem>{{"Home", "/"}}), values)
                    .empty());
            // The scheme is the one thing changed between the two checks, so it alone explains why
            // the warnings disappear.
            values[*scheme] = "light";
            EXPECT_TRUE(
                CheckMenu(menuTemplate, MenuItemList(std::vector<MenuItem>{{"Home", "/"}}), values)
                    .empty())
                << menuTemplate.id() << " " << pair.foreground;
        }
    }
}

// Captions from elsewhere (an import, a paste): markup is named for the templates that write
// captions as they are, with the same items CheckMenu names, and never for the escaping ones.
struct MarkupCase {
    std::string name;
    std::vector<MenuItem> items;
    // The 1-based items named for a verbatim template.
    std::vector<int> named;
};

void PrintTo(const MarkupCase& row, std::ostream* os) {
    *os << row.name;
}

class CaptionMarkupTest : public ::testing::TestWithParam<MarkupCase> {};

// Compares two ways of finding the same captions: CaptionMarkupWarnings must name exactly the
// row's items, and CheckMenu must name the same ones through its own wording. If the two functions
// came to disagree on what counts as markup, the second comparison would fail.
TEST_P(CaptionMarkupTest, NamesMarkupCaptionsForVerbatimTemplatesOnly) {
    const MarkupCase& row = GetParam();
    const MenuItemList items(row.items);
    int verbatim = 0;
    for (const MenuTemplate& menuTemplate : Templates()) {
        SCOPED_TRACE(menuTemplate.id());
        const std::vector<CheckWarning> warnings = CaptionMarkupWarnings(menuTemplate, items);
        // The escaping templates show markup as typed, so even a row full of tags must give no
        // warning there.
        if (menuTemplate.escapesTexts()) {
            EXPECT_TRUE(warnings.empty());
            continue;
        }
        ++verbatim;
        std::vector<int> named;
        for (const CheckWarning& warning : warnings) {
            named.push_back(warning.item);
            // Warnings count items from 1 and the vector from 0. A number of 0 would wrap round to
            // a huge index, and at() then throws instead of reading outside the vector.
            const MenuItem& item = row.items.at(static_cast<std::size_t>(warning.item - 1));
            // The whole message is compared, with the item's full caption and the template's title
            // in it, so a change of wording must be made here too.
            EXPECT_EQ(warning.message, "item " + std::to_string(warning.item) + " (\"" +
                                           item.caption +
                                           "\"): the caption holds markup, which "
                                           "the " +
                                           menuTemplate.title() +
                                           " template writes as it is: the browser reads it as "
                                           "tags and runs any script in them (write &lt; to "
                                           "show a <)");
        }
        EXPECT_EQ(named, row.named);
        // --check names the same items' captions.
        std::vector<int> checked;
        for (const CheckWarning& warning :
             CheckMenu(menuTemplate, items, menuTemplate.defaults())) {
            // Drops the warnings about fields, which carry number 0, and the item warnings that
            // are not about a < in the caption.
            if (warning.item > 0 &&
                warning.message.find("the caption holds <") != std::string::npos) {
                checked.push_back(warning.item);
            }
        }
        EXPECT_EQ(checked, row.named);
    }
    // Makes sure that the comparisons above ran for at least one template.
    EXPECT_GT(verbatim, 0);
}

// A lone closing tag counts as much as an opening one, so "x</script>" is named. Character
// references do not: "&lt;b&gt;Home" holds no < and stays text. In the last row the middle item is
// harmless, which gives 1 and 3 and shows that the numbers are places in the list, not a running
// count of warnings.
INSTANTIATE_TEST_SUITE_P(
    Captions, CaptionMarkupTest,
    ::testing::Values(MarkupCase{"PlainCaptions", {{"Home", "/"}, {"Fish &amp; Chips", "/f"}}, {}},
                      MarkupCase{"AScriptInAPicture",
                                 {{"Home", "/"}, {"<img src=x onerror=\"alert(1)\">Shop", "/shop"}},
                                 {2}},
                      MarkupCase{"AnEscapedTagStaysText", {{"&lt;b&gt;Home", "/"}}, {}},
                      MarkupCase{"SeveralItems",
                                 {{"<b>A</b>", "/a"}, {"B", "/b", 0}, {"x</script>", "/c", 1}},
                                 {1, 3}}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace larkspan
