// ParseProject on the keys added with the file format: "format", "template" and item levels,
// and the place every refusal names.

#include "generator/template_registry.h"
#include "project/declared_format.h"
#include "project/project_file.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace larkspan {
namespace {

// The message of the Error (kBadInput) that parsing json throws, or "" when it parses.
std::string RefusalOf(const std::string& json) {
    try {
        // The project itself is dropped; what counts is whether the call throws. An exception of
        // another type is not caught here and fails the calling test.
        ParseProject(json, "p.json");
    } catch (const Error& error) {
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and so do not
        // compile in a function that returns a string.
        EXPECT_EQ(error.status(), ExitStatus::kBadInput) << error.what();
        return error.what();
    }
    return {};
}

// One text and what reading it must bring. The name becomes part of the test's name, so it has to
// be unique within its instantiation. json is a std::string and not a C string because some
// encoding rows hold NUL characters.
struct ReadCase {
    std::string name;
    std::string json;
    // The whole message, or "" when the text is read.
    std::string refusal;
};

// GoogleTest finds this overload through the namespace of the argument and prints the name in its
// output instead of the struct's bytes.
void PrintTo(const ReadCase& row, std::ostream* os) {
    *os << row.name;
}

// Each instantiation on this class runs through both tests below, so a new row checks the copying
// reader and the one that keeps views at once.
class ProjectReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProjectReadTest, ReadsOrRefusesWithTheExactMessage) {
    EXPECT_EQ(RefusalOf(GetParam().json), GetParam().refusal);
}

// The reader that keeps item texts as views refuses exactly what ParseProject refuses.
TEST_P(ProjectReadTest, ReadsOrRefusesAlikeWhenKeepingViews) {
    // Stays empty when nothing is thrown, the same sign for "was read" that RefusalOf gives, so
    // the same rows serve both readers.
    std::string refusal;
    try {
        ParseProjectForGenerating(GetParam().json, "p.json");
    } catch (const Error& error) {
        EXPECT_EQ(error.status(), ExitStatus::kBadInput) << error.what();
        refusal = error.what();
    }
    EXPECT_EQ(refusal, GetParam().refusal);
}

// The rows fix which refusal wins. A syntax error comes before anything else, even after a newer
// "format"; next comes the newer format, even when it stands behind keys this version would
// refuse. 1e400 is valid JSON though out of range, so the format is still reported. The largest
// unsigned 64-bit number is called newer, while a longer one is no whole number to the reader. The
// value in {"format": 4 starts at column 12, and a repeated key is reported at the second key,
// column 15 in the last row.
INSTANTIATE_TEST_SUITE_P(
    Format, ProjectReadTest,
    ::testing::Values(
        ReadCase{"Absent", R"({"items": []})", ""}, ReadCase{"One", R"({"format": 1})", ""},
        ReadCase{"TwoWithASite", R"({"format": 2, "site": {"folder": "www", "baseUrl": ""}})", ""},
        ReadCase{"Newer", R"({"format": 4, "items": []})",
                 "p.json: format 4 is newer than this Larkspan reads (3) (line 1, column 12)"},
        // A newer file may break this version's rules before it says which format it is.
        ReadCase{"NewerAfterWhatThisVersionRefuses",
                 R"({"items": [{"caption": "A", "link": "/", "icon": "a.png"}],)"
                 R"( "sections": {}, "format": 4})",
                 "p.json: format 4 is newer than this Larkspan reads (3) (line 1, column 87)"},
        // No version reads text that is no JSON: its syntax error comes first.
        ReadCase{"NewerWithASyntaxErrorAfterIt", "{\"format\": 4,\n \"items\": [}",
                 "p.json: invalid JSON at line 2, column 12: syntax error while parsing value - "
                 "unexpected '}'; expected '[', '{', or a literal"},
        ReadCase{"NewerAfterAnUnknownKeyWithASyntaxErrorAfterIt",
                 R"({"icons": [], "format": 4, "items": [1 2]})",
                 "p.json: invalid JSON at line 1, column 40: syntax error while parsing array - "
                 "unexpected number literal; expected ']'"},
        ReadCase{"NewerWithANumberOutOfRangeAfterIt", R"({"format": 4, "items": 1e400})",
                 "p.json: format 4 is newer than this Larkspan reads (3) (line 1, column 12)"},
        ReadCase{"BeyondSixtyFourBits", R"({"format": 99999999999999999999999})",
                 R"(p.json: "format" must be a whole number from 1, not 99999999999999999999999)"
                 R"( (line 1, column 12))"},
        ReadCase{"NewerAtUnsigned64Bits", R"({"format": 18446744073709551615})",
                 "p.json: format 18446744073709551615 is newer than this Larkspan reads (3) "
                 "(line 1, column 12)"},
        ReadCase{"Zero", R"({"format": 0})",
                 R"(p.json: "format" must be a whole number from 1, not 0 (line 1, column 12))"},
        ReadCase{"Fraction", R"({"format": 1.5})",
                 R"(p.json: "format" must be a whole number from 1, not 1.5 (line 1, column 12))"},
        ReadCase{
            "String", R"({"format": "1"})",
            R"(p.json: "format" must be a whole number from 1, not string (line 1, column 12))"},
        ReadCase{"Twice", R"({"format": 1, "format": 1})",
                 R"(p.json: duplicate key "format" (line 1, column 15))"}),
    [](const auto& info) { return info.param.name; });

