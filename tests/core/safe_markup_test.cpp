// Escaping, link neutralising and the value checks of the newer templates.

#include "generator/safe_markup.h"

#include <gtest/gtest.h>
#include <string>

namespace larkspan {
namespace {

TEST(EscapeHtmlTest, WritesTheFiveMarkupCharactersAsReferencesAndKeepsEverythingElse) {
    EXPECT_EQ(EscapeHtml(R"(Tom & Jerry's <"best">)"),
              "Tom &amp; Jerry&#39;s &lt;&quot;best&quot;&gt;");
    // Text that already looks escaped is escaped again: the "&" of "&amp;" becomes "&amp;" and the
    // rest follows unchanged. Callers must therefore pass plain text, and pass it once.
    EXPECT_EQ(EscapeHtml("&amp;"), "&amp;amp;");
    // Bytes of multi-byte UTF-8 characters pass through untouched, as do the tab and the
    // punctuation of a URL.
    EXPECT_EQ(EscapeHtml("Caf\xC3\xA9 \xF0\x9F\x8E\x89\t/x?y=1;z"),
              "Caf\xC3\xA9 \xF0\x9F\x8E\x89\t/x?y=1;z");
    EXPECT_EQ(EscapeHtml(""), "");
}

// A link as the user might type it, and whether it counts as one that would run script.
struct SchemeCase {
    const char* name;
    const char* link;
    bool scripting;
};

void PrintTo(const SchemeCase& c, std::ostream* os) {
    *os << c.name;
}

class ScriptingSchemeTest : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(ScriptingSchemeTest, LinkIsNeutralisedExactlyWhenABrowserWouldRunIt) {
    EXPECT_EQ(HasScriptingScheme(GetParam().link), GetParam().scripting) << GetParam().link;
    // Ties the two functions together: a refused link becomes exactly "#", and a link that is kept
    // must not. The fragment and empty cases show that similar harmless links are not turned into
    // "#".
    EXPECT_EQ(SafeHref(GetParam().link) == "#", GetParam().scripting);
}

// Blanks and control characters before the scheme are skipped, and tabs and line breaks inside it
// are ignored, as browsers do when they parse a URL. A no-break space is not skipped, so that link
// has no scripting scheme. "&colon;" holds no real colon, and since SafeHref escapes the "&", the
// browser does not turn it into one.
INSTANTIATE_TEST_SUITE_P(
    Links, ScriptingSchemeTest,
    ::testing::Values(SchemeCase{"Javascript", "javascript:alert(1)", true},
                      SchemeCase{"MixedCase", "JaVaScRiPt:alert(1)", true},
                      SchemeCase{"LeadingBlanks", "  \x01\x1F javascript:alert(1)", true},
                      SchemeCase{"EmbeddedTabCrLf", "java\tscr\ri\npt:alert(1)", true},
                      SchemeCase{"Data", "data:text/html,<script>alert(1)</script>", true},
                      SchemeCase{"DataUpper", "DATA:image/svg+xml;base64,AAAA", true},
                      SchemeCase{"Vbscript", "vbscript:msgbox(1)", true},
                      SchemeCase{"Https", "https://example.org/javascript:x", false},
                      SchemeCase{"Relative", "/javascript/intro.html", false},
                      SchemeCase{"RelativeWithColonLater", "pages/data:1", false},
                      SchemeCase{"Fragment", "#javascript:x", false},
                      SchemeCase{"Mailto", "mailto:a@example.org", false},
                      SchemeCase{"EscapedColon", "javascript&colon;alert(1)", false},
                      SchemeCase{"OtherScheme", "javascripts:alert(1)", false},
                      SchemeCase{"NoBreakSpaceBefore", "\xC2\xA0javascript:alert(1)", false},
                      SchemeCase{"Empty", "", false}),
    [](const ::testing::TestParamInfo<SchemeCase>& info) { return std::string(info.param.name); });

TEST(SafeHrefTest, EscapesLinksThatStay) {
    EXPECT_EQ(SafeHref(R"(/q?a=1&b='x'"<y>)"), "/q?a=1&amp;b=&#39;x&#39;&quot;&lt;y&gt;");
}

struct IdentifierCase {
    const char* text;
    bool identifier;
};

class CssIdentifierTest : public ::testing::TestWithParam<IdentifierCase> {};

TEST_P(CssIdentifierTest, AcceptsOneIdentifierWithoutEscapes) {
    EXPECT_EQ(IsCssIdentifier(GetParam().text), GetParam().identifier)
        << '"' << GetParam().text << '"';
    // CheckClassName reports a problem as text and success as an empty string, so it must be empty
    // for the same names that IsCssIdentifier accepts.
    EXPECT_EQ(CheckClassName(GetParam().text).empty(), GetParam().identifier);
}

// A digit may not come first or follow a single leading hyphen, yet "--1a" is valid because two
// hyphens already start an identifier. The last three cases are malformed UTF-8: a sequence cut
// short, an overlong form and an encoded surrogate.
INSTANTIATE_TEST_SUITE_P(
    Names, CssIdentifierTest,
    ::testing::Values(IdentifierCase{"navbar", true}, IdentifierCase{"h_mnu_01", true},
                      IdentifierCase{"_x", true}, IdentifierCase{"-x", true},
                      IdentifierCase{"--", true}, IdentifierCase{"--1a", true},
                      IdentifierCase{"Men\xC3\xBC", true}, IdentifierCase{"\xE8\x8F\x9C", true},
                      IdentifierCase{"", false}, IdentifierCase{"-", false},
                      IdentifierCase{"-1x", false}, IdentifierCase{"1x", false},
                      IdentifierCase{"top nav", false}, IdentifierCase{"a.b", false},
                      IdentifierCase{"a\\.b", false}, IdentifierCase{"a{color:red}", false},
                      IdentifierCase{"x\"><script>", false}, IdentifierCase{"a\xC3", false},
                      IdentifierCase{"\xC0\xAF", false}, IdentifierCase{"\xED\xA0\x80", false}));

TEST(FieldCheckTest, ClassNameMessageSaysWhatAClassNameIs) {
    const std::string message = CheckClassName("top nav");
    EXPECT_NE(message.find("\"top nav\" is not a class name"), std::string::npos) << message;
    EXPECT_NE(message.find("CSS identifier"), std::string::npos) << message;
}

TEST(FieldCheckTest, CssValuesCannotLeaveTheirDeclaration) {
    for (const char* good : {"#1e3a8a", "rgb(30 58 138 / 50%)", "40em", "calc(1rem + 2px)",
                             "transparent", "hsl(220, 60%, 30%)"}) {
        EXPECT_EQ(CheckCssValue(good), "") << good;
    }
    // Each of these is empty or holds something that could end the declaration, open a string,
    // comment or at-rule, or close the style element.
    for (const char* bad : {"", "red;", "red}", "red</style><script>", "url(\"x\")", "red\\",
                            "red /* x */", "@import"}) {
        EXPECT_NE(CheckCssValue(bad), "") << bad;
    }
}

TEST(FieldCheckTest, FontFamiliesMayQuoteNamesInPairs) {
    EXPECT_EQ(CheckFontFamily("system-ui, sans-serif"), "");
    EXPECT_EQ(CheckFontFamily("\"Segoe UI\", 'Noto Sans', Arial"), "");
    // The opening quote has no partner, so the string would run on into the CSS that follows.
    EXPECT_NE(CheckFontFamily("\"Segoe UI, Arial"), "");
    EXPECT_NE(CheckFontFamily("Arial; color: red"), "");
    EXPECT_NE(CheckFontFamily("Arial</style>"), "");
    EXPECT_NE(CheckFontFamily(""), "");
}

// "419" is accepted as a later subtag, but "123" is refused because the first one must consist of
// letters. "abcdefghi" has nine letters, one more than a subtag may hold.
TEST(FieldCheckTest, LanguageTagsAreSubtagsJoinedByHyphens) {
    for (const char* good : {"en", "de", "pt-BR", "zh-Hant-TW", "es-419"}) {
        EXPECT_EQ(CheckLanguageTag(good), "") << good;
    }
    for (const char* bad :
         {"", "-en", "en-", "en--US", "e n", "en_US", "123", "abcdefghi", "en\"x"}) {
        EXPECT_NE(CheckLanguageTag(bad), "") << bad;
    }
}

TEST(FieldCheckTest, VisibleTextMustHoldMoreThanBlanks) {
    EXPECT_EQ(CheckVisibleText("Go"), "");
    // Markup characters count as visible text, so this check does not replace escaping.
    EXPECT_EQ(CheckVisibleText(" <&> "), "");
    EXPECT_NE(CheckVisibleText(""), "");
    EXPECT_NE(CheckVisibleText(" \t "), "");
}

} // namespace
} // namespace larkspan