// Every id of the registry in its order, as "a, b or c".
std::string TemplateChoices() {
    std::string choices;
    const auto& templates = Templates();
    for (std::size_t i = 0; i < templates.size(); ++i) {
        // The conditional is worked out before += appends it. As the first id is tested before the
        // last, a registry of one gives that id alone, two give "a or b" and three "a, b or c".
        choices += i == 0 ? "" : (i + 1 == templates.size() ? " or " : ", ");
        choices += templates[i].id();
    }
    return choices;
}

// "{}" and {"items": []} in the encodings a text editor may save in, told by their byte order
// marks or by the NULs of their ASCII characters (RFC 4627, section 3).
const std::string kUtf16Refusal = "p.json: this file is UTF-16; save it as UTF-8";
// The little-endian UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF FE, so the longer one
// has to be recognised first or such a file would get the other message. Both messages stand
// without a line and column.
const std::string kUtf32Refusal = "p.json: this file is UTF-32; save it as UTF-8";

// Texts with NULs are built with an explicit length, as a plain literal would end at the first
// one: "{\0}\0" needs the 4. The places of the NULs tell the encodings apart, and in "{}\0\0" they
// fit none, so that row is read as UTF-8 and refused at column 3. One leading UTF-8 mark is
// skipped and not counted, which puts a second one at column 1.
INSTANTIATE_TEST_SUITE_P(
    Encoding, ProjectReadTest,
    ::testing::Values(
        ReadCase{"Utf16LittleEndianWithBom", std::string("\xFF\xFE{\0}\0", 6), kUtf16Refusal},
        ReadCase{"Utf16BigEndianWithBom", std::string("\xFE\xFF\0{\0}", 6), kUtf16Refusal},
        ReadCase{"Utf16LittleEndian", std::string("{\0}\0", 4), kUtf16Refusal},
        ReadCase{"Utf16BigEndian", std::string("\0{\0}", 4), kUtf16Refusal},
        ReadCase{"Utf16LittleEndianWithBlanks", std::string("\n\0 \0{\0}\0", 8), kUtf16Refusal},
        ReadCase{"Utf32LittleEndianWithBom", std::string("\xFF\xFE\0\0{\0\0\0}\0\0\0", 12),
                 kUtf32Refusal},
        ReadCase{"Utf32BigEndianWithBom", std::string("\0\0\xFE\xFF\0\0\0{\0\0\0}", 12),
                 kUtf32Refusal},
        ReadCase{"Utf32LittleEndian", std::string("{\0\0\0}\0\0\0", 8), kUtf32Refusal},
        ReadCase{"Utf32BigEndian", std::string("\0\0\0{\0\0\0}", 8), kUtf32Refusal},
        ReadCase{"Utf8WithBom", "\xEF\xBB\xBF{\"items\": []}", ""},
        // Editors do not show the mark: the message names it.
        ReadCase{"Utf8WithTwoBoms", "\xEF\xBB\xBF\xEF\xBB\xBF{}",
                 "p.json: invalid JSON at line 1, column 1: a byte order mark (U+FEFF) that does "
                 "not start the file; a file may begin with one only"},
        ReadCase{"BomInsideTheText", "{\"items\":\n \xEF\xBB\xBF[]}",
                 "p.json: invalid JSON at line 2, column 2: a byte order mark (U+FEFF) that does "
                 "not start the file; a file may begin with one only"},
        ReadCase{
            "NulAfterTheProject", std::string("{}\0\0", 4),
            "p.json: invalid JSON at line 1, column 3: NUL character after the project (nothing "
            "may follow it)"}),
    [](const auto& info) { return info.param.name; });

// An id has to match exactly, capitals included. A value that is no string gets a message about
// its type instead of the list of choices. In each refusal the place is that of the value, column
// 14 after {"template": and its blank.
INSTANTIATE_TEST_SUITE_P(
    Template, ProjectReadTest,
    ::testing::Values(ReadCase{"Known", R"({"template": "combobox"})", ""},
                      ReadCase{"Unknown", R"({"template": "diagonal"})",
                               R"(p.json: "template": unknown template "diagonal": choose )" +
                                   TemplateChoices() + " (line 1, column 14)"},
                      ReadCase{"CaseMatters", R"({"template": "Vertical"})",
                               R"(p.json: "template": unknown template "Vertical": choose )" +
                                   TemplateChoices() + " (line 1, column 14)"},
                      ReadCase{
                          "Null", R"({"template": null})",
                          R"(p.json: "template" must be the id of a template as a string, not null)"
                          R"( (line 1, column 14))"}),
    [](const auto& info) { return info.param.name; });

// Both keys may be left out, and a base address may have a path but no fragment and no scheme
// other than http or https. A wrong key is reported at the key, a wrong value at the value: in
// {"site": {"root": "www"}} the key starts at column 11, while the address after "baseUrl" starts
// at column 22.
INSTANTIATE_TEST_SUITE_P(
    Site, ProjectReadTest,
    ::testing::Values(
        ReadCase{"FolderAndBaseUrl",
                 R"({"site": {"folder": "../www", "baseUrl": "https://example.org"}})", ""},
        ReadCase{"Empty", R"({"site": {}})", ""},
        ReadCase{"UnknownKey", R"({"site": {"root": "www"}})",
                 R"(p.json: "site": unknown key "root" (the site holds "folder" and "baseUrl"))"
                 R"( (line 1, column 11))"},
        ReadCase{"DuplicateKey", R"({"site": {"folder": "a", "folder": "b"}})",
                 R"(p.json: "site": duplicate key "folder" (line 1, column 26))"},
        ReadCase{"BaseUrlWithAPath", R"({"site": {"baseUrl": "https://example.org/blog/"}})", ""},
        ReadCase{"BaseUrlWithAFragment", R"({"site": {"baseUrl": "https://example.org/#a"}})",
                 R"(p.json: "site": "baseUrl" must be the address of the site's root folder)"
                 R"( without query or fragment, such as https://example.org/ or)"
                 R"( https://example.org/docs/ (line 1, column 22))"},
        ReadCase{"BaseUrlNotHttp", R"({"site": {"baseUrl": "ftp://example.org"}})",
                 R"(p.json: "site": "baseUrl" must be an http or https address such as)"
                 R"( https://example.org (line 1, column 22))"},
        ReadCase{"FolderNotAString", R"({"site": {"folder": 1}})",
                 R"(p.json: "site": "folder" must be a string, not number (line 1, column 21))"},
        ReadCase{"NotAnObject", R"({"site": "www"})",
                 R"(p.json: "site" must be an object with "folder" and "baseUrl", not string)"
                 R"( (line 1, column 10))"},
        ReadCase{"Twice", R"({"site": {}, "site": {}})",
                 R"(p.json: duplicate key "site" (line 1, column 14))"}),
    [](const auto& info) { return info.param.name; });

// A level has to be written as a whole number: 1.0 is refused although it equals 1. The message
// repeats a number as it stands in the text, so it says 1.0 and -1, but names other values by
// their type, such as boolean or string. The second line of the "Negative" row shows columns
// starting again at each line.
INSTANTIATE_TEST_SUITE_P(
    Level, ProjectReadTest,
    ::testing::Values(
        ReadCase{"ZeroAndOne",
                 R"({"items": [{"caption": "A", "link": "/", "level": 0},)"
                 R"( {"level": 1, "caption": "B", "link": "/b"}]})",
                 ""},
        ReadCase{"ZeroOneAndTwo",
                 R"({"items": [{"caption": "A", "link": "/", "level": 0},)"
                 R"( {"caption": "B", "link": "/b", "level": 1},)"
                 R"( {"caption": "C", "link": "/c", "level": 2}]})",
                 ""},
        ReadCase{"Three", R"({"items": [{"caption": "A", "link": "/", "level": 3}]})",
                 R"(p.json: item 1: "level" must be 0, 1 or 2, not 3 (line 1, column 51))"},
        ReadCase{"Negative",
                 "{\"items\": [\n  {\"caption\": \"A\", \"link\": \"/\", \"level\": -1}]}",
                 R"(p.json: item 1: "level" must be 0, 1 or 2, not -1 (line 2, column 42))"},
        ReadCase{"Fraction", R"({"items": [{"caption": "A", "link": "/", "level": 1.0}]})",
                 R"(p.json: item 1: "level" must be 0, 1 or 2, not 1.0 (line 1, column 51))"},
        ReadCase{"Boolean", R"({"items": [{"caption": "A", "link": "/", "level": true}]})",
                 R"(p.json: item 1: "level" must be 0, 1 or 2, not boolean (line 1, column 51))"},
        ReadCase{"String", R"({"items": [{"caption": "A", "link": "/", "level": "1"}]})",
                 R"(p.json: item 1: "level" must be 0, 1 or 2, not string (line 1, column 51))"}),
    [](const auto& info) { return info.param.name; });

// The line and column point at the token at fault, also after strings with escaped quotes,
// after numbers, after a byte order mark and after multi-byte characters.
INSTANTIATE_TEST_SUITE_P(
    Place, ProjectReadTest,
    ::testing::Values(
        ReadCase{"AfterEscapedQuotesAndBackslashes",
                 R"({"items": [{"caption": "a\"b\\", "link": 5}]})",
                 R"(p.json: item 1: "link" must be a string, not number (line 1, column 42))"},
        ReadCase{"AfterANumber", R"({"horizontal": {"selectedItem": 1, "width": 5}})",
                 R"(p.json: "horizontal": unknown field "width" for template horizontal)"
                 R"( (--list-fields lists them) (line 1, column 36))"},
        ReadCase{"AfterAByteOrderMark", "\xEF\xBB\xBF{\"items\": {}}",
                 R"(p.json: "items" must be an array, not object (line 1, column 11))"},
        ReadCase{"ColumnsCountCharacters",
                 "{\"items\": [{\"caption\": \"\xC3\xA9\xE2\x82\xAC\", \"link\": null}]}",
                 R"(p.json: item 1: "link" must be a string, not null (line 1, column 38))"},
        ReadCase{"MissingKeyPointsAtTheClosingBrace", "{\"items\": [\n  {\"caption\": \"A\"}\n]}",
                 R"(p.json: item 1 has no "link" (line 2, column 18))"},
        ReadCase{"SecondItem",
                 R"({"items": [{"caption": "A", "link": "/"}, {"caption": "B", "href": "/"}]})",
                 R"(p.json: item 2: unknown key "href" (an item holds "caption", "link" and)"
                 R"( "level") (line 1, column 60))"},
        ReadCase{"DuplicateField", R"({"vertical": {"width": "1px", "width": "2px"}})",
                 R"(p.json: "vertical": duplicate key "width" (line 1, column 31))"},
        ReadCase{"DuplicateSection", R"({"vertical": {}, "vertical": {}})",
                 R"(p.json: duplicate key "vertical" (line 1, column 18))"},
        ReadCase{"DuplicateItemKey", R"({"items": [{"caption": "A", "caption": "B"}]})",
                 R"(p.json: item 1: duplicate key "caption" (line 1, column 29))"}),
    [](const auto& info) { return info.param.name; });

// A text to read and the main items expected from it, as owned strings so that they can be
// compared whatever the reader keeps them in.
struct ViewedItemsCase {
    std::string name;
    std::string json;
    std::vector<MenuItem> items;
};

void PrintTo(const ViewedItemsCase& row, std::ostream* os) {
    *os << row.name;
}

class ViewedItemsTest : public ::testing::TestWithParam<ViewedItemsCase> {};

// Copies the viewed items into strings of their own, which makes them comparable with the expected
// list. It has to run while the object that gave out the views is alive.
std::vector<MenuItem> Owned(MenuItems items) {
    std::vector<MenuItem> owned;
    for (const MenuItemView item : items) {
        owned.push_back(MenuItem{std::string(item.caption), std::string(item.link), item.level});
    }
    return owned;
}

// The items come out as written, decoded where they held escapes, and stay valid when the
// result is moved (short texts included, which a std::string would move into itself).
TEST_P(ViewedItemsTest, ReadsTheItemsOfTheText) {
    // Held in an optional so that the first object can be destroyed in the middle of the test.
    // GetParam() refers to the stored case, which outlives this body, so views into its text stay
    // readable.
    std::optional<ProjectForGenerating> read;
    read.emplace(ParseProjectForGenerating(GetParam().json, "p.json"));
    ProjectForGenerating moved = std::move(*read);
    // Destroys the object that was moved from. A view that still pointed into it, as into the
    // inner buffer of a short string, would now be left dangling, so the items are read only after
    // this.
    read.reset();
    EXPECT_EQ(Owned(moved.items()), GetParam().items);
    // The main items are reached through items() alone; the list inside the project stays empty
    // with this reader.
    EXPECT_EQ(moved.project.items.Count(), 0);
    // The reader of the window reads the same items.
    EXPECT_EQ(ParseProject(GetParam().json, "p.json").items.items(), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ViewedItemsTest,
    ::testing::Values(
        ViewedItemsCase{"NoItemsKeyKeepsTheStartList", R"({"format": 1})", {{"Home", "/", 0}}},
        ViewedItemsCase{"EmptyList", R"({"items": []})", {}},
        ViewedItemsCase{"PlainAndNested",
                        R"({"items": [{"caption": "A", "link": "/a"},)"
                        R"( {"link": "/a/b", "caption": "Bee", "level": 1}]})",
                        {{"A", "/a", 0}, {"Bee", "/a/b", 1}}},
        ViewedItemsCase{"EscapesDecoded",
                        R"({"items": [{"caption": "Caf\u00e9 \"Q\" \\ \/", "link": "/\t"},)"
                        R"( {"caption": "\ud83d\ude00", "link": ""}]})",
                        {{"Caf\xc3\xa9 \"Q\" \\ /", "/\t", 0}, {"\xf0\x9f\x98\x80", "", 0}}},
        ViewedItemsCase{"ItemsAfterOtherKeys",
                        R"({"template": "navbar", "items": [{"caption": "x", "link": "y"}]})",
                        {{"x", "y", 0}}}));

// Many decoded texts fill more than one block of the list's arena; each stays intact.
TEST(ViewedItemsTest, KeepsManyDecodedTextsIntact) {
    std::string json = R"({"items": [)";
    std::vector<MenuItem> expected;
    // Both texts of each item hold an escape, so neither can be a plain view of the JSON: 5000
    // items make 10000 decoded texts.
    for (int i = 0; i < 5000; ++i) {
        const std::string n = std::to_string(i);
        json += (i > 0 ? "," : "") + std::string(R"({"caption": "\u00e9)") + n +
                R"(", "link": "/\u00e9/)" + n + R"("})";
        // The number is joined on at run time. Written in the same literal, its digits would be
        // taken into the escape \xa9, which has no fixed length in C++.
        expected.push_back(MenuItem{"\xc3\xa9" + n, "/\xc3\xa9/" + n, 0});
    }
    json += "]}";
    // json has to live as long as read, whose items may be views into it.
    const ProjectForGenerating read = ParseProjectForGenerating(json, "p.json");
    EXPECT_EQ(Owned(read.items()), expected);
}

TEST(ParseProjectTest, ReadsTemplateAndLevelsIntoTheProject) {
    const Project project = ParseProject(
        R"({"format": 1, "template": "vertical", "items": [)"
        R"({"caption": "A", "link": "/a"}, {"caption": "B", "link": "/b", "level": 1}]})",
        "p.json");
    EXPECT_EQ(project.templateId, "vertical");
    // The first item names no level and gets 0.
    EXPECT_EQ(project.items, MenuItemList(std::vector<MenuItem>{{"A", "/a", 0}, {"B", "/b", 1}}));
    EXPECT_EQ(ParseProject("{}", "p").templateId, "") << "no template named, none chosen";
}

// DeclaredFormat answers from the first level of an outer object and needs no valid project:
// "items": 5 does not disturb it. A "format" inside another object or an array does not count, nor
// does one that is a string or an object. It reads from the front, so a syntax error before the
// key leaves no answer, while text cut off after the value does no harm.
TEST(DeclaredFormatTest, FindsOnlyATopLevelWholeNumber) {
    EXPECT_EQ(DeclaredFormat(R"({"items": 5, "format": 4})"), 4);
    EXPECT_EQ(DeclaredFormat(R"({"format": 2, "items": [)"), 2) << "text after it is not read";
    EXPECT_EQ(DeclaredFormat(R"({"x": {"format": 9}})"), std::nullopt);
    EXPECT_EQ(DeclaredFormat(R"([{"format": 9}])"), std::nullopt);
    EXPECT_EQ(DeclaredFormat(R"({"format": "9"})"), std::nullopt);
    EXPECT_EQ(DeclaredFormat(R"({"format": {"v": 9}})"), std::nullopt);
    EXPECT_EQ(DeclaredFormat(R"({"items": [,], "format": 9})"), std::nullopt);
    EXPECT_EQ(DeclaredFormat(""), std::nullopt);
}

TEST(DeclaredFormatTest, GivesUpBelowSixtyFourLevels) {
    // Puts depth arrays inside each other in front of "format", so the key is reached only by
    // going through them. A depth of 2 gives {"x": [[]], "format": 5}.
    const auto nested = [](int depth) {
        return "{\"x\": " + std::string(static_cast<std::size_t>(depth), '[') +
               std::string(static_cast<std::size_t>(depth), ']') + ", \"format\": 5}";
    };
    // The outer object is a level too: one array fewer than the limit makes exactly the limit and
    // is still read, and one more gives no answer.
    EXPECT_EQ(DeclaredFormat(nested(kDeclaredFormatMaxDepth - 1)), 5);
    EXPECT_EQ(DeclaredFormat(nested(kDeclaredFormatMaxDepth)), std::nullopt);
    // Far beyond the limit the result has to be the same quiet refusal, however deep the text goes
    // on.
    EXPECT_EQ(DeclaredFormat(nested(80000)), std::nullopt);
}

} // namespace
} // namespace larkspan
